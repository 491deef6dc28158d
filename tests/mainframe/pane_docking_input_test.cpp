// Tests of the main window's docking panes driven with the real pointer (so
// this program runs alone): the source pane dragged by its caption to the
// right edge and to the middle, its floating tool window docked back by a
// double-click, the output pane pinned away and slid in by hovering its tab,
// the caption's buttons (no close), and the panes starting as created at the
// next start.
#include "mainframe/MainFrameIds.h"
#include "mainframe/MainFrm.h"
#include "mainframe/WindowAccessors.h"
#include "platform/app/WinApp.h"
#include "platform/frame/PaneFrameWnd.h"
#include "platform/frame/VisualManager.h"
#include "tests/mainframe/frame_fixture.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "wall/GridView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>


namespace {

using testsupport::PumpFor;
using testsupport::PumpMessages;

class PaneDockingTest : public frametest::FrameTest {
protected:
    PaneDockingTest() : FrameTest("OrvantaDock.") {}

    void SetUp() override
    {
        FrameTest::SetUp();
        SetLoggedInUserLevel(2);
    }

    CMainFrame* Open()
    {
        CMainFrame* frame = OpenFrame();
        if (frame != nullptr) {
            frame->SetWindowPos(nullptr, 20, 20, 1000, 700, SWP_NOZORDER);
            ::SetForegroundWindow(frame->m_hWnd);
            frame->RecalcLayout();
            PumpMessages();
        }
        return frame;
    }

    // The wall view's rectangle in the frame's client coordinates.
    static CRect ViewRect(CMainFrame* frame)
    {
        CRect rect;
        GetGridView()->GetWindowRect(&rect);
        frame->ScreenToClient(&rect);
        return rect;
    }

    static CRect PaneRect(CMainFrame* frame, CWnd& pane)
    {
        CRect rect;
        pane.GetWindowRect(&rect);
        frame->ScreenToClient(&rect);
        return rect;
    }

    // A point on the pane's caption, left of its buttons (frame client).
    static CPoint CaptionPoint(CMainFrame* frame, CDockablePane& pane)
    {
        CRect rect = PaneRect(frame, pane);
        return CPoint(rect.left + 30, rect.top + CDockablePane::kPaneCaptionHeight / 2);
    }

    // Real input sent from another thread while this one pumps: a press on a
    // tool window's caption enters the system's move loop on this thread,
    // which returns only once the button is up again. Points are screen
    // points (the desktop's client area is the screen).
    static void InputFromAnotherThread(const std::function<void(HWND)>& input)
    {
        std::atomic<bool> done{false};
        std::thread sender([&] {
            input(::GetDesktopWindow());
            done = true;
        });
        testsupport::PumpUntil([&] { return done.load(); }, 5000);
        sender.join();
        PumpMessages();
    }

    static void DoubleClickScreen(CPoint screen)
    {
        InputFromAnotherThread([screen](HWND desktop) { testsupport::MouseDoubleClick(desktop, screen); });
    }

    // A point on a tool window's caption (screen).
    static CPoint ToolWindowCaption(CWnd* window)
    {
        CRect rect;
        window->GetWindowRect(&rect);
        return CPoint(rect.left + 30, rect.top + ::GetSystemMetrics(SM_CYFRAME) + ::GetSystemMetrics(SM_CYSMCAPTION) / 2);
    }

    // The look's caption colour as a captured pixel (0x00RRGGBB).
    static uint32_t CaptionPixel()
    {
        COLORREF color = CMFCVisualManager::GetInstance()->Colors().captionFace;
        return (uint32_t(GetRValue(color)) << 16) | (uint32_t(GetGValue(color)) << 8) | GetBValue(color);
    }

    // Drags the source pane's caption to a point of the frame's client area.
    static void DragSourcePaneTo(CMainFrame* frame, CPoint to)
    {
        testsupport::MouseDrag(frame->m_hWnd, CaptionPoint(frame, frame->GetSourcePane()), to, 8);
        PumpMessages();
    }
};

TEST_F(PaneDockingTest, SourcePaneDocksRightFloatsAndADoubleClickDocksItBack)
{
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    COutlookBar& pane = frame->GetSourcePane();
    ASSERT_TRUE(pane.IsVisible());
    EXPECT_GT(ViewRect(frame).left, 200);  // docked left at first
    CRect client;
    frame->GetClientRect(&client);
    CRect area = frame->GetDockingManager()->GetDockArea();

    // To the right edge: docked right, the view starts at the client's left.
    DragSourcePaneTo(frame, CPoint(client.right - 6, area.CenterPoint().y));
    EXPECT_FALSE(pane.IsFloating());
    EXPECT_EQ(framelayout::Side::Right, pane.m_dockSide);
    EXPECT_EQ(0, ViewRect(frame).left);
    CRect docked = PaneRect(frame, pane);
    EXPECT_EQ(client.right, docked.right);
    testsupport::WindowPixels pixels = testsupport::CaptureClient(frame->m_hWnd);
    ASSERT_GT(pixels.width, 0);
    EXPECT_EQ(CaptionPixel(), pixels.At(docked.left + 5, docked.top + 2));  // its caption, now on the right
    testsupport::SaveScreenshot(frame->m_hWnd, "pane_docked_right");

    // To the middle: it floats in a tool window there, the view gets its room.
    const int viewWidth = ViewRect(frame).Width();
    CPoint middle = ViewRect(frame).CenterPoint();
    DragSourcePaneTo(frame, middle);
    ASSERT_TRUE(pane.IsFloating());
    EXPECT_TRUE(pane.IsVisible());
    CPaneFrameWnd* floating = pane.GetParentMiniFrame();
    ASSERT_NE(nullptr, floating);
    EXPECT_TRUE(floating->IsWindowVisible());
    EXPECT_EQ(viewWidth + docked.Width() + framelayout::kSplitterWidth, ViewRect(frame).Width());
    CRect floatRect;
    floating->GetWindowRect(&floatRect);
    CPoint middleScreen = middle;
    frame->ClientToScreen(&middleScreen);
    EXPECT_TRUE(floatRect.PtInRect(middleScreen));
    // The tree is in the tool window now: what the pointer is over there is it.
    HWND under = ::WindowFromPoint(CPoint(floatRect.CenterPoint().x, floatRect.bottom - 120));
    EXPECT_TRUE(under == floating->m_hWnd || ::IsChild(floating->m_hWnd, under));
    testsupport::SaveScreenshot(::GetDesktopWindow(), "pane_floating");

    // A double-click on its caption: back on the right, where it was.
    CPoint caption = ToolWindowCaption(floating);
    ASSERT_EQ(HTCAPTION, floating->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y)));
    DoubleClickScreen(caption);
    EXPECT_FALSE(pane.IsFloating());
    EXPECT_TRUE(pane.IsVisible());
    EXPECT_EQ(framelayout::Side::Right, pane.m_dockSide);
    EXPECT_EQ(0, ViewRect(frame).left);
    EXPECT_EQ(docked, PaneRect(frame, pane));
}

TEST_F(PaneDockingTest, DoubleClickFloatsTheSourcePaneAndMovingItsWindowOntoAnEdgeDocksIt)
{
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    COutlookBar& pane = frame->GetSourcePane();
    CPoint caption = CaptionPoint(frame, pane);
    frame->ClientToScreen(&caption);
    DoubleClickScreen(caption);
    ASSERT_TRUE(pane.IsFloating());
    EXPECT_EQ(0, ViewRect(frame).left);

    // Its tool window dragged by the caption to the frame's right edge.
    CPoint from = ToolWindowCaption(pane.GetParentMiniFrame());
    CRect client;
    frame->GetClientRect(&client);
    CPoint to(client.right - 6, frame->GetDockingManager()->GetDockArea().CenterPoint().y);
    frame->ClientToScreen(&to);
    InputFromAnotherThread([from, to](HWND desktop) { testsupport::MouseDrag(desktop, from, to, 8); });
    EXPECT_FALSE(pane.IsFloating());
    EXPECT_EQ(framelayout::Side::Right, pane.m_dockSide);
    EXPECT_EQ(0, ViewRect(frame).left);
}

TEST_F(PaneDockingTest, PinnedAwayOutputPaneSlidesInOverTheViewOnHoverAndPinsBack)
{
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    CMFCRibbonBar& ribbon = frame->GetRibbonBar();
    ribbon.SetActiveCategory(ribbon.GetCategory(1));
    PumpMessages();
    COutlookBar& pane = frame->GetOutputPane();
    ASSERT_TRUE(pane.IsVisible());
    const int paneWidth = PaneRect(frame, pane).Width();

    testsupport::MouseClick(frame->m_hWnd, CaptionButtonPoint(frame, pane, CDockablePane::ButtonPin));
    PumpMessages();
    ASSERT_TRUE(pane.IsAutoHideMode());
    EXPECT_TRUE(pane.IsVisible());  // its tab shows
    EXPECT_FALSE(pane.IsWindowVisible());
    CRect tab = frame->GetDockingManager()->GetAutoHideTabRect(&pane);
    ASSERT_FALSE(tab.IsRectEmpty());
    const CRect view = ViewRect(frame);
    EXPECT_EQ(framelayout::kAutoHideStrip, view.left);  // only the strip stays
    EXPECT_EQ(0, tab.left);
    // The tab is drawn: a border, not the view's background.
    testsupport::WindowPixels pixels = testsupport::CaptureClient(frame->m_hWnd);
    COLORREF border = CMFCVisualManager::GetInstance()->Colors().barBorder;
    EXPECT_EQ((uint32_t(GetRValue(border)) << 16) | (uint32_t(GetGValue(border)) << 8) | GetBValue(border),
        pixels.At(tab.left + 1, tab.top));
    testsupport::SaveScreenshot(frame->m_hWnd, "pane_auto_hidden");

    // Hovering the tab slides the pane in over the view; the view keeps its size.
    testsupport::MouseMove(frame->m_hWnd, tab.CenterPoint());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return pane.IsSlidIn() != FALSE; }, 2000));
    PumpMessages();
    EXPECT_EQ(view, ViewRect(frame));
    CRect slid = PaneRect(frame, pane);
    EXPECT_EQ(tab.right, slid.left);
    EXPECT_EQ(paneWidth, slid.Width());
    CPoint over(slid.right - 20, slid.top + 100);
    frame->ClientToScreen(&over);
    HWND under = ::WindowFromPoint(over);
    EXPECT_TRUE(under == pane.m_hWnd || ::IsChild(pane.m_hWnd, under));
    pixels = testsupport::CaptureClient(frame->m_hWnd);
    EXPECT_EQ(CaptionPixel(), pixels.At(slid.left + 5, slid.top + 2));
    testsupport::SaveScreenshot(frame->m_hWnd, "pane_auto_hidden_slid_in");

    // Moving away over the view slides it out.
    testsupport::MouseMove(frame->m_hWnd, CPoint(view.right - 40, view.CenterPoint().y));
    EXPECT_TRUE(testsupport::PumpUntil([&] { return pane.IsSlidIn() == FALSE; }, 2000));
    EXPECT_FALSE(pane.IsWindowVisible());

    // Slid in again, its pin docks it: the view gives the room back.
    testsupport::MouseMove(frame->m_hWnd, tab.CenterPoint());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return pane.IsSlidIn() != FALSE; }, 2000));
    testsupport::MouseClick(frame->m_hWnd, CaptionButtonPoint(frame, pane, CDockablePane::ButtonPin));
    PumpMessages();
    EXPECT_FALSE(pane.IsAutoHideMode());
    EXPECT_TRUE(pane.IsWindowVisible());
    EXPECT_TRUE(frame->GetDockingManager()->GetAutoHideTabRect(&pane).IsRectEmpty());
    EXPECT_EQ(paneWidth + framelayout::kSplitterWidth, ViewRect(frame).left);
}

// The panes have no close button: the caption's rightmost button is the pin,
// so a click there pins the pane away rather than closing it. The view
// command still hides and shows the source pane.
TEST_F(PaneDockingTest, PanesHaveNoCloseButtonAndTheViewCommandHidesAndShowsTheSourcePane)
{
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    COutlookBar& pane = frame->GetSourcePane();
    for (COutlookBar* each : {&pane, &frame->GetOutputPane()}) {
        EXPECT_FALSE(each->CanBeClosed());
        EXPECT_TRUE(each->GetCaptionButtonRect(CDockablePane::ButtonClose).IsRectEmpty());
    }
    frame->SendMessage(WM_COMMAND, ID_VIEW_SOURCE_PANE, 0);
    PumpMessages();
    EXPECT_FALSE(pane.IsVisible());
    EXPECT_EQ(0, ViewRect(frame).left);
    frame->SendMessage(WM_COMMAND, ID_VIEW_SOURCE_PANE, 0);
    PumpMessages();
    EXPECT_TRUE(pane.IsVisible());
    EXPECT_GT(ViewRect(frame).left, 200);

    // The rightmost caption button (it ends 2 pixels from the edge).
    CRect rect = PaneRect(frame, pane);
    CPoint rightmost(rect.right - 8, rect.top + CDockablePane::kPaneCaptionHeight / 2);
    EXPECT_EQ(rect.Width() - 2, pane.GetCaptionButtonRect(CDockablePane::ButtonPin).right);
    testsupport::MouseClick(frame->m_hWnd, rightmost);
    PumpMessages();
    EXPECT_TRUE(pane.IsVisible());
    EXPECT_TRUE(pane.IsAutoHideMode());
}

// The main window comes back where it was and as it was: a program closed
// maximised opened at the system's default size.
TEST_F(PaneDockingTest, TheNextStartBringsBackTheMainWindowsPlacement)
{
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    frame->SetWindowPos(nullptr, 60, 40, 900, 640, SWP_NOZORDER);
    CloseFrame();
    frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    CRect rect;
    frame->GetWindowRect(&rect);
    EXPECT_EQ(CRect(60, 40, 960, 680), rect);
    EXPECT_FALSE(frame->IsZoomed());

    frame->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(frame->IsZoomed());
    CloseFrame();
    frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    EXPECT_TRUE(frame->IsZoomed());
    EXPECT_TRUE(frame->IsWindowVisible());
    // Restored, it takes the rectangle it had before it was maximised.
    frame->ShowWindow(SW_RESTORE);
    frame->GetWindowRect(&rect);
    EXPECT_EQ(CRect(60, 40, 960, 680), rect);
}

// The panes' saved state is not read back: whatever side, size or floating
// state the operator left, the next start shows them as created (docked
// left at their first size, visible).
TEST_F(PaneDockingTest, TheNextStartShowsThePanesAsCreated)
{
    CMainFrame* frame = Open();
    ASSERT_NE(nullptr, frame);
    const int createdSize = frame->GetSourcePane().m_nPaneSize;
    const int createdViewLeft = ViewRect(frame).left;
    ASSERT_EQ(framelayout::Side::Left, frame->GetSourcePane().m_dockSide);
    CRect client;
    frame->GetClientRect(&client);
    DragSourcePaneTo(frame, CPoint(client.right - 6, frame->GetDockingManager()->GetDockArea().CenterPoint().y));
    ASSERT_EQ(framelayout::Side::Right, frame->GetSourcePane().m_dockSide);
    frame->GetSourcePane().m_nPaneSize = 333;
    CloseFrame();

    frame = Open();
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(framelayout::Side::Left, frame->GetSourcePane().m_dockSide);
    EXPECT_EQ(createdSize, frame->GetSourcePane().m_nPaneSize);
    EXPECT_EQ(createdViewLeft, ViewRect(frame).left);
    EXPECT_TRUE(frame->GetSourcePane().IsVisible());
    DragSourcePaneTo(frame, ViewRect(frame).CenterPoint());
    ASSERT_TRUE(frame->GetSourcePane().IsFloating());
    CloseFrame();

    frame = Open();
    ASSERT_NE(nullptr, frame);
    COutlookBar& pane = frame->GetSourcePane();
    EXPECT_FALSE(pane.IsFloating());
    EXPECT_TRUE(pane.IsVisible());
    EXPECT_EQ(framelayout::Side::Left, pane.m_dockSide);
    EXPECT_EQ(createdViewLeft, ViewRect(frame).left);
    // Saving is left to the frame: the state was written all the same.
    EXPECT_EQ(1, static_cast<int>(AfxGetApp()->GetProfileInt(L"Workspace\\BasePane-185", L"IsFloating", -1)));
}

}  // namespace
