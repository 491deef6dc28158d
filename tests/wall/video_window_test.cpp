// Tests of the wall windows' video children: the tooltip made once, the
// children of a rebuilt wall made later in idle time as they would have been
// at the rebuild (one tooltip control for all), a drag started on the video
// area, no tip over a context menu opened before the tip's delay ran out,
// and the live-video binding in preview mode 1 (one picture, or a split
// source's pictures bound on a thread and laid out by split type), with the
// record-card calls recorded.
#include "platform/frame/ContextMenuManager.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/wall/wall_fixture.h"
#include "wall/GridView.h"
#include "wall/VideoBackgroundWnd.h"

#include <commctrl.h>

#include <mutex>
#include <string>

namespace {

// The record-card services with the card side recorded instead of played.
class RecordingVideoServices : public CRecordCardVideoServices {
public:
    int GetPreviewMode() override { return mode; }
    int GetRecordCardCount() override { return 1; }
    void AddChannelWindow(int card, const RECT& area, HWND window) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        added.push_back({card, area.left, area.right, window});
    }
    void ReleaseWindows(int, HWND* handles, int count) override
    {
        released.insert(released.end(), handles, handles + count);
    }

    struct Added {
        int card, left, right;
        HWND window;
    };
    int mode = 1;
    std::mutex mutex;
    std::vector<Added> added;
    std::vector<HWND> released;
};

class VideoWindowTest : public devicetest::DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        GetInputManager()->CreateDefaultPorts();
        GetOutputManager()->CreateDefaultPorts();
        CDrawWndPage::lockAll = 0;
        SetWallVideoServices(&m_services);
        m_view = new CGridView;
        ASSERT_TRUE(m_view->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), L"wall", WS_POPUP | WS_VISIBLE, 0, 0,
                                     1000, 600, nullptr, nullptr));
        m_hwnd = m_view->GetViewHwnd();
        m_view->page.DeleteAllScreens(0);
        m_view->layouts[0] = walltest::Layout(2, 2, 1920, 1080);
        m_view->RecalcLayout();  // scale 0.25, wall (0, 0) at view (20, 30)
    }

    void TearDown() override
    {
        if (::IsWindow(m_hwnd))
            ::DestroyWindow(m_hwnd);
        SetWallVideoServices(nullptr);
        DeviceTest::TearDown();
    }

    CDrawWndObj* PutWindow(int id, int source, const CRect& rect)
    {
        auto* window = new CDrawWndObj(&m_view->page, source, id);
        window->id = id;
        window->layer = m_view->page.GetWindowCount(0) + 1;
        window->SetName(L"Source[5]");
        window->SetWallRect(rect);
        window->SaveRects();
        m_view->page.GetWindowArray(0)->Add(window);
        return window;
    }

    static CVideoBackgroundWnd* Video(CDrawWndObj* window)
    {
        return dynamic_cast<CVideoBackgroundWnd*>(CWnd::FromHandlePermanent(window->videoWnd));
    }

    RecordingVideoServices m_services;
    CGridView* m_view = nullptr;
    HWND m_hwnd = nullptr;
};

TEST_F(VideoWindowTest, TheTooltipIsMadeOnceWithTheWindowAsItWas)
{
    m_services.mode = 4;
    CDrawWndObj* window = PutWindow(3, 5, CRect(1920, 0, 3840, 1080));
    window->layer = 2;
    ASSERT_NE(nullptr, Video(window));
    EXPECT_EQ(1000, ::GetDlgCtrlID(window->videoWnd));
    EXPECT_EQ(5557, ::GetDlgCtrlID(window->pictures[1]));
    window->UpdateInfoText(3);
    window->SetWallRect(CRect(0, 0, 1920, 1080));
    window->UpdateInfoText(3);
    CString tip;
    ASSERT_NE(nullptr, Video(window)->toolTip);
    Video(window)->toolTip->GetText(tip, Video(window), 0);
    EXPECT_EQ(CString(L"WindowID:3\nSignal Source:Source[5]\nHierarchy level:2\nWindow position:<1920,0>\n"
                      L"Window Size:<1920*1080>"),
              tip);

    CDrawWndObj* none = PutWindow(0, 5, CRect(0, 0, 960, 540));
    none->UpdateInfoText(0);
    EXPECT_EQ(nullptr, Video(none)->toolTip) << "window id 0 never gets a tooltip";
}

// The tooltip controls owned by a window (the tooltips of its children's tools).
int ToolTipControlsOwnedBy(HWND owner)
{
    struct Count {
        HWND owner;
        int found;
    } count{owner, 0};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hwnd, LPARAM lParam) {
            auto* c = reinterpret_cast<Count*>(lParam);
            wchar_t name[64] = {};
            ::GetClassNameW(hwnd, name, 64);
            HWND owner = ::GetWindow(hwnd, GW_OWNER);
            if (std::wstring(name) == TOOLTIPS_CLASSW && (owner == c->owner || ::GetParent(owner) == c->owner))
                ++c->found;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count.found;
}

// A wall of 64 windows rebuilt from the processor's list: the windows are
// there at once and their video children come later, when the thread is
// idle, each as it would have been made at the rebuild: the id, four
// pictures, and a tooltip with the window as it was then (this one moves
// before its child comes). One tooltip control serves them all.
TEST_F(VideoWindowTest, ARebuiltWallsWindowsGetTheirChildrenLaterAsTheyWereAtTheRebuild)
{
    m_services.mode = 4;
    std::vector<int> list;
    for (int n = 0; n < 64; ++n) {
        const int left = (n % 8) * 480, top = (n / 8) * 270;
        list.insert(list.end(), {1, n + 1, 1 + n % 4, n + 1, 0, left, top, left + 479, top + 269});
    }
    m_view->page.RebuildWallFromList(list.data(), static_cast<int>(list.size()), 0);
    ASSERT_EQ(64, m_view->page.GetWindowCount(0));
    CDrawWndObj* first = m_view->page.GetWindowAt(0, 0);
    EXPECT_EQ(nullptr, first->videoWnd) << "no native window made inside the rebuild";
    EXPECT_EQ(0, ToolTipControlsOwnedBy(m_hwnd));
    first->SetWallRect(CRect(960, 540, 1440, 810));

    auto made = [&] {
        for (int i = 0; i < 64; ++i)
            if (!m_view->page.GetWindowAt(i, 0)->videoWnd)
                return false;
        return true;
    };
    ASSERT_TRUE(testsupport::PumpUntil(made, 10000)) << "the idle-time batches make every child";
    for (int i = 0; i < 64; ++i) {
        CDrawWndObj* window = m_view->page.GetWindowAt(i, 0);
        SCOPED_TRACE(i);
        ASSERT_NE(nullptr, Video(window));
        EXPECT_EQ(m_hwnd, ::GetParent(window->videoWnd));
        EXPECT_EQ(1000, ::GetDlgCtrlID(window->videoWnd));
        EXPECT_EQ(window->id, Video(window)->windowId);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(window->videoWnd, ::GetParent(window->pictures[k]));
            EXPECT_EQ(5556 + k, ::GetDlgCtrlID(window->pictures[k]));
        }
        ASSERT_NE(nullptr, Video(window)->toolTip);
        EXPECT_EQ(Video(first)->toolTip, Video(window)->toolTip);
    }
    EXPECT_EQ(1, ToolTipControlsOwnedBy(m_hwnd));
    CString tip;
    Video(first)->toolTip->GetText(tip, Video(first), 0);
    EXPECT_EQ(CString(L"WindowID:1\nSignal Source:Source[1]\nHierarchy level:1\nWindow position:<0,0>\n"
                      L"Window Size:<480*270>"),
              tip);

    // Closing windows takes their tools out; the control goes with the last.
    m_view->page.RemoveWindow(first);
    EXPECT_EQ(63, Video(m_view->page.GetWindowAt(0, 0))->toolTip->GetToolCount());
    m_view->page.DeleteAllWindows(0);
    EXPECT_EQ(0, ToolTipControlsOwnedBy(m_hwnd));
}

// The tips over windows are their video children's: the view adds no tool
// of its own for the window under the pointer.
TEST_F(VideoWindowTest, TheViewAddsNoTipOfItsOwnOverAWindow)
{
    m_services.mode = 4;
    CDrawWndObj* window = PutWindow(3, 5, CRect(0, 0, 1920, 1080));
    window->UpdateInfoText(3);
    CDrawWndObj* other = PutWindow(4, 5, CRect(1920, 1080, 3840, 2160));
    other->UpdateInfoText(4);
    ASSERT_EQ(1, ToolTipControlsOwnedBy(m_hwnd));
    CToolTipCtrl* shared = Video(window)->toolTip;
    ASSERT_NE(nullptr, shared);
    ASSERT_EQ(2, shared->GetToolCount()) << "one tool per video child";
    for (const CDrawWndObj* over : {window, other}) {
        const CPoint body = over->viewRect.TopLeft() + CSize(60, 40) - m_view->GetScrollPosition();
        MSG msg{m_hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(body.x, body.y)};
        m_view->PreTranslateMessage(&msg);
        EXPECT_EQ(1, ToolTipControlsOwnedBy(m_hwnd));
        EXPECT_EQ(2, shared->GetToolCount()) << "over window " << over->id;
    }
}

TEST_F(VideoWindowTest, ADragOnTheVideoAreaMovesTheWindowAsOnTheView)
{
    Connect(walltest::kWallDevice);
    m_services.mode = 4;
    CDrawWndTracker::tickSource = [] { return DWORD(5000); };
    CDrawWndObj* window = PutWindow(1, 1, CRect(0, 0, 1920, 1080));  // 480 x 270 view pixels
    walltest::ShowOnDevice(*m_device, 0, window);
    const CRect at = window->viewRect;
    ::SetWindowPos(window->videoWnd, HWND_TOP, at.left, at.top, at.Width(), at.Height(), SWP_SHOWWINDOW);
    m_device->ClearLog();
    DWORD tick = 5000;
    CDrawWndTracker::tickSource = [&] { return tick; };
    ::SendMessageW(window->videoWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 100));
    EXPECT_EQ(window, CVideoBackgroundWnd::pressedWindow);
    EXPECT_EQ(window, m_view->tracker.window);
    tick += 100;
    // The view holds the capture now: the moves and the release reach it.
    ::SendMessageW(m_hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.left + 220, at.top + 100));
    ::SendMessageW(m_hwnd, WM_LBUTTONUP, 0, MAKELPARAM(at.left + 220, at.top + 100));
    EXPECT_EQ(CRect(80, 0, 2000, 1080), window->wallRect) << "20 view pixels are 80 wall pixels";
    EXPECT_EQ(1u, Requests("MOVE").size());
    CDrawWndTracker::tickSource = nullptr;
}

// The tip over a window is made once: after a drag and a resize it still
// tells the position and size the window had when the tip was made.
TEST_F(VideoWindowTest, TheTipKeepsThePositionAndSizeItWasMadeWith)
{
    Connect(walltest::kWallDevice);
    m_services.mode = 4;
    CDrawWndObj* window = PutWindow(1, 1, CRect(0, 0, 1920, 1080));  // 480 x 270 view pixels
    window->UpdateInfoText(1);
    walltest::ShowOnDevice(*m_device, 0, window);
    const CRect at = window->viewRect;
    ::SetWindowPos(window->videoWnd, HWND_TOP, at.left, at.top, at.Width(), at.Height(), SWP_SHOWWINDOW);
    ASSERT_NE(nullptr, Video(window)->toolTip);
    const auto childTip = [&] {
        CString text;
        Video(window)->toolTip->GetText(text, Video(window), 0);
        return text;
    };
    const CString made = childTip();
    ASSERT_NE(-1, made.Find(L"<0,0>"));
    ASSERT_NE(-1, made.Find(L"<1920*1080>"));

    // Real input: a drag on the video moves the window 20 view pixels (80
    // wall pixels) right; a resize through the page halves it.
    testsupport::MouseDrag(window->videoWnd, CPoint(200, 100), CPoint(220, 100));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return window->wallRect.left == 80; })) << window->wallRect.left;
    CRect smaller = window->wallRect;
    smaller.right = smaller.left + 960;
    window->wallRect = smaller;
    testsupport::MouseMove(window->videoWnd, CPoint(100, 100));
    testsupport::MouseMove(window->videoWnd, CPoint(102, 101));
    testsupport::PumpFor(200);
    const CString now = CVideoBackgroundWnd::InfoTipText(1);
    ASSERT_TRUE(now.Find(L"<80,0>") >= 0 && now.Find(L"<960*1080>") >= 0) << static_cast<LPCWSTR>(now);
    EXPECT_EQ(made, childTip());
}

// The context menu's loop as the real one runs it: the thread's messages
// dispatched (timers too) with no pre-translation, for a while; whether the
// video child's tip was on screen meanwhile.
HWND g_menuTip = nullptr;
int g_menusOpened = 0;
bool g_tipOverMenu = false;

UINT MenuLoopStandIn(HMENU, UINT, int, int, HWND)
{
    ++g_menusOpened;
    const DWORD end = ::GetTickCount() + 800;
    while (::GetTickCount() < end) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        g_tipOverMenu = g_tipOverMenu || ::IsWindowVisible(g_menuTip);
        ::Sleep(5);
    }
    return 0;
}

// The pointer lands on a window and the right click follows before the
// tip's delay ran out: the click cancels the tip, which otherwise came up
// over the context menu. Left to rest there, the pointer gets its tip.
TEST_F(VideoWindowTest, ATipNotYetShownStaysAwayFromTheContextMenu)
{
    Connect(walltest::kWallDevice);
    m_services.mode = 4;
    CDrawWndObj* window = PutWindow(1, 1, CRect(0, 0, 1920, 1080));
    window->UpdateInfoText(1);
    walltest::ShowOnDevice(*m_device, 0, window);
    const CRect at = window->viewRect;
    ::SetWindowPos(window->videoWnd, HWND_TOP, at.left, at.top, at.Width(), at.Height(), SWP_SHOWWINDOW);
    ASSERT_NE(nullptr, Video(window)->toolTip);
    g_menuTip = Video(window)->toolTip->m_hWnd;
    ::SetForegroundWindow(m_hwnd);
    testsupport::PumpFor(50);

    testsupport::MouseMove(window->videoWnd, CPoint(100, 80));
    EXPECT_TRUE(testsupport::PumpUntil([&] { return ::IsWindowVisible(g_menuTip) != FALSE; }, 3000))
        << "the pointer at rest gets its tip";
    testsupport::ParkPointer();
    testsupport::PumpUntil([&] { return !::IsWindowVisible(g_menuTip); }, 3000);

    g_menusOpened = 0;
    g_tipOverMenu = false;
    AfxSetPopupTracker(&MenuLoopStandIn);
    testsupport::QueueMouseClick(window->videoWnd, CPoint(140, 90), true);
    testsupport::PumpUntil([&] { return g_menusOpened > 0; }, 3000);
    AfxSetPopupTracker(nullptr);
    testsupport::ParkPointer();
    ASSERT_EQ(1, g_menusOpened) << "the right click opened the window's menu";
    EXPECT_FALSE(g_tipOverMenu) << "a tip came up over the menu";
}

TEST_F(VideoWindowTest, PreviewModeOneBindsTheVideoChildOrTheSplitPictures)
{
    // Port 1: one display area; port 2: four, shown as four pictures (20).
    CInputManager* inputs = GetInputManager();
    inputs->SetDisplayAreas(1, {RECT{0, 0, 960, 540}});
    inputs->SetPreviewCard(1, 0);
    inputs->SetPreviewChannel(1, 1);
    inputs->SetDisplayAreas(2, {RECT{0, 0, 480, 270}, RECT{480, 0, 960, 270}, RECT{0, 270, 480, 540},
                                RECT{480, 270, 960, 540}});
    inputs->SetPreviewCard(2, 0);
    inputs->SetPreviewChannel(2, 20);

    CDrawWndObj* single = PutWindow(1, 1, CRect(0, 0, 1920, 1080));
    single->UpdateInfoText(1);
    EXPECT_EQ(1, single->videoBound);
    EXPECT_EQ(1, Video(single)->singleVideo);

    CDrawWndObj* split = PutWindow(2, 2, CRect(0, 1080, 400, 2160));  // 100 view pixels wide
    split->UpdateInfoText(2);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return split->videoBound == 1; })) << "the thread posts its result";
    {
        std::lock_guard<std::mutex> lock(m_services.mutex);
        ASSERT_EQ(5u, m_services.added.size());
        EXPECT_EQ(single->videoWnd, m_services.added[0].window);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(split->pictures[i], m_services.added[1 + i].window) << i;
        EXPECT_EQ(480, m_services.added[2].left);
    }

    // The paint places the pictures of the split window by its type.
    ::InvalidateRect(m_hwnd, nullptr, TRUE);
    ::UpdateWindow(m_hwnd);
    EXPECT_TRUE(::IsWindowVisible(split->videoWnd));
    const int expected[4][2] = {{0, 25}, {24, 26}, {49, 26}, {74, 28}};
    for (int i = 0; i < 4; ++i) {
        RECT r;
        ::GetWindowRect(split->pictures[i], &r);
        ::MapWindowPoints(nullptr, split->videoWnd, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(expected[i][0], r.left) << i;
        EXPECT_EQ(expected[i][1], r.right - r.left) << i;
    }

    // Clearing the wall hands every bound picture back to the card.
    m_view->page.DeleteAllWindows(0);
    EXPECT_EQ(5u, m_services.released.size());
}

} // namespace
