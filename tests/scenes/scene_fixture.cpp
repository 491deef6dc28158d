// scene_fixture.cpp: the scene tests' view window and set-up.
#include "tests/scenes/scene_fixture.h"

#include "wall/DrawWndObj.h"

namespace scenetest {

namespace {

// The view pointer comes from the window's user data, which SetUp fills only after CreateWindowExW
// returns. Messages sent during creation therefore find null and fall through to DefWindowProcW.
LRESULT CALLBACK ViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* view = reinterpret_cast<SceneTestView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (view && view->page && message == WM_WALL_WINDOW_CROPS) {
        const auto* delivery = reinterpret_cast<const WindowCropDelivery*>(lParam);
        view->page->SetReadCrops(static_cast<int>(wParam), delivery->crops, delivery->read);
        return 0;
    }
    // Wall 0 has a message of its own, while the further walls share a contiguous id range, so
    // both forms must be tested.
    bool wallList = message == WM_WALL_WINDOW_LIST || (message >= WM_WALL_WINDOW_LIST_2 && message <= WM_WALL_WINDOW_LIST_6);
    if (view && (wallList || message == WM_MATRIX_ROUTING)) {
        // Both parameters are addresses: wParam of the ints, lParam of their count. The values are
        // copied into the record, so it stays valid once the sender's buffer is gone.
        const int* values = reinterpret_cast<const int*>(wParam);
        int count = *reinterpret_cast<const int*>(lParam);
        {
            // Deliveries() copies the list under the same lock. The inner block releases it before
            // the page rebuilds the wall.
            std::lock_guard<std::mutex> hold(view->lock);
            view->deliveries.push_back({message, std::vector<int>(values, values + count), GetTickCount()});
        }
        if (wallList && view->page) {
            // WM_WALL_WINDOW_LIST_2 gives wall 1, and the id after it wall 2.
            int wall = message == WM_WALL_WINDOW_LIST ? 0 : static_cast<int>(message - WM_WALL_WINDOW_LIST_2) + 1;
            view->page->LoadWindowsFromBuffer(values, count, wall);
        }
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

// The base set-up runs first because m_page is used here. The scene stores are globals, so they
// are emptied to keep one test's scenes out of the next.
void SceneTest::SetUp()
{
    WallTest::SetUp();
    g_baseSceneManager.Delete();
    g_martixSceneManager.Delete();
    m_sceneView.page = m_page.get();
    for (tagSpliceModel& model : m_sceneView.models)
        model = walltest::Layout(2, 2, 960, 540);
    m_page->SetOwnerView(&m_sceneView);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ViewProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"SceneTestView";
    // From the second test in a process on, this call fails because the class exists already; the
    // first registration still serves.
    RegisterClassW(&wc);
    // HWND_MESSAGE makes a message-only window: it is never shown and gets no broadcasts.
    m_sceneView.hwnd = CreateWindowExW(0, L"SceneTestView", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                       wc.hInstance, nullptr);
    SetWindowLongPtrW(m_sceneView.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&m_sceneView));
}

void SceneTest::TearDown()
{
    g_baseSceneManager.Delete();
    g_martixSceneManager.Delete();
    DestroyWindow(m_sceneView.hwnd);
    WallTest::TearDown();
}

// Replaces the scene's windows with a staircase. For i = 1 the window has id, source and layer 2
// and spans 100,50 to 579,319.
void SceneTest::StoreEmulatorScene(int wall, int number, int windows)
{
    m_device->Modify([&](emulator::DeviceState& state) {
        emulator::Scene& scene = state.scenes[{wall, number}];
        scene.windows.clear();
        for (int i = 0; i < windows; ++i) {
            emulator::Window window;
            window.id = i + 1;
            window.source = static_cast<uint32_t>(i + 1);
            window.layer = i + 1;
            window.left = 100 * i;
            window.top = 50 * i;
            window.right = 100 * i + 479;
            window.bottom = 50 * i + 269;
            scene.windows.push_back(window);
        }
    });
}

// One line per window in the page's index order, such as "2 source 2 layer 2 at 100,50,579,319".
std::vector<std::string> SceneTest::WallWindows(int wall)
{
    std::vector<std::string> windows;
    for (int i = 0; i < m_page->GetWindowCount(wall); ++i) {
        const CDrawWndObj* window = m_page->GetWindowAt(i, wall);
        const CRect r = window->GetRect();
        windows.push_back(std::to_string(window->GetId()) + " source " + std::to_string(window->GetSource()) +
                          " layer " + std::to_string(window->GetLayer()) + " at " + std::to_string(r.left) + "," +
                          std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom));
    }
    return windows;
}

} // namespace scenetest
