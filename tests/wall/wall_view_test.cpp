// Tests of the wall view: the fit of the current wall into the client area,
// the painted wall (pixels and a screenshot, a partial repaint against a
// whole one), and mouse gestures posted to the real window ending in the
// commands the emulated processor receives.
#include "app/AppMessages.h"
#include "app/SysConfKeys.h"
#include "app/SysConfManager.h"
#include "app/UpperWindows.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/frame/ContextMenuManager.h"
#include "res/wall_view_ids.h"
#include "tests/support/freed_memory_trap.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include "tests/wall/wall_fixture.h"
#include "tests/wall/wall_view_fixture.h"
#include "wall/GridView.h"
#include "wall/ViewCommandIds.h"
#include "wall/WallCanvas.h"
#include "wall/WallFrameServices.h"
#include "wall/WallVideoServices.h"
#include "wall/WindowFace.h"

#include <gdiplus.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <string>
#include <thread>

namespace {

constexpr uint32_t kBackground = 0xEBF0EB; // RGB(235, 240, 235)

using walltest::WallViewGestureTest;
using walltest::WallViewTest;

TEST_F(WallViewTest, FitsTheWallIntoTheClientAreaAndPaintsIt)
{
    struct Case {
        int screenW, screenH;
        double scale;
        CRect drawRect;
    };
    // A 2 x 2 wall in 1000 x 600: the smaller of the inner ratios wins.
    for (const Case& c : {Case{1920, 1080, 0.25, CRect(20, 30, 980, 570)},
                          Case{960, 540, 0.5, CRect(20, 30, 980, 570)}}) {
        m_view->page.DeleteAllScreens(0);
        LayOutWall(c.screenW, c.screenH);
        EXPECT_DOUBLE_EQ(c.scale, m_view->GetScale()) << c.screenW;
        EXPECT_EQ(c.drawRect, m_view->GetWallDrawRect()) << c.screenW;
        EXPECT_EQ(CSize(1000, 600), m_view->GetTotalScrollSize());
    }

    testsupport::WindowPixels pixels = testsupport::CaptureClient(m_hwnd);
    ASSERT_EQ(1000, pixels.width);
    EXPECT_EQ(kBackground, pixels.At(5, 5)) << "outside the wall";
    EXPECT_EQ(kBackground, pixels.At(990, 590));
    EXPECT_EQ(0x808080u, pixels.At(300, 250)) << "inside screen 1, below its text";
    EXPECT_EQ(0x808080u, pixels.At(700, 500)) << "inside screen 4";
    testsupport::SaveScreenshot(m_hwnd, "wall_view_2x2");
}

// A screen without an output port keeps black text on its dark face, as a
// bound screen has on its grey one; a turned one too.
TEST_F(WallViewTest, AScreenWithoutOutputPortShowsItsTextBlack)
{
    LayOutWall(1920, 1080);
    m_view->page.GetScreenAt(0, 0)->SetOutPort(-1);
    m_view->page.GetScreenAt(1, 0)->SetOutPort(-1);
    m_view->page.GetScreenAt(1, 0)->SetRotation(180);
    Repaint();
    testsupport::WindowPixels pixels = testsupport::CaptureClient(m_hwnd);
    // Screen 1 spans (20, 30)-(500, 300): its two text lines lie in its top
    // 40 pixels. Screen 2, (500, 30)-(980, 300) turned half round, shows
    // them upside down in its bottom right corner.
    const struct {
        const char* what;
        CRect lines;
        CPoint inside;
    } screens[] = {{"upright", CRect(23, 33, 200, 70), CPoint(300, 250)},
                   {"turned", CRect(780, 260, 977, 297), CPoint(600, 100)}};
    for (const auto& screen : screens) {
        int light = 0, black = 0;
        for (int y = screen.lines.top; y < screen.lines.bottom; ++y)
            for (int x = screen.lines.left; x < screen.lines.right; ++x) {
                const std::uint32_t p = pixels.At(x, y);
                light += (p & 0xFF) > 0xC0 ? 1 : 0;
                black += (p & 0xFF) < 0x18 && ((p >> 8) & 0xFF) < 0x18 && (p >> 16) < 0x18 ? 1 : 0;
            }
        EXPECT_LT(pixels.At(screen.inside.x, screen.inside.y) & 0xFF, 0x60u) << screen.what << ": the dark face";
        EXPECT_GT(black, 20) << screen.what << ": black text pixels";
        EXPECT_EQ(0, light) << screen.what << ": no light text on the dark face";
    }
    EXPECT_EQ(0x808080u, pixels.At(700, 500)) << "a bound screen keeps its grey face";
}

TEST_F(WallViewTest, TheReadOutsLayoutAndScreensDrawWallOne)
{
    tagSpliceModel layout = walltest::Layout(2, 2, 1920, 1080);
    ::SendMessageW(m_hwnd, WM_WALL_LAYOUT, reinterpret_cast<WPARAM>(&layout), 0);
    // Empty rectangles: each screen gets its default cell, edges made exclusive.
    tagSpliceScreen records[4] = {};
    for (int i = 0; i < 4; ++i) {
        records[i].number = i + 1;
        records[i].outputPort = i + 1;
    }
    int none = 0, count = 4;
    const int before = m_view->page.GetScreenCount(0);
    ::SendMessageW(m_hwnd, WM_WALL_SCREENS, reinterpret_cast<WPARAM>(records), reinterpret_cast<LPARAM>(&none));
    EXPECT_EQ(before, m_view->page.GetScreenCount(0)) << "a count of 0 reads no record";
    ::SendMessageW(m_hwnd, WM_WALL_SCREENS, reinterpret_cast<WPARAM>(records), reinterpret_cast<LPARAM>(&count));
    ASSERT_EQ(4, m_view->page.GetScreenCount(0));
    EXPECT_EQ(1920, records[1].left);
    EXPECT_EQ(2161, records[3].bottom);
    EXPECT_EQ(3841, m_view->layouts[0].wallWidth);
    EXPECT_EQ(2161, m_view->layouts[0].wallHeight);
    Repaint();
    testsupport::WindowPixels pixels = testsupport::CaptureClient(m_hwnd);
    EXPECT_EQ(kBackground, pixels.At(5, 5));
    EXPECT_EQ(0x808080u, pixels.At(300, 250));
}

TEST_F(WallViewTest, ASizelessWallOrTinyClientKeepsThePreviousScale)
{
    LayOutWall(1920, 1080);
    ASSERT_DOUBLE_EQ(0.25, m_view->GetScale());
    ::SetWindowPos(m_hwnd, nullptr, 0, 0, 30, 30, SWP_NOMOVE | SWP_NOZORDER);
    m_view->RecalcLayout();
    EXPECT_DOUBLE_EQ(0.25, m_view->GetScale());
}

// A 2 x 2 wall of 19200 x 10800 screens in 1000 x 600: the fit is 0.025,
// below the wheel's least zoom. A resize keeps it and centres the wall.
TEST_F(WallViewTest, TheFitMayGoBelowTheLeastZoomAndAResizeKeepsTheScale)
{
    LayOutWall(19200, 10800);
    EXPECT_DOUBLE_EQ(0.025, m_view->GetScale());
    EXPECT_EQ(CRect(20, 30, 980, 570), m_view->GetWallDrawRect());
    ::SetWindowPos(m_hwnd, nullptr, 0, 0, 1200, 700, SWP_NOMOVE | SWP_NOZORDER);
    testsupport::PumpMessages();
    EXPECT_DOUBLE_EQ(0.025, m_view->GetScale());
    EXPECT_EQ(CRect(120, 80, 1080, 620), m_view->GetWallDrawRect()) << "centred in 1200 x 700";
    m_view->RecalcLayout();
    EXPECT_NEAR(1160.0 / 38400, m_view->GetScale(), 1e-12) << "the fit to 1200 x 700";
}

TEST_F(WallViewTest, AWallWithoutLayoutShowsTheTip)
{
    // The tip shows only once the main window exists.
    static HWND mainWindow;
    mainWindow = m_hwnd;
    UpperWindows windows;
    windows.mainWindow = [] { return mainWindow; };
    const UpperWindows previous = RegisterUpperWindows(windows);
    LayOutWall(960, 540);
    m_view->SetCurWall(1);
    m_view->RecalcLayout();
    Repaint();
    testsupport::WindowPixels pixels = testsupport::CaptureClient(m_hwnd);
    int inked = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 300; ++x)
            inked += pixels.At(x, y) != kBackground;
    EXPECT_GT(inked, 50) << "the tip's text at the top-left corner";
    EXPECT_EQ(kBackground, pixels.At(500, 300)) << "no screens on a wall without layout";
    testsupport::SaveScreenshot(m_hwnd, "wall_view_not_initialised");
    RegisterUpperWindows(previous);
}

TEST_F(WallViewTest, CtrlWheelZoomsWithinItsLimits)
{
    LayOutWall(960, 540);
    CGridView::controlKeyQuery = [] { return true; };
    struct Case {
        double from;
        short delta;
        double to;
    };
    for (const Case& c : {Case{0.95, 120, 1.0}, Case{1.0, 120, 1.0}, Case{0.052, -120, 0.05},
                          Case{0.05, -120, 0.05}, Case{0.5, 120, 0.55}, Case{0.55, -120, 0.5}}) {
        m_view->SetScale(c.from);
        ::SendMessageW(m_hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, c.delta), 0);
        EXPECT_NEAR(c.to, m_view->GetScale(), 1e-9) << c.from << " " << c.delta;
    }
    CGridView::controlKeyQuery = nullptr;
}

TEST_F(WallViewTest, WheelScrollsAPageANotchWithinTheScrollRange)
{
    LayOutWall(960, 540);
    CGridView::controlKeyQuery = [] { return false; };
    m_view->SetScale(1.0); // the wall's 1080 rows need scrolling in 600
    CRect client;
    ::GetClientRect(m_hwnd, &client);
    const int max = m_view->GetTotalScrollSize().cy - client.Height();
    ASSERT_GT(max, 400);
    struct Case {
        short delta;
        int to;
    };
    for (const Case& c : {Case{-120, 200}, Case{-60, 200}, Case{-120, 400}, Case{120, 200}, Case{120, 0},
                          Case{120, 0}, Case{-360, std::min(600, max)}, Case{-1200, max}}) {
        ::SendMessageW(m_hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, c.delta), 0);
        EXPECT_EQ(c.to, m_view->GetScrollPosition().y) << c.delta;
    }
    Repaint();
    testsupport::SaveScreenshot(m_hwnd, "wall_view_scrolled");
    CGridView::controlKeyQuery = nullptr;
}

TEST_F(WallViewGestureTest, DraggingAWindowSendsOneMoveWhenReleased)
{
    m_view->page.OpenWindowAt(500, 300);
    ASSERT_EQ(1, m_view->page.GetWindowCount(0));
    CDrawWndObj* window = m_view->page.GetWindowAt(0, 0);
    ASSERT_EQ(CRect(480, 270, 1440, 810), window->wallRect);
    m_device->ClearLog();

    // A move 50 ms after the press is ignored; one 100 ms after moves.
    Post(WM_LBUTTONDOWN, 500, 300);
    m_tick += 50;
    Post(WM_MOUSEMOVE, 560, 330);
    EXPECT_EQ(CRect(480, 270, 1440, 810), window->wallRect);
    m_tick += 50;
    Post(WM_MOUSEMOVE, 550, 325);
    EXPECT_TRUE(Requests().empty()) << "nothing is sent while the mouse moves";
    Post(WM_LBUTTONUP, 550, 325);

    EXPECT_EQ(CRect(580, 320, 1540, 860), window->wallRect);
    EXPECT_EQ((std::vector<std::string>{"<MOVE,1A,1,0,580,320,1539,859>"}), Requests());
    Repaint();
    testsupport::SaveScreenshot(m_hwnd, "wall_view_window_moved");
}

TEST_F(WallViewGestureTest, ABandOpensAWindowOnlyWhenAtLeast20By20AndDrawnDownRight)
{
    struct Case {
        CPoint from, to;
        bool opens;
    };
    for (const Case& c : {Case{{100, 100}, {119, 300}, false}, Case{{300, 300}, {200, 200}, false},
                          Case{{100, 100}, {120, 120}, true}}) {
        m_device->ClearLog();
        Gesture(c.from, c.to);
        EXPECT_EQ(c.opens ? 1 : 0, m_view->page.GetWindowCount(0)) << c.to.x;
        EXPECT_EQ(c.opens ? 1u : 0u, Requests("OPEN").size()) << c.to.x;
    }
    ASSERT_EQ(1, m_view->page.GetWindowCount(0));
    // 20 x 20 view pixels from (100, 100): wall (160, 140) to (200, 180).
    EXPECT_EQ(CRect(160, 140, 200, 180), m_view->page.GetWindowAt(0, 0)->wallRect);
}

TEST_F(WallViewGestureTest, PressingOnALockedWindowDragsTheUnlockedOneBelowIt)
{
    m_view->page.OpenWindowAt(500, 300);
    m_view->page.OpenWindowAt(500, 300);
    ASSERT_EQ(2, m_view->page.GetWindowCount(0));
    CDrawWndObj* below = m_view->page.GetWindowAt(0, 0);
    CDrawWndObj* top = m_view->page.GetWindowAt(1, 0);
    top->SetLocked(1);
    m_device->ClearLog();
    Gesture({500, 300}, {510, 310});
    EXPECT_EQ(CRect(500, 290, 1460, 830), below->wallRect);
    EXPECT_EQ(CRect(480, 270, 1440, 810), top->wallRect);
    EXPECT_EQ(1u, Requests("MOVE").size());
}

TEST_F(WallViewGestureTest, PressingWithoutASelectedSourceDrawsNoBand)
{
    CurrentSourceNumber = -1;
    Gesture({100, 100}, {300, 300});
    EXPECT_EQ(0, m_view->page.GetWindowCount(0));
    EXPECT_TRUE(Requests().empty());
}

} // namespace

// ---- Snapping, drops, keys and messages on the real window

namespace {

// A wall window in the model only, at a wall rectangle.
CDrawWndObj* PutWindow(CGridView* view, int id, int source, const CRect& rect)
{
    auto* window = new CDrawWndObj(&view->page, source, id);
    window->id = id;
    window->SetName(L"Source[x]");
    window->SetWallRect(rect);
    window->layer = view->page.GetWindowCount(0) + 1;
    view->page.GetWindowArray(0)->Add(window);
    window->SaveRects();
    return window;
}

// An HDROP of the names, as the shell hands one to WM_DROPFILES.
HDROP MakeDrop(const std::vector<std::wstring>& names)
{
    size_t chars = 1;
    for (const std::wstring& n : names)
        chars += n.size() + 1;
    HGLOBAL memory = ::GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    auto* text = reinterpret_cast<wchar_t*>(drop + 1);
    for (const std::wstring& n : names) {
        std::wmemcpy(text, n.c_str(), n.size());
        text += n.size() + 1;
    }
    ::GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

class SceneUserServices : public CWallFrameServices {
public:
    int GetUserLevel() override { return 5; }
};

} // namespace

TEST_F(WallViewGestureTest, ADragSnapsToTheNeighbourWithinTheDistanceBeforeMove)
{
    GetWallFrameServices()->SetSnapOptions(ToggleSnapOption(SnapOptions(), SnapOption::Windows));
    struct Case {
        int movedLeft;  // wall pixels; the neighbour's right edge is at 400
        int sentLeft;
    };
    // 35 view pixels left are 70 wall pixels: a gap of 30 closes, 100 stays.
    for (const Case& c : {Case{500, 400}, Case{570, 500}}) {
        m_view->page.DeleteAllWindows(0);
        PutWindow(m_view, 1, 1, CRect(0, 0, 400, 400));
        CDrawWndObj* moved = PutWindow(m_view, 2, 2, CRect(c.movedLeft, 100, c.movedLeft + 400, 500));
        m_device->ClearLog();
        const CPoint from = moved->viewRect.CenterPoint();
        Gesture(from, CPoint(from.x - 35, from.y));
        CString expected;
        expected.Format(L"<MOVE,2A,2,0,%d,100,%d,499>", c.sentLeft, c.sentLeft + 399);
        EXPECT_EQ((std::vector<std::string>{std::string(CStringA(expected))}), Requests("MOVE")) << c.movedLeft;
    }
    GetWallFrameServices()->SetSnapOptions(SnapOptions());
}

TEST_F(WallViewGestureTest, DroppedFilesLoadTheFirstSceneFileWhateverTheNameLengths)
{
    const std::wstring folder = testsupport::FreshTestFolder();
    const std::wstring scene = folder + L"\\b.scr";
    m_view->page.OpenWindowAt(500, 300);
    ::SendMessageW(m_hwnd, WM_SAVE_WINDOW_SCENE_FILE, reinterpret_cast<WPARAM>(scene.c_str()), 0);
    m_view->page.DeleteAllWindows(0);
    ASSERT_EQ(0, m_view->page.GetWindowCount(0));

    const std::wstring longName = folder + L"\\" + std::wstring(400, L'a') + L".txt";
    ::SendMessageW(m_hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({folder + L"\\a.txt", longName, scene})),
                   0);
    EXPECT_EQ(1, m_view->page.GetWindowCount(0)) << "b.scr was loaded";
}

TEST_F(WallViewGestureTest, DroppedSourcesAndOutputsLandWhereTheCursorIs)
{
    POINT cursor{};
    CGridView::cursorQuery = [&] {
        POINT p = cursor;
        ::ClientToScreen(m_hwnd, &p);
        return CPoint(p);
    };
    // A source dropped on empty screen opens a window fitted to the grid cell.
    cursor = {300, 200};
    int source = 2;
    ::SendMessageW(m_hwnd, WM_DROP_SOURCE, reinterpret_cast<WPARAM>(&source), 0);
    ASSERT_EQ(1, m_view->page.GetWindowCount(0));
    CDrawWndObj* window = m_view->page.GetWindowAt(0, 0);
    EXPECT_EQ(CRect(0, 0, 960, 540), window->wallRect);
    EXPECT_EQ((std::vector<std::string>{"<OPEN,1A,2,0,0,0,959,539>"}), Requests("OPEN"));

    // Onto the (unlocked) window: it takes the source.
    m_device->ClearLog();
    source = 3;
    ::SendMessageW(m_hwnd, WM_DROP_SOURCE, reinterpret_cast<WPARAM>(&source), 0);
    EXPECT_EQ(3, window->source);
    EXPECT_STREQ(L"Source[3]", window->name);
    EXPECT_EQ(1u, Requests("MOVS").size());

    // An output dropped on a window does nothing; on screen 4 it binds there.
    int port = 2;
    ::SendMessageW(m_hwnd, WM_DROP_OUTPUT, reinterpret_cast<WPARAM>(&port), 0);
    EXPECT_EQ(2, m_view->page.GetScreenAt(1, 0)->outputPort);
    cursor = {700, 500};
    m_device->ClearLog();
    ::SendMessageW(m_hwnd, WM_DROP_OUTPUT, reinterpret_cast<WPARAM>(&port), 0);
    EXPECT_EQ(-1, m_view->page.GetScreenAt(1, 0)->outputPort) << "the port left its old screen";
    EXPECT_EQ(2, m_view->page.GetScreenAt(3, 0)->outputPort);
    EXPECT_EQ(1u, Requests("SOPS").size());
    CGridView::cursorQuery = nullptr;
}

TEST_F(WallViewGestureTest, ArrowKeysNudgeTheSelectedWindowAndGoOn)
{
    m_view->page.OpenWindowAt(500, 300);  // (480, 270, 1440, 810), selected
    m_device->ClearLog();
    CDrawWndTracker::shiftKeyQuery = [] { return false; };
    ::PostMessageW(m_hwnd, WM_KEYDOWN, VK_RIGHT, 0);
    testsupport::PumpFor(50);
    CDrawWndTracker::shiftKeyQuery = [] { return true; };
    ::PostMessageW(m_hwnd, WM_KEYDOWN, VK_RIGHT, 0);
    ::PostMessageW(m_hwnd, WM_KEYDOWN, VK_UP, 0);
    testsupport::PumpFor(50);
    CDrawWndTracker::shiftKeyQuery = nullptr;
    EXPECT_EQ((std::vector<std::string>{"<MOVE,1A,1,0,481,270,1440,809>", "<SIZE,1A,1,0,481,270,1441,809>",
                                        "<SIZE,1A,1,0,481,270,1441,808>"}),
              Requests());
}

// Shift with an arrow moves the right or bottom edge by one wall pixel, with
// no minimum but the window's one pixel: a width or height of 0 or less is
// no rectangle. The keys go through the view's key handling.
TEST_F(WallViewGestureTest, ShiftArrowsShrinkToOnePixelAndNoFurther)
{
    struct Case {
        WORD key;
        CRect start;
        std::vector<std::string> sent;  // for three presses
        CRect end;
    };
    const Case cases[] = {
        {VK_LEFT, CRect(100, 100, 103, 200), {"<SIZE,1A,1,0,100,100,101,199>", "<SIZE,1A,1,0,100,100,100,199>"},
         CRect(100, 100, 101, 200)},
        {VK_UP, CRect(100, 100, 300, 120),
         {"<SIZE,1A,1,0,100,100,299,118>", "<SIZE,1A,1,0,100,100,299,117>", "<SIZE,1A,1,0,100,100,299,116>"},
         CRect(100, 100, 300, 117)},
        {VK_LEFT, CRect(0, 0, 1, 1), {}, CRect(0, 0, 1, 1)},
        {VK_RIGHT, CRect(0, 0, 1, 1), {"<SIZE,1A,1,0,0,0,1,0>", "<SIZE,1A,1,0,0,0,2,0>", "<SIZE,1A,1,0,0,0,3,0>"},
         CRect(0, 0, 4, 1)},
    };
    CDrawWndTracker::shiftKeyQuery = [] { return true; };
    for (const Case& c : cases) {
        m_view->page.DeleteAllWindows(0);
        CDrawWndObj* window = PutWindow(m_view, 1, 1, c.start);
        m_view->page.SelectWindow(window);
        SendCloseWindow(0);
        ASSERT_EQ(0, window->SendOpen()) << "the processor has the window too";
        m_device->ClearLog();
        for (int i = 0; i < 3; ++i)
            ::PostMessageW(m_hwnd, WM_KEYDOWN, c.key, 0);
        testsupport::PumpFor(50);
        EXPECT_EQ(c.sent, Requests()) << c.start.Width() << "x" << c.start.Height();
        EXPECT_EQ(c.end, window->wallRect);
    }
    CDrawWndTracker::shiftKeyQuery = nullptr;
}

// What the processor refuses is taken back at once: an open leaves no
// window, a layer change leaves the order, a fit or maximize the rectangle,
// flags and loads. Nothing is shown to the operator.
TEST_F(WallViewGestureTest, ChangesTheProcessorRefusesAreTakenBackWithoutAMessage)
{
    m_view->page.OpenWindowAt(500, 300);
    m_view->page.OpenWindowAt(700, 400);
    ASSERT_EQ(2, m_view->page.GetWindowCount(0));
    CDrawWndObj* bottom = m_view->page.GetWindowAt(0, 0);
    CDrawWndObj* top = m_view->page.GetWindowAt(1, 0);
    const CRect rect = bottom->wallRect;
    const size_t boxes = m_boxes.Count();
    m_device->ClearLog();

    m_device->Misbehave("OPEN", emulator::Misbehaviour().Error(4));
    m_view->page.OpenWindowAt(300, 200);
    EXPECT_EQ(2, m_view->page.GetWindowCount(0)) << "a refused open";

    m_device->Misbehave("MOVZ", emulator::Misbehaviour().Error(9));
    m_view->page.BringToTop(bottom);
    EXPECT_EQ(bottom, m_view->page.GetWindowAt(0, 0)) << "a refused layer change";
    EXPECT_EQ(1, bottom->layer);
    EXPECT_EQ(2, top->layer);

    m_device->Misbehave("SIZE", emulator::Misbehaviour().NotSupported(), 2);
    EXPECT_FALSE(bottom->Maximize());
    EXPECT_EQ(rect, bottom->wallRect) << "a refused maximize";
    EXPECT_EQ(0, bottom->maximized);
    bottom->SetWallRect(CRect(rect.left + 10, rect.top, rect.right, rect.bottom));
    const CRect unfitted = bottom->wallRect;
    EXPECT_FALSE(bottom->FitToScreens());
    EXPECT_EQ(unfitted, bottom->wallRect) << "a refused fit";
    EXPECT_EQ(0, bottom->fitted);
    EXPECT_EQ(4u, Requests().size());

    testsupport::PumpFor(600);
    EXPECT_EQ(boxes, m_boxes.Count()) << "no message";

    // A change the processor takes is kept.
    m_device->ClearLog();
    m_view->page.BringToTop(bottom);
    EXPECT_EQ(bottom, m_view->page.GetWindowAt(1, 0));
    EXPECT_EQ((std::vector<std::string>{"<MOVZ,1A,2>"}), Requests());
}

TEST_F(WallViewGestureTest, WindowListsRebuildTheirWall)
{
    int list[9] = {1, 7, 2, 1, 0, 0, 0, 1919, 1079};
    int count = 9;
    ::SendMessageW(m_hwnd, 0x852, reinterpret_cast<WPARAM>(list), reinterpret_cast<LPARAM>(&count));
    EXPECT_EQ(1, m_view->page.GetWindowCount(3)) << "0x852 is wall 4";
    EXPECT_EQ(0, m_view->page.GetWindowCount(0));
    ::SendMessageW(m_hwnd, 0x40C, reinterpret_cast<WPARAM>(list), reinterpret_cast<LPARAM>(&count));
    ASSERT_EQ(1, m_view->page.GetWindowCount(0));
    EXPECT_EQ(CRect(0, 0, 1920, 1080), m_view->page.GetWindowAt(0, 0)->wallRect);
}

// ---- A wall rebuilt while a gesture, a menu or a box holds one of its windows

namespace {

using walltest::RebuildFromWorker;
using walltest::WindowList;
using walltest::WindowRecord;

// What the window's menu does in the tests below: the wall is rebuilt while
// it is open, then the item is chosen.
std::vector<int> g_listWhileMenuOpen;
UINT g_menuChoice = 0;

UINT RebuildWhileMenuOpen(HMENU, UINT, int, int, HWND owner)
{
    RebuildFromWorker(owner, g_listWhileMenuOpen);
    return g_menuChoice;
}

// The ids of wall 1's windows in layer order.
std::vector<int> WindowIds(CDrawWndPage& page)
{
    std::vector<int> ids;
    for (int i = 0; i < page.GetWindowCount(0); ++i)
        ids.push_back(page.GetWindowAt(i, 0)->id);
    return ids;
}

} // namespace

// Every test below holds its windows in a freed-memory trap: a touch of a
// window the rebuild deleted ends the test there and then.
class WallRebuildTest : public WallViewGestureTest {
protected:
    // The frames the processor received but the rebuild's crop queries.
    std::vector<std::string> SentBesidesCrops() const { return walltest::WithoutCropQueries(Requests()); }
};

// A rebuild between two mouse messages of a drag (the refresh timer, a
// scene call) deletes the dragged window. The drag goes on with the window
// the rebuild made for that id, from where the processor has it; without
// one the drag ends and the release sends nothing.
TEST_F(WallRebuildTest, ADragGoesOnWithTheRebuiltWindowOfItsIdOrEnds)
{
    struct Case {
        int rebuiltId;
        std::vector<std::string> sent;
        CRect end;
    };
    // The rebuilt window stands at wall (0, 0, 960, 540); the pointer goes
    // on 10 view pixels right and down, 20 wall pixels.
    const Case cases[] = {{1, {"<MOVE,1A,1,0,20,20,979,559>"}, CRect(20, 20, 980, 560)},
                          {2, {}, CRect(0, 0, 960, 540)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rebuiltId);
        testsupport::FreedMemoryTrap trap;
        m_view->page.DeleteAllWindows(0);
        SendCloseWindow(0);
        m_view->page.OpenWindowAt(500, 300);  // window 1 at wall (480, 270, 1440, 810)
        ASSERT_EQ(1, m_view->page.GetWindowCount(0));
        m_device->ClearLog();
        Post(WM_LBUTTONDOWN, 500, 300);
        m_tick += 100;
        Post(WM_MOUSEMOVE, 520, 310);
        RebuildFromWorker(m_hwnd, WindowRecord(c.rebuiltId, 1, CRect(0, 0, 960, 540)));
        Post(WM_MOUSEMOVE, 530, 320);
        Post(WM_LBUTTONUP, 530, 320);
        EXPECT_EQ(c.sent, SentBesidesCrops());
        ASSERT_EQ(1, m_view->page.GetWindowCount(0));
        EXPECT_EQ(c.end, m_view->page.GetWindowAt(0, 0)->wallRect);
        EXPECT_EQ(nullptr, m_view->tracker.window);
    }
}

// A band's window is the model's alone until the release: a rebuild while
// the band is drawn deletes it, and the band makes a new one at the next
// move. The processor's window of the old band window's id stays as it is.
TEST_F(WallRebuildTest, ABandMakesANewWindowAfterARebuild)
{
    testsupport::FreedMemoryTrap trap;
    Post(WM_LBUTTONDOWN, 600, 350);
    m_tick += 100;
    Post(WM_MOUSEMOVE, 700, 450);
    ASSERT_EQ(std::vector<int>{1}, WindowIds(m_view->page)) << "the band's window";
    RebuildFromWorker(m_hwnd, WindowRecord(1, 1, CRect(0, 0, 960, 540)));
    Post(WM_MOUSEMOVE, 720, 470);
    Post(WM_LBUTTONUP, 720, 470);
    // (600, 350) to (720, 470) in the view: wall (1160, 640) to (1400, 880).
    EXPECT_EQ((std::vector<std::string>{"<OPEN,2A,1,0,1160,640,1399,879>"}), SentBesidesCrops());
    EXPECT_EQ((std::vector<int>{1, 2}), WindowIds(m_view->page));
    EXPECT_EQ(CRect(0, 0, 960, 540), m_view->page.GetWindowAt(0, 0)->wallRect);
}

// A release out of the active area shows a box, which runs a message loop.
// A rebuild in it leaves nothing to put back: the wall shows what the
// processor reported, and nothing is sent.
TEST_F(WallRebuildTest, ARebuildInTheReleasesBoxLeavesTheRebuiltWall)
{
    testsupport::FreedMemoryTrap trap;
    m_view->activeAreaOn[0] = 1;
    m_view->activeArea[0] = CRect(0, 0, 1920, 1080);
    m_view->activeAreaView[0] = CRect(20, 30, 980, 570);
    m_view->page.OpenWindowAt(500, 300);
    m_device->ClearLog();
    std::vector<CString> boxes;
    MessageBoxSink recorder = AfxSetMessageBoxSink([&](HWND, const CString& text, const CString&, UINT) {
        boxes.push_back(text);
        RebuildFromWorker(m_hwnd, WindowRecord(1, 1, CRect(0, 0, 960, 540)));
        return IDOK;
    });
    Gesture({500, 300}, {800, 300});
    AfxSetMessageBoxSink(recorder);
    m_view->activeAreaOn[0] = 0;
    EXPECT_EQ(std::vector<CString>{L"Error! Window outside active area!"}, boxes);
    EXPECT_EQ(std::vector<std::string>{}, SentBesidesCrops());
    ASSERT_EQ(1, m_view->page.GetWindowCount(0));
    EXPECT_EQ(CRect(0, 0, 960, 540), m_view->page.GetWindowAt(0, 0)->wallRect);
}

// The window's menu runs a message loop; a rebuild in it deletes the window
// the menu was opened on. The chosen command goes to the window of that id
// as the wall is then, and to none when the wall has no such window: no
// other window is closed, locked or moved.
TEST_F(WallRebuildTest, AMenuCommandGoesToTheRebuiltWindowOfItsIdOrToNone)
{
    struct Case {
        UINT command;
        bool idKept;
        std::vector<std::string> sent;
        std::vector<int> ids;
        bool firstLocked;
    };
    const Case cases[] = {
        {ID_WINDOW_CLOSE, true, {"<SHUT,1A>"}, {7}, false},
        {ID_WINDOW_CLOSE, false, {}, {7}, false},
        {ID_WINDOW_LOCK_ONE, true, {}, {1, 7}, true},
        {ID_WINDOW_LOCK_ONE, false, {}, {7}, false},
        {ID_WINDOW_TOP, true, {"<MOVZ,1A,2>"}, {7, 1}, false},
        {ID_WINDOW_TOP, false, {}, {7}, false},
    };
    CGridView::cursorQuery = [&] {
        POINT p{100, 100};  // on window 1, view (20, 30, 500, 300)
        ::ClientToScreen(m_hwnd, &p);
        return CPoint(p);
    };
    const AFX_POPUP_TRACKER tracker = AfxSetPopupTracker(&RebuildWhileMenuOpen);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << (c.idKept ? " kept" : " gone"));
        testsupport::FreedMemoryTrap trap;
        RebuildFromWorker(m_hwnd, WindowList({WindowRecord(1, 1, CRect(0, 0, 960, 540)),
                                              WindowRecord(7, 2, CRect(960, 540, 1920, 1080))}));
        SendCloseWindow(0);
        for (int i = 0; i < 2; ++i)
            walltest::ShowOnDevice(*m_device, 0, m_view->page.GetWindowAt(i, 0));
        m_device->ClearLog();
        g_listWhileMenuOpen = c.idKept ? WindowList({WindowRecord(1, 1, CRect(0, 540, 960, 1080)),
                                                     WindowRecord(7, 2, CRect(960, 0, 1920, 540))})
                                       : WindowRecord(7, 1, CRect(960, 0, 1920, 540));
        g_menuChoice = c.command;
        const CPoint at = CGridView::cursorQuery();
        ::SendMessageW(m_hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hwnd), MAKELPARAM(at.x, at.y));
        EXPECT_EQ(c.sent, SentBesidesCrops());
        EXPECT_EQ(c.ids, WindowIds(m_view->page));
        EXPECT_EQ(c.firstLocked, m_view->page.GetWindowAt(0, 0)->IsLocked() != 0);
        for (int i = 1; i < m_view->page.GetWindowCount(0); ++i)
            EXPECT_FALSE(m_view->page.GetWindowAt(i, 0)->IsLocked());
    }
    AfxSetPopupTracker(tracker);
    CGridView::cursorQuery = nullptr;
    m_view->page.DeleteAllWindows(0);
}

TEST_F(WallViewTest, ASceneUserSeesTheWallButCannotEditIt)
{
    EXPECT_TRUE(::IsWindowEnabled(m_hwnd));
    SceneUserServices sceneUser;
    SetWallFrameServices(&sceneUser);
    auto* view = new CGridView;
    ASSERT_TRUE(view->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), L"wall", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200,
                               nullptr, nullptr));
    HWND hwnd = view->GetViewHwnd();
    EXPECT_FALSE(::IsWindowEnabled(hwnd));
    ::DestroyWindow(hwnd);
    SetWallFrameServices(nullptr);
}

TEST_F(WallViewTest, TheLanguageSwitchWritesItsKeysBeforeTheNewProcessStarts)
{
    class LanguageServices : public CWallFrameServices {
    public:
        int GetSelectedLanguageIndex() override { return 1; }
    } services;
    SetWallFrameServices(&services);
    int restartSeen = -1, langSeen = -1;
    CGridView::processStarter = [&](LPCWSTR) {
        CSysConfManager settings;
        restartSeen = settings.GetInt(SysConfKeys::Restart);
        langSeen = settings.GetInt(SysConfKeys::CurLang);
        return FALSE;
    };
    ::SendMessageW(m_hwnd, WM_COMMAND, 32906, 0);
    EXPECT_EQ(1, restartSeen);
    EXPECT_EQ(1, langSeen);
    EXPECT_EQ(0, CSysConfManager().GetInt(SysConfKeys::Restart)) << "a failed start leaves the login in place";
    EXPECT_EQ(0, services.GetRestartFlag());
    CGridView::processStarter = nullptr;
    SetWallFrameServices(nullptr);
}

namespace {

uint32_t Packed(const FaceColour& c) { return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }

// Within "tolerance" per channel.
bool Near(uint32_t pixel, const FaceColour& c, int tolerance)
{
    const int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
    return std::abs(r - c.r) <= tolerance && std::abs(g - c.g) <= tolerance && std::abs(b - c.b) <= tolerance;
}

// Pixels of the rectangle within "tolerance" of the colour.
int CountNear(const testsupport::WindowPixels& pixels, const CRect& area, const FaceColour& c, int tolerance)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            n += Near(pixels.At(x, y), c, tolerance) ? 1 : 0;
    return n;
}

} // namespace

TEST_F(WallViewTest, WindowAndScreenFacesShowTheirState)
{
    // 2 x 2 of 1920 x 1080 at scale 0.25: wall pixel (0, 0) at view (20, 30);
    // screen 2 has no output, screen 3 is selected.
    LayOutWall(1920, 1080);
    m_view->page.GetScreenAt(1, 0)->SetOutPort(-1);
    m_view->page.GetScreenAt(2, 0)->SetSelected(1);
    const FaceColour blue{255, 200, 10, 250}, dark{255, 40, 40, 250};
    auto put = [this](int id, const FaceColour& c, const CRect& rect, bool locked) {
        auto* window = new CDrawWndObj(&m_view->page, 1, id);
        window->id = id;
        window->layer = id;
        window->SetName(L"Source[1]");
        window->SetColour(RGB(c.r, c.g, c.b));
        window->SetLocked(locked ? 1 : 0);
        window->SetWallRect(rect);
        m_view->page.GetWindowArray(0)->Add(window);
        return window;
    };
    CDrawWndObj* olive = put(1, blue, CRect(80, 80, 1280, 880), false);      // view (40, 50, 340, 250)
    CDrawWndObj* chosen = put(2, dark, CRect(2000, 80, 3200, 880), false);  // view (520, 50, 820, 250)
    chosen->selected = 1;
    put(3, blue, CRect(80, 1200, 1280, 2000), true);                         // view (40, 330, 340, 530)
    CDrawWndObj* low = put(4, blue, CRect(2000, 1200, 3200, 1440), false);  // view (520, 330, 820, 390)
    ASSERT_EQ(CRect(40, 50, 340, 250), olive->viewRect);
    ASSERT_EQ(CRect(520, 330, 820, 390), low->viewRect);
    Repaint();
    const testsupport::WindowPixels pixels = testsupport::CaptureClient(m_hwnd);
    testsupport::SaveScreenshot(m_hwnd, "wall_view_faces");

    // An open window: its colour, its frame, its title gradient.
    EXPECT_EQ(Packed(blue), pixels.At(300, 230));
    EXPECT_EQ(0x727399u, pixels.At(40, 240)) << "frame (114, 115, 153), left";
    EXPECT_EQ(0x727399u, pixels.At(339, 240)) << "frame, right";
    const WindowFaceColours colours = WindowFaceColoursFor(200, 10, 250, false, false);
    EXPECT_TRUE(Near(pixels.At(200, 52), TitleGradientAt(colours.titleTop, colours.titleBottom, 50, 250, 52.5), 2))
        << std::hex << pixels.At(200, 52);
    // Info text: dark olive on a blue window, light grey on a dark one.
    EXPECT_GT(CountNear(pixels, CRect(42, 67, 140, 84), FaceColour{255, 64, 64, 0}, 40), 10);
    EXPECT_GT(CountNear(pixels, CRect(522, 67, 620, 84), FaceColour{255, 240, 240, 240}, 40), 10);

    // The name is cream on the title bar, selected (pale title) or not (dark).
    const FaceColour cream{255, 255, 250, 220};
    EXPECT_GT(CountNear(pixels, CRect(522, 51, 620, 66), cream, 20), 10) << "selected";
    EXPECT_GT(CountNear(pixels, CRect(42, 51, 140, 66), cream, 20), 10) << "not selected";

    // A locked window: its colour at alpha 100 over the screen, then the shade.
    const FaceColour locked = BlendOver(BlendOver(kScreenFill, FaceColour{100, 200, 10, 250}), kLockShade);
    EXPECT_TRUE(Near(pixels.At(300, 510), locked, 3)) << std::hex << pixels.At(300, 510);

    // Screens: the no-output shade; the selected one's 5-pixel border on its
    // top edge (rows 298 to 302).
    EXPECT_TRUE(Near(pixels.At(900, 280), BlendOver(kScreenFill, kNoOutputShade), 1)) << std::hex << pixels.At(900, 280);
    EXPECT_EQ(0u, pixels.At(250, 298));
    EXPECT_EQ(0u, pixels.At(250, 302));
    EXPECT_EQ(Packed(kScreenFill), pixels.At(250, 304));

    // A window 60 pixels high: its third info line is cut at the bottom
    // edge, and nothing of the lines is drawn below it.
    int inkInLastLine = 0;
    for (int y = 379; y < 389; ++y)
        for (int x = 522; x < 620; ++x)
            inkInLastLine += pixels.At(x, y) != Packed(blue) ? 1 : 0;
    EXPECT_GT(inkInLastLine, 0);
    for (int y = 390; y < 396; ++y)
        for (int x = 522; x < 700; ++x)
            ASSERT_EQ(Packed(kScreenFill), pixels.At(x, y)) << x << "," << y;
}

namespace {

// A white 32-bit picture with a device context to draw on.
class DrawnPicture {
public:
    DrawnPicture(int width, int height) : m_width(width), m_height(height)
    {
        BITMAPINFO info = {};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
        m_dc = ::CreateCompatibleDC(nullptr);
        m_bitmap = ::CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_old = ::SelectObject(m_dc, m_bitmap);
        std::fill(m_bits, m_bits + static_cast<size_t>(width) * height, 0xFFFFFFu);
    }
    ~DrawnPicture()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }
    HDC Dc() const { return m_dc; }
    uint32_t At(int x, int y) const
    {
        ::GdiFlush();
        return m_bits[static_cast<size_t>(y) * m_width + x] & 0xFFFFFF;
    }
    // Pixels of the area that are not white.
    int Inked(const CRect& area) const
    {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                n += At(x, y) != 0xFFFFFFu ? 1 : 0;
        return n;
    }

private:
    int m_width, m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    uint32_t* m_bits = nullptr;
};

} // namespace

// A screen drawn alone on a device context: only the no-output shade and the
// selection frame fill anything, its second line is the language file's
// output text with the port's number, and a screen off the view draws
// nothing. Screens of 480 x 270 at (20, 30), (500, 30), (20, 300).
TEST_F(WallViewTest, AScreenDrawnAloneShowsShadeFrameAndItsTwoLines)
{
    LayOutWall(1920, 1080);
    CDrawScreenObj* bound = m_view->page.GetScreenAt(0, 0);
    CDrawScreenObj* none = m_view->page.GetScreenAt(1, 0);
    CDrawScreenObj* off = m_view->page.GetScreenAt(2, 0);
    bound->SetSelected(1);
    bound->SetOutPort(2);
    bound->SetName(L"");  // its second line alone, to compare it whole
    none->SetOutPort(-1);
    off->SetViewRectF(1100, 650, 200, 100);  // past the 1000 x 600 client
    DrawnPicture picture(1400, 800);
    for (CDrawScreenObj* screen : {bound, none, off})
        screen->Draw(picture.Dc());

    // The bound screen: no face, a black 5-pixel frame centred on its edge,
    // black text.
    EXPECT_EQ(0xFFFFFFu, picture.At(300, 250)) << "a bound screen gets no face";
    EXPECT_EQ(0u, picture.At(20, 150));
    EXPECT_EQ(0u, picture.At(21, 150));
    EXPECT_EQ(0xFFFFFFu, picture.At(24, 150)) << "inside the frame";
    int black = 0;
    for (int y = 34; y < 70; ++y)
        for (int x = 25; x < 200; ++x)
            black += picture.At(x, y) == 0 ? 1 : 0;
    EXPECT_GT(black, 20) << "black text";

    // The second line reads "Output Port:" and the number, as drawn here in
    // the same font and place on a white picture.
    DrawnPicture expected(1400, 800);
    {
        Gdiplus::Graphics g(expected.Dc());
        g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        Gdiplus::Font font(L"SimSun", 12.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
        Gdiplus::Font fallback(L"Arial", 12.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
        Gdiplus::StringFormat format;
        format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        format.SetTrimming(Gdiplus::StringTrimmingNone);
        format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
        Gdiplus::SolidBrush brush(Gdiplus::Color(255, 0, 0, 0));
        g.DrawString(L"Output Port:2", -1, font.GetLastStatus() == Gdiplus::Ok ? &font : &fallback,
                     Gdiplus::RectF(25, 50, 475, 20), &format, &brush);
    }
    const CRect secondLine(25, 34, 400, 75);
    ASSERT_GT(expected.Inked(secondLine), 20);
    int differing = 0;
    for (int y = secondLine.top; y < secondLine.bottom; ++y)
        for (int x = secondLine.left; x < secondLine.right; ++x)
            differing += picture.At(x, y) != expected.At(x, y) ? 1 : 0;
    EXPECT_EQ(0, differing) << "the second line is not \"Output Port:2\"";

    // The screen without output: the dark shade over what was there (white),
    // its text black as on any screen, none of it light.
    const FaceColour shaded = BlendOver(FaceColour{255, 255, 255, 255}, kNoOutputShade);
    EXPECT_TRUE(Near(picture.At(900, 250), shaded, 2)) << std::hex << picture.At(900, 250);
    int light = 0, dark = 0;
    for (int y = 34; y < 70; ++y)
        for (int x = 505; x < 700; ++x) {
            light += (picture.At(x, y) & 0xFF) > 0xC0 ? 1 : 0;
            dark += picture.At(x, y) == 0 ? 1 : 0;
        }
    EXPECT_GT(dark, 20);
    EXPECT_EQ(0, light);

    EXPECT_EQ(0, picture.Inked(CRect(1090, 640, 1400, 800))) << "a screen off the view draws nothing";
}

// Whether the pixel lies on the keyboard focus's dotted edge, one pixel in
// from the client's border.
bool OnFocusEdge(const testsupport::WindowPixels& picture, int x, int y)
{
    const bool across = x >= 1 && x <= picture.width - 2;
    const bool down = y >= 1 && y <= picture.height - 2;
    return (across && (y == 1 || y == picture.height - 2)) || (down && (x == 1 || x == picture.width - 2));
}

// The first pixel where two pictures of the client differ, as "x,y: a b";
// empty when they are alike. The focus edge is left out: another program on
// the display may take the keyboard focus between the two pictures, and the
// repaint that follows it may not have come yet when the first is taken.
std::string FirstDifference(const testsupport::WindowPixels& a, const testsupport::WindowPixels& b)
{
    if (a.width != b.width || a.height != b.height)
        return "sizes differ";
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.At(x, y) != b.At(x, y) && !OnFocusEdge(a, x, y)) {
                char text[64];
                std::snprintf(text, sizeof(text), "%d,%d: %06x %06x", x, y, a.At(x, y), b.At(x, y));
                return text;
            }
    return std::string();
}

// A view that repaints part of the wall (a drag step, an invalidated
// rectangle) must show what a whole repaint shows: windows partly inside,
// texts across its edge, layers over each other, a locked (half-transparent)
// and a turned screen's face, the selected screen's outline, the grid lines.
class WallViewPartialPaintTest : public WallViewTest {
protected:
    void SetUp() override
    {
        WallViewTest::SetUp();
        // 2 x 2 of 1920 x 1080 at scale 0.25: wall (0, 0) at view (20, 30).
        LayOutWall(1920, 1080);
        m_view->page.GetScreenAt(1, 0)->SetOutPort(-1);
        m_view->page.GetScreenAt(2, 0)->SetSelected(1);
        m_view->page.GetScreenAt(3, 0)->SetRotation(180);
        PutWindow(m_view, 1, 1, CRect(80, 80, 1280, 880))->SetColour(RGB(200, 10, 250));    // view (40, 50, 340, 250)
        PutWindow(m_view, 2, 2, CRect(1000, 400, 2400, 1200))->SetColour(RGB(40, 40, 250)); // view (270, 130, 620, 330)
        PutWindow(m_view, 3, 3, CRect(1600, 800, 2800, 1600))->SetLocked(1);                // view (420, 230, 720, 430)
        PutWindow(m_view, 4, 4, CRect(2400, 1300, 3600, 2000));                             // view (620, 355, 920, 530)
        Repaint();
    }

    // What the view shows now, then after a whole repaint of fresh faces:
    // they must agree.
    void ExpectAsAWholeRepaint(const std::string& what)
    {
        const testsupport::WindowPixels partial = testsupport::CaptureClient(m_hwnd);
        // Without kept faces, background or record of the kept paint, the
        // whole repaint draws everything anew.
        m_view->page.ForgetKeptPaint();
        ASSERT_EQ(0, m_view->page.faceCache.Count());
        RepaintAnew();
        EXPECT_EQ("", FirstDifference(partial, testsupport::CaptureClient(m_hwnd))) << what;
    }
};

TEST_F(WallViewPartialPaintTest, ADragStepRepaintsWhereTheWindowWasAndIsAsAWholeRepaintWould)
{
    ASSERT_EQ(1, CGridView::showGridLines);
    struct Case {
        int window;
        CPoint press, to;
        CRect after;
    };
    // The lowest window under another, one under the locked window (moved,
    // then resized by its corner), one on the turned screen.
    for (const Case& c : {Case{0, CPoint(100, 120), CPoint(113, 127), CRect(53, 57, 353, 257)},
                          Case{1, CPoint(320, 200), CPoint(311, 211), CRect(261, 141, 611, 341)},
                          Case{1, CPoint(608, 338), CPoint(625, 331), CRect(261, 141, 625, 331)},
                          Case{3, CPoint(800, 480), CPoint(805, 474), CRect(625, 349, 925, 524)}}) {
        CDrawWndObj* window = m_view->page.GetWindowAt(c.window, 0);
        ::SendMessageW(m_hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.press.x, c.press.y));
        ::UpdateWindow(m_hwnd);
        m_tick += 100;
        const CRect before = window->viewRect;
        // Pixels spoilt just outside where the window was and will be: the
        // step leaves them, and paints the rest at once.
        const CRect spoilt[] = {CRect(c.after.right, c.after.bottom, c.after.right + 1, c.after.bottom + 1) |
                                    CRect(before.right, before.bottom, before.right + 1, before.bottom + 1),
                                CRect(std::min(before.left, c.after.left) - 1, std::min(before.top, c.after.top) - 1,
                                      std::min(before.left, c.after.left), std::min(before.top, c.after.top))};
        HDC dc = ::GetDC(m_hwnd);
        for (const CRect& r : spoilt)
            ::SetPixel(dc, r.right - 1, r.bottom - 1, RGB(255, 0, 255));
        ::ReleaseDC(m_hwnd, dc);
        ::SendMessageW(m_hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.to.x, c.to.y));
        ASSERT_EQ(c.after, window->viewRect) << c.window;
        CRect invalid;
        EXPECT_FALSE(::GetUpdateRect(m_hwnd, &invalid, FALSE)) << "painted at once, " << c.window;
        const testsupport::WindowPixels step = testsupport::CaptureClient(m_hwnd);
        for (const CRect& r : spoilt) {
            EXPECT_EQ(0xFF00FFu, step.At(r.right - 1, r.bottom - 1)) << "only where the window was and is, " << c.window;
            ::InvalidateRect(m_hwnd, &r, FALSE);
        }
        ::UpdateWindow(m_hwnd);
        ExpectAsAWholeRepaint("window " + std::to_string(c.window));
        ::SendMessageW(m_hwnd, WM_LBUTTONUP, 0, MAKELPARAM(c.to.x, c.to.y));
        testsupport::PumpMessages();
    }
}

TEST_F(WallViewPartialPaintTest, AnInvalidatedRectangleIsDrawnAgainAsAWholeRepaintWould)
{
    // Each rectangle is spoilt on the display first, so that whatever the
    // partial paint leaves out shows.
    for (const CRect& area : {CRect(300, 140, 460, 300),    // windows 2 and 3 cut, their texts across the edges
                              CRect(600, 400, 700, 560),    // the turned screen, windows 3 and 4 cut
                              CRect(100, 295, 400, 305),    // the selected screen's top outline, window 1's bottom
                              CRect(100, 280, 400, 299)}) { // above the selected screen: its outline reaches in
        HDC dc = ::GetDC(m_hwnd);
        ::SetDCBrushColor(dc, RGB(255, 0, 255));
        ::FillRect(dc, &area, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
        ::ReleaseDC(m_hwnd, dc);
        ::InvalidateRect(m_hwnd, &area, FALSE);
        ::UpdateWindow(m_hwnd);
        ExpectAsAWholeRepaint(std::to_string(area.left) + "," + std::to_string(area.top));
    }
}

// The view paints an invalid region of its client through its own DC: only
// inside the region (not its bounding box), and the region is valid after.
TEST_F(WallViewPartialPaintTest, AnInvalidRegionIsPaintedWithinItAndValidatedAsBeginPaintWould)
{
    const CRect parts[] = {CRect(300, 140, 360, 200), CRect(420, 240, 480, 300)};
    const CPoint between(390, 220); // in the parts' bounding box, in neither
    HDC dc = ::GetDC(m_hwnd);
    ::SetDCBrushColor(dc, RGB(255, 0, 255));
    for (const CRect& r : parts)
        ::FillRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
    ::SetPixel(dc, between.x, between.y, RGB(255, 0, 255));
    ::ReleaseDC(m_hwnd, dc);
    for (const CRect& r : parts)
        ::InvalidateRect(m_hwnd, &r, TRUE);
    ::UpdateWindow(m_hwnd);
    CRect invalid;
    EXPECT_FALSE(::GetUpdateRect(m_hwnd, &invalid, FALSE));
    EXPECT_EQ(0xFF00FFu, testsupport::CaptureClient(m_hwnd).At(between.x, between.y)) << "painted past the region";
    const CRect pixel(between, CSize(1, 1));
    ::InvalidateRect(m_hwnd, &pixel, FALSE);
    ::UpdateWindow(m_hwnd);
    ExpectAsAWholeRepaint("two parts");
}

// The frame (the scroll bars) invalid with the client is painted as well,
// and the view's paint ends: nothing is left invalid to ask for more.
TEST_F(WallViewPartialPaintTest, TheFrameInvalidWithTheClientIsPaintedToo)
{
    m_view->SetScale(1.0);
    Repaint();
    ASSERT_TRUE(::GetWindowLongW(m_hwnd, GWL_STYLE) & WS_VSCROLL);
    CRect window, client;
    ::GetWindowRect(m_hwnd, &window);
    ::GetClientRect(m_hwnd, &client);
    // A pixel of the vertical scroll bar, right of the client.
    const CPoint bar(client.right + ::GetSystemMetrics(SM_CXVSCROLL) / 2, client.Height() / 2);
    ASSERT_LT(bar.x, window.Width());
    HDC dc = ::GetWindowDC(m_hwnd);
    const COLORREF shown = ::GetPixel(dc, bar.x, bar.y);
    ::SetPixel(dc, bar.x, bar.y, RGB(255, 0, 255) == shown ? RGB(0, 255, 0) : RGB(255, 0, 255));
    ::ReleaseDC(m_hwnd, dc);
    ::RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    ::UpdateWindow(m_hwnd);
    CRect invalid;
    EXPECT_FALSE(::GetUpdateRect(m_hwnd, &invalid, FALSE));
    dc = ::GetWindowDC(m_hwnd);
    EXPECT_EQ(shown, ::GetPixel(dc, bar.x, bar.y)) << "the scroll bar";
    ::ReleaseDC(m_hwnd, dc);
    ExpectAsAWholeRepaint("frame and client");
}

// A change made to a window's face, named for the failure message.
struct FaceChange {
    const char* what;
    std::function<void(CDrawWndObj*)> apply;
};

// A face whose look changed behind the window's back (its members are set
// from many places) is drawn anew, as a window made now would be drawn.
TEST_F(WallViewPartialPaintTest, AKeptFaceShowsWhatChangedAsAFreshWindowWould)
{
    // Window 2, under the locked window 3 and over window 1.
    const auto second = [this] { return m_view->page.GetWindowAt(1, 0); };
    const int port = GetInputManager()->FindIndexByNumber(second()->source);
    ASSERT_GE(port, 0);
    const FaceChange changes[] = {
        {"layer", [](CDrawWndObj* w) { w->layer = 7; }},
        {"id", [](CDrawWndObj* w) { w->id = 12; }},
        {"name", [](CDrawWndObj* w) { w->SetName(L"Renamed"); }},
        {"colour", [](CDrawWndObj* w) { w->SetColour(RGB(10, 200, 30)); }},
        {"caption", [](CDrawWndObj* w) { w->captions[3] = L"Level:"; }},
        {"font", [](CDrawWndObj* w) { w->captions[0] = L"Symbol"; }},
        {"port name", [port](CDrawWndObj*) { GetInputManager()->SetPortName(port, L"Camera 9", TRUE); }},
        {"selection", [this](CDrawWndObj* w) { m_view->page.SelectWindow(w); }},
        {"position", [](CDrawWndObj* w) { w->SetWallRect(CRect(1040, 400, 2440, 1200)); }},
    };
    for (const FaceChange& c : changes) {
        const testsupport::WindowPixels before = testsupport::CaptureClient(m_hwnd);
        c.apply(second());
        Repaint();
        const testsupport::WindowPixels kept = testsupport::CaptureClient(m_hwnd);
        ASSERT_NE("", FirstDifference(before, kept)) << c.what << " shows";
        // The same window made anew, its face not kept.
        CDrawWndObj* old = second();
        auto* fresh = new CDrawWndObj(&m_view->page, old->source, old->id);
        fresh->id = old->id;
        fresh->layer = old->layer;
        fresh->SetName(old->name);
        fresh->SetColour(old->colour);
        fresh->selected = old->selected;
        for (int i = 0; i < 6; ++i)
            fresh->captions[i] = old->captions[i];
        fresh->SetWallRect(old->wallRect);
        fresh->SaveRects();
        m_view->page.GetWindowArray(0)->SetAt(1, fresh);
        delete old;
        RepaintAnew();
        EXPECT_EQ("", FirstDifference(kept, testsupport::CaptureClient(m_hwnd))) << c.what;
    }
}

// A whole paint checks each face's texts once, for its look at the windows
// and its drawing both; a paint of part of the view after it checks them
// again: a change made in between shows there as a fresh paint shows it.
TEST_F(WallViewPartialPaintTest, AFaceChangedAfterAWholePaintShowsInAPaintOfPartOfIt)
{
    const auto second = [this] { return m_view->page.GetWindowAt(1, 0); };
    const int port = GetInputManager()->FindIndexByNumber(second()->source);
    ASSERT_GE(port, 0);
    const FaceChange changes[] = {
        {"port name", [port](CDrawWndObj*) { GetInputManager()->SetPortName(port, L"Camera 9", TRUE); }},
        {"name", [](CDrawWndObj* w) { w->SetName(L"Renamed"); }},
    };
    for (const FaceChange& c : changes) {
        Repaint();
        c.apply(second());
        // Window 2 (its texts reach no further), under the locked window.
        const CRect window = second()->viewRect;
        ::InvalidateRect(m_hwnd, &window, FALSE);
        ::UpdateWindow(m_hwnd);
        ExpectAsAWholeRepaint(c.what);
    }
}

// What opaque faces hide is left out of a paint: it must look as a paint of
// everything, bottom up. Faces under a locked (half-transparent) one still
// show; a face and a screen wholly under others and a selected screen's
// outline partly under one are left out.
TEST_F(WallViewPartialPaintTest, WhatFacesHideIsLeftOutAsAPaintOfEverythingWouldShow)
{
    // The wall's (0, 0) is the view's (20, 30), at a quarter.
    const auto put = [this](int id, const CRect& view) {
        return PutWindow(m_view, id, 1 + id % 4,
                         CRect((view.left - 20) * 4, (view.top - 30) * 4, (view.right - 20) * 4, (view.bottom - 30) * 4));
    };
    put(5, CRect(700, 60, 780, 110));                 // under the locked window 6
    put(6, CRect(680, 40, 800, 130))->SetLocked(1);
    put(7, CRect(540, 60, 640, 120));                 // wholly under window 8
    CDrawWndObj* cover = put(8, CRect(520, 50, 660, 140));
    put(9, CRect(20, 30, 501, 301));                  // screen 1 and window 1 wholly under it
    const auto expectAsEverything = [this](const std::string& what) {
        Repaint();
        const testsupport::WindowPixels shortcut = testsupport::CaptureClient(m_hwnd);
        CDrawWndPage::drawHidden = true;
        RepaintAnew();
        CDrawWndPage::drawHidden = false;
        EXPECT_EQ("", FirstDifference(shortcut, testsupport::CaptureClient(m_hwnd))) << what;
    };
    expectAsEverything("whole");

    // Window 8 dragged off window 7 step by step, then back over it.
    ::SendMessageW(m_hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(590, 95));
    ::UpdateWindow(m_hwnd);
    m_tick += 100;
    for (const CPoint to : {CPoint(610, 120), CPoint(640, 160), CPoint(600, 110), CPoint(590, 95)}) {
        ::SendMessageW(m_hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        ::UpdateWindow(m_hwnd);
        ExpectAsAWholeRepaint("step to " + std::to_string(to.x) + "," + std::to_string(to.y));
        if (to == CPoint(640, 160))
            expectAsEverything("window 7 shown");
    }
    ::SendMessageW(m_hwnd, WM_LBUTTONUP, 0, MAKELPARAM(590, 95));
    testsupport::PumpMessages();
    EXPECT_EQ(CRect(520, 50, 660, 140), cover->viewRect);
    expectAsEverything("after the drag");
}

// The video services of a program whose preview mode a test sets (no
// record cards, no video children).
class ModeVideoServices : public CWallVideoServices {
public:
    int GetPreviewMode() override { return mode; }
    int mode = 4;
};

// Live video areas of an input port (its display-area count).
void SetDisplayAreas(int source, int count)
{
    CInputManager* inputs = GetInputManager();
    const int index = inputs->FindIndexByNumber(source);
    ASSERT_GE(index, 0);
    tagBasePort record = inputs->GetPortRecord(index);
    record.displayAreaCount = count;
    inputs->SetPortRecord(record, index);
}

// The view keeps its paint, its background and its faces: a repaint of the
// whole view after any change, made behind the view's back or through it,
// draws again only where something changed and must show what a paint
// of everything anew shows. The changes follow each other on one wall.
TEST_F(WallViewPartialPaintTest, AKeptPaintShowsEachChangeAsAPaintOfEverythingAnew)
{
    ModeVideoServices video;
    SetWallVideoServices(&video);
    const int gridLines = CGridView::showGridLines;
    const LANGID language = AfxGetUILanguage();
    const auto window = [this](int index) { return m_view->page.GetWindowAt(index, 0); };
    CWndArray& windows = *m_view->page.GetWindowArray(0);
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool shows = true;
    };
    const Change changes[] = {
        {"move", [&] { window(1)->SetWallRect(CRect(1100, 460, 2500, 1260)); }},
        {"resize", [&] { window(1)->SetWallRect(CRect(1100, 460, 2200, 1500)); }},
        {"layer", [&] {
             CDrawWndObj* bottom = window(0);
             windows.RemoveAt(0);
             windows.Add(bottom);
             m_view->page.RenumberLayers();
         }},
        {"lock", [&] { window(0)->SetLocked(1); }},
        {"unlock", [&] { window(1)->SetLocked(0); }},
        {"close", [&] { m_view->page.RemoveWindow(window(2)); }},
        {"open", [&] { PutWindow(m_view, 5, 2, CRect(200, 1500, 1400, 2100)); }},
        // What a partial paint drew is out of date where the window was
        // then, though the window is back where the kept paint had it: the
        // wall looks as before.
        {"a partial paint taken back unseen", [&] {
             CDrawWndObj* top = window(static_cast<int>(windows.GetSize()) - 1);
             const CRect from = top->wallRect, before = top->viewRect;
             top->SetWallRect(from + CPoint(240, 160));
             m_view->InvalidateViewRect(before | top->viewRect);
             top->SetWallRect(from);
         }, false},
        {"source", [&] { window(0)->source = 4; }},
        {"window selection", [&] { m_view->page.SelectWindow(window(1)); }},
        {"screen selection", [&] { m_view->page.SelectScreen(m_view->page.GetScreenAt(0, 0)); }},
        {"screen output", [&] { m_view->page.GetScreenAt(3, 0)->SetOutPort(-1); }},
        {"interface language", [&] { AfxSetUILanguage(2052); }},
        {"grid lines", [&] { CGridView::showGridLines = 0; }},
        {"live video on", [&] {
             SetDisplayAreas(window(3)->source, 1);
             video.mode = 1;
         }},
        {"live video off", [&] { video.mode = 4; }},
        {"a mode without faces for live video", [&] { video.mode = 3; }},
        {"live video areas gone", [&] { SetDisplayAreas(window(3)->source, 0); }},
        {"zoom", [&] { m_view->SetScale(0.5); }},
        {"scroll", [&] { ::SendMessageW(m_hwnd, WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0); }},
        {"view resized", [&] {
             ::SetWindowPos(m_hwnd, nullptr, 0, 0, 937, 571, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
         }},
        // Every face at a size it never had, partly under others.
        {"zoom out a step", [&] { m_view->SetScale(0.5 / 1.1); }},
        {"a drag step, then a move elsewhere", [&] {
             const CPoint press = window(0)->viewRect.TopLeft() + CSize(30, 10);
             ::SendMessageW(m_hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
             m_tick += 100;
             ::SendMessageW(m_hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(press.x + 9, press.y + 5));
             ::SendMessageW(m_hwnd, WM_LBUTTONUP, 0, MAKELPARAM(press.x + 9, press.y + 5));
             testsupport::PumpMessages();
             CDrawWndObj* other = window(2);
             other->SetWallRect(other->wallRect + CPoint(-200, 150));
         }},
    };
    for (const Change& c : changes) {
        const testsupport::WindowPixels before = testsupport::CaptureClient(m_hwnd);
        c.apply();
        Repaint();
        const testsupport::WindowPixels kept = testsupport::CaptureClient(m_hwnd);
        EXPECT_EQ(c.shows, FirstDifference(before, kept) != "") << c.what << " shows";
        RepaintAnew();
        EXPECT_EQ("", FirstDifference(kept, testsupport::CaptureClient(m_hwnd))) << c.what;
    }
    AfxSetUILanguage(language);
    CGridView::showGridLines = gridLines;
    SetWallVideoServices(nullptr);
}

// A resize that keeps the scale places the wall again (centred, or at the
// margin with the scroll position kept); the view moves its kept picture
// with the wall and draws only what newly shows, which must look as a paint
// of everything anew: wider and narrower with the wall centred, narrower
// than the wall, lower, larger than the view and scrolled, and with a
// window moved while the view was resized (that move shows). The screens
// are all upright here (a turned one is drawn again).
TEST_F(WallViewPartialPaintTest, AResizeThatKeepsTheScaleShowsWhatAPaintOfEverythingAnewShows)
{
    m_view->page.GetScreenAt(3, 0)->SetRotation(0);
    Repaint();
    const auto resize = [this](int width, int height) {
        ::SetWindowPos(m_hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    CDrawWndObj* window = m_view->page.GetWindowAt(1, 0);
    // The thumb put 70 pixels further right, the wheel a page down.
    const auto scrolled = [this] {
        ::SendMessageW(m_hwnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, m_view->GetScrollPosition().x + 70), 0);
        ::SendMessageW(m_hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(500, 300));
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
        // Whether the kept picture serves, moved: less than half the view drawn.
        bool moved;
    };
    const Change changes[] = {
        {"wider, the wall centred again", [&] { resize(1200, 640); }, true},
        {"narrower, the wall centred again", [&] { resize(1100, 600); }, true},
        {"narrower than the wall", [&] { resize(900, 600); }, true},
        {"wider", [&] { resize(1000, 600); }, true},
        {"lower", [&] { resize(1000, 540); }, true},
        {"narrower, a window moved meanwhile", [&] {
             resize(950, 540);
             window->SetWallRect(window->wallRect + CPoint(400, -200));
         }, false},
        {"wider and higher", [&] { resize(1000, 600); }, true},
        {"zoomed in (the wall larger than the view), then scrolled", [&] {
             m_view->SetScale(0.5);
             Repaint();
             scrolled();
         }, true},
        {"narrower, the scroll position kept", [&] { resize(930, 600); }, true},
        {"scrolled again", scrolled, true},
        // A line there and back, the view painted between: the kept
        // picture moves each way.
        {"scrolled a line by the bar", [this] {
             ::SendMessageW(m_hwnd, WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
             ::UpdateWindow(m_hwnd);
             ::SendMessageW(m_hwnd, WM_HSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
         }, false},
        {"wider again", [&] { resize(1000, 600); }, false},
    };
    for (const Change& c : changes) {
        c.apply();
        Repaint();
        const testsupport::WindowPixels kept = testsupport::CaptureClient(m_hwnd);
        CRect client;
        ::GetClientRect(m_hwnd, &client);
        if (c.moved)
            EXPECT_LT(m_view->page.paintRecord.LastDrawnArea() * 2, static_cast<long long>(client.Width()) * client.Height())
                << c.what << ": the kept picture serves";
        RepaintAnew();
        EXPECT_EQ("", FirstDifference(kept, testsupport::CaptureClient(m_hwnd))) << c.what;
    }
}

// A zoom step draws the background straight onto the view where no face
// covers it, its kept picture owed; each paint after it must look as a
// paint of everything anew: zoom steps in a row, a scroll and a resize (the
// kept paint moved, the picture drawn for the new place), a change of a
// window's look and a drag step (a paint of part of the view) after one.
// The screens are all upright (a turned one is drawn into the picture).
TEST_F(WallViewPartialPaintTest, AfterAZoomStepEachPaintShowsWhatAPaintOfEverythingAnewShows)
{
    const LANGID language = AfxGetUILanguage();
    m_view->page.GetScreenAt(3, 0)->SetRotation(0);
    Repaint();
    const auto window = [this](int index) { return m_view->page.GetWindowAt(index, 0); };
    struct Change {
        const char* what;
        std::function<void()> apply;
        // Whether the paint after it draws the background straight.
        bool straight;
    };
    const Change changes[] = {
        {"zoom out a step", [&] { m_view->SetScale(0.25 / 1.1); }, true},
        {"zoom out another", [&] { m_view->SetScale(0.25 / 1.21); }, true},
        {"a window's look", [&] { m_view->page.SelectWindow(window(0)); }, false},
        {"zoom in (the wall larger than the view)", [&] { m_view->SetScale(0.5); }, true},
        {"scrolled", [&] { ::SendMessageW(m_hwnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 70), 0); }, false},
        {"zoom out", [&] { m_view->SetScale(0.3); }, true},
        {"narrower", [&] {
             ::SetWindowPos(m_hwnd, nullptr, 0, 0, 900, 600, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
         }, false},
        {"zoom in a step", [&] { m_view->SetScale(0.33); }, true},
        // What a kept text's picture is drawn from changed (and painted),
        // then a zoom step.
        {"a window renamed, zoom in a step", [&] {
             window(0)->SetName(L"Renamed 7");
             Repaint();
             m_view->SetScale(0.36);
         }, true},
        {"a window's colour, zoom out a step", [&] {
             window(1)->SetColour(RGB(20, 30, 40));
             Repaint();
             m_view->SetScale(0.33);
         }, true},
        {"another window selected, zoom in a step", [&] {
             m_view->page.SelectWindow(window(1));
             Repaint();
             m_view->SetScale(0.36);
         }, true},
        {"a window locked and one unlocked, zoom out a step", [&] {
             window(0)->SetLocked(1);
             window(2)->SetLocked(0);
             Repaint();
             m_view->SetScale(0.33);
         }, true},
        {"the windows' font and the interface language, zoom in a step", [&] {
             for (int i = 0; i < 4; ++i)
                 window(i)->captions[0] = L"SimSun";
             AfxSetUILanguage(2052);
             Repaint();
             m_view->SetScale(0.36);
         }, true},
        {"a drag step", [&] {
             const CPoint press = window(3)->viewRect.TopLeft() + CSize(30, 10);
             ::SendMessageW(m_hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
             m_tick += 100;
             ::SendMessageW(m_hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(press.x + 40, press.y + 25));
             ::UpdateWindow(m_hwnd);
             ::SendMessageW(m_hwnd, WM_LBUTTONUP, 0, MAKELPARAM(press.x + 40, press.y + 25));
             testsupport::PumpMessages();
         }, false},
    };
    // Whether the whole paint drew the background straight, asked as soon
    // as it ends: a paint of part of the view that the system asks for
    // later (on a busy machine the scroll bars' own redraw can come after
    // it) draws the owed picture, as it must.
    const auto repaintDrawsStraight = [this] {
        ::InvalidateRect(m_hwnd, nullptr, TRUE);
        ::UpdateWindow(m_hwnd);
        const bool straight = m_view->page.background.Owed();
        testsupport::PumpMessages();
        return straight;
    };
    const unsigned long long copiesBefore = CWallCanvas::TextsCopied();
    for (const Change& c : changes) {
        const testsupport::WindowPixels before = testsupport::CaptureClient(m_hwnd);
        c.apply();
        const bool straight = repaintDrawsStraight();
        const testsupport::WindowPixels kept = testsupport::CaptureClient(m_hwnd);
        EXPECT_NE("", FirstDifference(before, kept)) << c.what << " shows";
        EXPECT_EQ(c.straight, straight) << c.what;
        RepaintAnew();
        EXPECT_EQ("", FirstDifference(kept, testsupport::CaptureClient(m_hwnd))) << c.what;
        // The next change starts from the kept paint as it stood.
        if (c.straight) {
            c.apply();
            m_view->SetScale(m_view->GetScale() * 1.05);
            Repaint();
            c.apply();
            ASSERT_TRUE(repaintDrawsStraight()) << c.what;
        }
    }
    // The zoom steps' texts were copied from kept pictures (and compared).
    EXPECT_GT(CWallCanvas::TextsCopied(), copiesBefore);
    AfxSetUILanguage(language);
}

// A change to the background waits for its whole repaint while a drag step
// (painted at once) draws part of the view first: that repaint must still
// draw the background everywhere, not only where the step drew it.
TEST_F(WallViewPartialPaintTest, ABackgroundChangeFirstDrawnInPartShowsWholeAtTheNextRepaint)
{
    const testsupport::WindowPixels before = testsupport::CaptureClient(m_hwnd);
    // The selected outline goes from screen 2 (view 20, 300 to 500, 570) to
    // screen 0 (view 20, 30 to 500, 300).
    m_view->page.SelectScreen(m_view->page.GetScreenAt(0, 0));
    // A step on screen 3, away from both, before the whole repaint comes.
    m_view->InvalidateViewRect(CRect(930, 540, 970, 565));
    ::UpdateWindow(m_hwnd);
    testsupport::PumpMessages();
    const testsupport::WindowPixels kept = testsupport::CaptureClient(m_hwnd);
    EXPECT_NE("", FirstDifference(before, kept)) << "the selection shows";
    RepaintAnew();
    EXPECT_EQ("", FirstDifference(kept, testsupport::CaptureClient(m_hwnd)));
}

TEST(ViewCommandRules, EnableAndCheckFollowTheSnapshot)
{
    ViewCommandState wall;
    wall.windowCount = 0;
    ViewCommandState matrix = wall;
    matrix.workMode = 1;
    ViewCommandState onOff = wall;
    onOff.wallFlagValid = true;
    onOff.wallFlagValue = 2;
    ViewCommandState onOffWall2 = onOff;
    onOffWall2.curWall = 1;
    ViewCommandState chassis15 = wall;
    chassis15.chassisKind = 15;
    struct Case {
        unsigned id;
        const ViewCommandState* state;
        int enable, check;
    };
    const Case cases[] = {
        {32914, &wall, 1, -1},    {32914, &matrix, 0, -1},     {32915, &wall, 0, -1},
        {35182, &matrix, 1, 0},   {35183, &matrix, 1, 1},      {35182, &wall, 0, 0},
        {32925, &matrix, 1, 1},   {35194, &onOff, 1, 1},       {35194, &onOffWall2, 0, -1},
        {35194, &wall, 0, -1},    {35197, &chassis15, -1, -1}, {35197, &onOffWall2, 0, -1},
        {35174, &wall, 1, 0},     {32923, &matrix, 0, -1},
    };
    for (const Case& c : cases) {
        const CommandUiState ui = ViewCommandUi(c.id, *c.state);
        EXPECT_TRUE(ui.handled) << c.id;
        EXPECT_EQ(c.enable, ui.enable) << c.id;
        EXPECT_EQ(c.check, ui.check) << c.id;
    }
    EXPECT_FALSE(ViewCommandUi(40000, wall).handled);
}

// A screen's second line comes from the string table in the interface's
// language: without the entries the Chinese program drew the English
// fallback "Output Port:None".
TEST(WallScreenTexts, TheSecondLineIsInTheInterfaceLanguage)
{
    struct Case {
        LANGID language;
        const wchar_t* noPort;
        const wchar_t* portLabel;
    };
    const Case cases[] = {
        {1033, L"Output Port:None", L"output port"},
        {2052, L"输出端口:无", L"输出端口"},
        {1028, L"輸出端口:無", L"輸出端口"},
    };
    const LANGID saved = AfxGetUILanguage();
    for (const Case& c : cases) {
        AfxSetUILanguage(c.language);
        CString noPort, portLabel;
        EXPECT_TRUE(noPort.LoadString(IDS_SCREEN_NO_OUTPUT_PORT)) << c.language;
        EXPECT_TRUE(portLabel.LoadString(IDS_SCREEN_OUTPUT_PORT)) << c.language;
        EXPECT_STREQ(c.noPort, noPort);
        EXPECT_STREQ(c.portLabel, portLabel);
    }
    AfxSetUILanguage(saved);
}
