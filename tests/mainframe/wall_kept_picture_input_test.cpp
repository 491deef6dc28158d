// The wall view in the main window, in every look: after a zoom step of
// Ctrl+wheel (the steps that make the scroll bars show among them) and
// after a line and a page scroll both ways by the bars, the view on the
// screen (its client edge, scroll bars and the corner between them, the
// keyboard focus's dotted edge) is what a paint of everything anew shows,
// and a scroll moves the view by one step, the bar with it, drawing only
// the strip that newly shows (the kept picture moved). The view keeps
// the focus, so this program runs alone.
#include "mainframe/MainFrameIds.h"
#include "mainframe/MainFrm.h"
#include "mainframe/WindowAccessors.h"
#include "tests/mainframe/operator_frame_fixture.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "wall/GridView.h"
#include "wall/WallCanvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using testsupport::PumpMessages;
using testsupport::WindowPixels;

class WallViewKeptPictureTest : public frametest::OperatorFrameTest {
protected:
    WallViewKeptPictureTest() : OperatorFrameTest("OrvantaWallKept.") {}

    void SetUp() override
    {
        OperatorFrameTest::SetUp();
        frame = OpenFrame();
        ASSERT_NE(nullptr, frame);
        frame->SetWindowPos(&CWnd::wndTop, 0, 0, 1280, 800, SWP_SHOWWINDOW);
        frame->SetForegroundWindow();
        PumpMessages();
        view = GetGridView();
        ASSERT_NE(nullptr, view);
        hwnd = view->GetViewHwnd();
        CGridView::controlKeyQuery = [] { return true; };
    }

    void TearDown() override
    {
        CGridView::controlKeyQuery = nullptr;
        OperatorFrameTest::TearDown();
    }

    // The view's window on the screen, its frame with it.
    WindowPixels Shown()
    {
        PumpMessages();
        ::GdiFlush();
        return testsupport::CaptureWindow(hwnd);
    }

    // The view and its frame painted with nothing kept (faces, background,
    // the record of the last paint, the texts' pictures).
    WindowPixels Fresh()
    {
        view->page.ForgetKeptPaint();
        CWallCanvas::KeepTextPictures(false);
        ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
        CWallCanvas::KeepTextPictures(true);
        return Shown();
    }

    // What the screen shows after a change against a fresh paint: the
    // number of pixels that differ and the box around them.
    void ExpectShownFresh(const std::string& what)
    {
        ASSERT_EQ(hwnd, ::GetFocus()) << what << ": the view lost the focus";
        const WindowPixels shown = Shown();
        const WindowPixels fresh = Fresh();
        ASSERT_EQ(fresh.width, shown.width) << what;
        ASSERT_EQ(fresh.height, shown.height) << what;
        int differ = 0;
        CRect box;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x)
                if (shown.At(x, y) != fresh.At(x, y)) {
                    ++differ;
                    box.UnionRect(box, CRect(x, y, x + 1, y + 1));
                }
        EXPECT_EQ(0, differ) << what << ": pixels that differ from a fresh paint, within (" << box.left << ", "
                             << box.top << ")-(" << box.right << ", " << box.bottom << ")";
    }

    void Look(UINT look)
    {
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(look, 0), 0);
        PumpMessages();
        view->RecalcLayout();
        view->SetFocus();
        Fresh();
    }

    bool Bar(LONG style) const { return (::GetWindowLongW(hwnd, GWL_STYLE) & style) != 0; }

    CMainFrame* frame = nullptr;
    CGridView* view = nullptr;
    HWND hwnd = nullptr;
};

// Zoom steps in from the best fit until both bars show, each against a
// fresh paint: the step that shows the second bar leaves no part of the
// first bar's arrow in the corner between them.
TEST_F(WallViewKeptPictureTest, EachZoomStepInShowsWhatAFreshPaintShowsInEveryLook)
{
    for (UINT look = ID_VIEW_APPLOOK_FIRST; look <= ID_VIEW_APPLOOK_OFF_2007_AQUA; ++look) {
        Look(look);
        ASSERT_FALSE(Bar(WS_HSCROLL) || Bar(WS_VSCROLL)) << "the best fit shows no bar";
        for (int step = 1; step <= 12 && !(Bar(WS_HSCROLL) && Bar(WS_VSCROLL)); ++step) {
            ::SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WHEEL_DELTA), MAKELPARAM(600, 400));
            ExpectShownFresh("look " + std::to_string(look) + ", zoom step " + std::to_string(step));
        }
        EXPECT_TRUE(Bar(WS_HSCROLL) && Bar(WS_VSCROLL)) << look;
    }
}

// A line and a page of either bar, both ways, from the middle of the
// range: the bar and the view move by that one step, and the screen shows
// what a fresh paint shows.
TEST_F(WallViewKeptPictureTest, ALineOrPageScrollMovesOnceAndShowsWhatAFreshPaintShowsInEveryLook)
{
    struct Case {
        const char* what;
        UINT message, code;
        int step;
    };
    const Case cases[] = {
        {"line down", WM_VSCROLL, SB_LINEDOWN, 20}, {"line up", WM_VSCROLL, SB_LINEUP, -20},
        {"page down", WM_VSCROLL, SB_PAGEDOWN, 200}, {"page up", WM_VSCROLL, SB_PAGEUP, -200},
        {"line right", WM_HSCROLL, SB_LINEDOWN, 20}, {"line left", WM_HSCROLL, SB_LINEUP, -20},
        {"page right", WM_HSCROLL, SB_PAGEDOWN, 200}, {"page left", WM_HSCROLL, SB_PAGEUP, -200},
    };
    for (UINT look = ID_VIEW_APPLOOK_FIRST; look <= ID_VIEW_APPLOOK_OFF_2007_AQUA; ++look) {
        Look(look);
        view->SetScale(1.0);
        ASSERT_TRUE(Bar(WS_HSCROLL) && Bar(WS_VSCROLL)) << look;
        // From the middle, where every step has room both ways.
        ::SendMessageW(hwnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 600), 0);
        ::SendMessageW(hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 400), 0);
        ExpectShownFresh("look " + std::to_string(look) + ", from the middle");
        for (const Case& c : cases) {
            const std::string what = "look " + std::to_string(look) + ", " + c.what;
            const int bar = c.message == WM_HSCROLL ? SB_HORZ : SB_VERT;
            const int before = ::GetScrollPos(hwnd, bar);
            ::SendMessageW(hwnd, c.message, MAKEWPARAM(c.code, 0), 0);
            ::UpdateWindow(hwnd);
            EXPECT_EQ(before + c.step, ::GetScrollPos(hwnd, bar)) << what << ": the bar";
            const CPoint position = view->GetScrollPosition();
            EXPECT_EQ(before + c.step, bar == SB_HORZ ? position.x : position.y) << what << ": the view";
            // The kept picture moved: only the strip that newly shows is drawn.
            CRect client;
            ::GetClientRect(hwnd, &client);
            const long long strip = static_cast<long long>(std::abs(c.step)) *
                                    (bar == SB_HORZ ? client.Height() : client.Width());
            EXPECT_EQ(strip, view->page.paintRecord.LastDrawnArea()) << what << ": the area drawn";
            ExpectShownFresh(what);
        }
    }
}

} // namespace
