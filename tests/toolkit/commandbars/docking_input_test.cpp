// Docking with the real pointer: a tool bar dragged by its gripper docks on
// the side it is dragged to, floats where no dock bar catches it (when it
// may float; otherwise it stays), keeps the place of the last move when
// Escape ends the drag, floats and docks again on a double-click, a
// floating bar sized by its left edge keeps its right edge and one sized by
// its bottom edge grows down and narrower; a torn-off bar
// hidden (and so removed) during its own drag or resize is not touched once
// it is gone, nor is a site deleted during a drag. The drag loop
// holds the test thread from the press to the release, so a second thread
// drives the pointer and waits each time for what the bar did.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "tests/support/freed_memory_trap.h"
#include "tests/support/input_driver.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/commandbars/docking_fixture.h"
#include "toolkit/commandbars/CommandBarServices.h"
#include "toolkit/commandbars/themes/PaintManager.h"

using namespace testsupport;

namespace {

bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = 5000)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > timeoutMs)
            return false;
        ::Sleep(2);
    }
    return true;
}

class DockingInput : public DockingFrame {
protected:
    void SetUp() override
    {
        DockingFrame::SetUp();
        frame->SetForegroundWindow();
        frame->SetFocus();
        PumpFor(50);
    }
    void TearDown() override
    {
        DockingFrame::TearDown();
        ParkPointer();
    }
    // Runs the script on a second thread while this one pumps (and drags).
    void Drive(const std::function<void()>& script)
    {
        std::atomic<bool> done{false};
        std::thread driver([&] {
            script();
            done = true;
        });
        EXPECT_TRUE(PumpUntil([&] { return done.load(); }, 30000));
        driver.join();
        PumpMessages();
    }
    // Real input at a screen point.
    static void At(CPoint screen, DWORD flags)
    {
        HWND desktop = ::GetDesktopWindow();
        if (flags == MOUSEEVENTF_LEFTDOWN || flags == MOUSEEVENTF_LEFTUP)
            MouseButton(desktop, screen, flags == MOUSEEVENTF_LEFTDOWN);
        else
            MouseMove(desktop, screen);
    }
    CPoint GripperOnScreen(CKitToolBar* bar)
    {
        CPoint pt = GripperPoint(bar);
        bar->ClientToScreen(&pt);
        return pt;
    }
    // Presses the gripper of the bar and moves to "to" in steps; the button
    // stays held. Answers whether the drag started.
    bool PressAndMove(CKitToolBar* bar, CPoint to, bool* pStarted)
    {
        const CPoint from = GripperOnScreen(bar);
        At(from, 0);
        At(from, MOUSEEVENTF_LEFTDOWN);
        *pStarted = WaitFor([&] { return bar->GetDockContext()->GetMode() == 1; });
        if (!*pStarted)
            return false;
        for (int i = 1; i <= 4; ++i)
            At(CPoint(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4), 0);
        return true;
    }
    CPoint ViewCentre() { return ScreenRect(&view).CenterPoint(); }
};

TEST_F(DockingInput, DraggingTheGripperToTheLeftEdgeDocksTheBarThere)
{
    const CRect left = ScreenRect(Dock(barLeft));
    const CPoint edge(left.left + 4, (left.top + left.bottom) / 2);
    // Over a button the cursor is the bar's; over the gripper it shows the
    // bar can be moved.
    const HCURSOR sizeAll = ::LoadCursorW(nullptr, IDC_SIZEALL);
    CPoint button = second->GetControl(0)->GetRect().CenterPoint();
    second->ClientToScreen(&button);
    PlacePointer(button);
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    second->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(second->GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_NE(::GetCursor(), sizeAll);
    PlacePointer(GripperOnScreen(second));
    second->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(second->GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), sizeAll);
    bool started = false, docked = false, ended = false;
    Drive([&] {
        PressAndMove(second, edge, &started);
        docked = WaitFor([&] { return second->GetPosition() == barLeft; });
        At(edge, MOUSEEVENTF_LEFTUP);
        ended = WaitFor([&] { return second->GetDockContext()->GetMode() == 0; });
    });
    ASSERT_TRUE(started);
    ASSERT_TRUE(docked);
    ASSERT_TRUE(ended);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(second->GetParent(), Dock(barLeft));
    EXPECT_EQ(second->GetDockBar(), Dock(barLeft));
    EXPECT_GT(ScreenRect(second).Height(), ScreenRect(second).Width());  // laid out down the side
    frame->RecalcLayout();
    PumpMessages();
    EXPECT_EQ(ScreenRect(Dock(barLeft)).Width(), ScreenRect(second).Width());
    EXPECT_EQ(ScreenRect(&view).left, ScreenRect(Dock(barLeft)).right);
    EXPECT_EQ(ScreenRect(&view).top, ScreenRect(first).bottom);  // one top row left
    EXPECT_EQ(second->GetDockContext()->GetDockSide(), barLeft);

    // The docked bars as the operator sees them: a bar on the top and one
    // down the left side, the dock bars' face around them.
    const WindowPixels pixels = CaptureClient(frame->GetSafeHwnd());
    CRect topRow = ScreenRect(Dock(barTop));
    frame->ScreenToClient(&topRow);
    const COLORREF face = first->GetPaintManager()->GetColor(COLOR_BTNFACE);
    EXPECT_EQ(pixels.ColorAt(topRow.right - 3, topRow.top + 3), face);  // the dock bar right of the bar
    CRect rcSecond = ScreenRect(second);
    frame->ScreenToClient(&rcSecond);
    EXPECT_NE(pixels.CountColor(rcSecond, face), rcSecond.Width() * rcSecond.Height());  // the bar draws
    SaveScreenshot(frame->GetSafeHwnd(), "docking_top_and_left");
}

TEST_F(DockingInput, WhereNoSideMayTakeItTheBarFloatsOnlyWithTheFloatFlag)
{
    struct Case {
        const char* name;
        DWORD flags;
        bool overLeft;  // dragged over the left dock bar, else over the view
        int position;   // where it ends
    };
    const Case cases[] = {
        {"over the view", 0x3F, false, barFloating},
        {"top only, over the left side", 0x11, true, barFloating},
        {"top only, no floating, over the left side", 0x01, true, barTop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        site->DockBarAt(second, barTop);
        frame->RecalcLayout();
        second->SetFlags(c.flags, 0x3F & ~c.flags);
        const CRect before = ScreenRect(second);
        const CRect left = ScreenRect(Dock(barLeft));
        const CPoint to = c.overLeft ? CPoint(left.left + 4, (left.top + left.bottom) / 2) : ViewCentre();
        PlacePointer(GripperOnScreen(second));
        ::Sleep(::GetDoubleClickTime() + 50);  // the press is no double-click with the last case's
        bool started = false, moved = false, ended = false;
        Drive([&] {
            PressAndMove(second, to, &started);
            // The drag has handled the last move (whether or not the bar went).
            moved = WaitFor([&] { return second->GetDockContext()->m_ptLast == to; });
            At(to, MOUSEEVENTF_LEFTUP);
            ended = WaitFor([&] { return second->GetDockContext()->GetMode() == 0; });
        });
        ASSERT_TRUE(started);
        ASSERT_TRUE(moved);
        ASSERT_TRUE(ended);
        EXPECT_EQ(second->GetPosition(), c.position);
        if (c.position == barFloating) {
            EXPECT_TRUE(ScreenRect(second).PtInRect(to));  // the pointer stays on the bar
            EXPECT_NE(second->GetStyle() & WS_POPUP, 0u);
            EXPECT_EQ(second->GetDockContext()->GetFloatingPosition(), ScreenRect(second).TopLeft());
        } else {
            EXPECT_EQ(ScreenRect(second), before);
            EXPECT_EQ(second->GetParent(), Dock(barTop));
        }
    }
}

TEST_F(DockingInput, EscapeEndsTheDragWhereTheLastMovePutTheBar)
{
    const CPoint to = ViewCentre();
    PlacePointer(GripperOnScreen(second));
    bool started = false, floated = false, ended = false;
    CRect atEscape;
    Drive([&] {
        PressAndMove(second, to, &started);
        floated = WaitFor([&] {
            return second->GetPosition() == barFloating && second->GetDockContext()->m_ptLast == to;
        });
        atEscape = ScreenRect(second);
        PressKey(VK_ESCAPE);
        ended = WaitFor([&] { return second->GetDockContext()->GetMode() == 0; });
        At(to, MOUSEEVENTF_LEFTUP);
    });
    ASSERT_TRUE(started);
    ASSERT_TRUE(floated);
    ASSERT_TRUE(ended);
    EXPECT_EQ(::GetCapture(), nullptr);
    // Nothing is restored: the bar floats where the last move put it.
    EXPECT_EQ(second->GetPosition(), barFloating);
    EXPECT_EQ(ScreenRect(second), atEscape);
    EXPECT_EQ(second->GetDockBar(), nullptr);
    EXPECT_TRUE(site->GetOptions()->bDirty);

    // The floating bar as the operator sees it: its caption strip with the
    // title and the hide button, then its buttons.
    PumpFor(100);
    const WindowPixels pixels = CaptureClient(second->GetSafeHwnd());
    CKitControl* hide = second->GetControls()->FindById(KIT_ID_TOOLBAR_HIDE);
    ASSERT_NE(hide, nullptr);
    EXPECT_EQ(hide->GetHideFlags(), 0u);
    const CRect caption(3, 3, hide->GetRect().left, hide->GetRect().bottom);
    const COLORREF captionColor = pixels.ColorAt(caption.left + 1, caption.top + 1);
    EXPECT_LT(pixels.CountColor(caption, captionColor), caption.Width() * caption.Height());  // the title is drawn
    SaveScreenshot(second->GetSafeHwnd(), "docking_floating_bar");
}

TEST_F(DockingInput, ADoubleClickOnTheGripperFloatsTheBarAndOneOnTheBarDocksItBack)
{
    site->GetOptions()->bDblClickFloat = TRUE;
    const CPoint grip = GripperOnScreen(second);
    PlacePointer(grip);
    Drive([&] {
        At(grip, MOUSEEVENTF_LEFTDOWN);
        At(grip, MOUSEEVENTF_LEFTUP);
        At(grip, MOUSEEVENTF_LEFTDOWN);
        At(grip, MOUSEEVENTF_LEFTUP);
        WaitFor([&] { return second->GetPosition() == barFloating; });
    });
    ASSERT_EQ(second->GetPosition(), barFloating);
    // Never floated before: it floats at its docked place.
    EXPECT_EQ(ScreenRect(second).TopLeft(), ScreenRect(Dock(barTop)).TopLeft() + CSize(0, 0));

    // A double-click on the floating bar's caption docks it where it was.
    const CPoint caption = ScreenRect(second).TopLeft() + CSize(8, 8);
    PlacePointer(caption);
    ::Sleep(::GetDoubleClickTime() + 50);  // no double-click with the clicks before
    Drive([&] {
        At(caption, MOUSEEVENTF_LEFTDOWN);
        At(caption, MOUSEEVENTF_LEFTUP);
        At(caption, MOUSEEVENTF_LEFTDOWN);
        At(caption, MOUSEEVENTF_LEFTUP);
        WaitFor([&] { return second->GetPosition() == barTop; });
    });
    EXPECT_EQ(second->GetPosition(), barTop);
    EXPECT_EQ(second->GetDockBar(), Dock(barTop));
}

TEST_F(DockingInput, AFloatingBarSizedByItsLeftEdgeKeepsItsRightEdge)
{
    ASSERT_TRUE(second->SetPosition(barFloating));
    second->MoveWindow(CRect(CPoint(300, 300), ScreenRect(second).Size()));
    second->Relayout();
    const CRect before = ScreenRect(second);
    const CPoint edge(before.left + 1, before.top + before.Height() / 2 + 4);
    ASSERT_EQ(second->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(edge.x, edge.y)), HTLEFT);
    const CPoint to(edge.x + before.Width() / 2, edge.y);
    PlacePointer(edge);
    bool resized = false;
    Drive([&] {
        At(edge, MOUSEEVENTF_LEFTDOWN);
        WaitFor([&] { return second->GetDockContext()->GetMode() == HTLEFT; });
        for (int i = 1; i <= 4; ++i)
            At(CPoint(edge.x + (to.x - edge.x) * i / 4, edge.y), 0);
        resized = WaitFor([&] { return ScreenRect(second).Width() < before.Width(); });
        At(to, MOUSEEVENTF_LEFTUP);
        WaitFor([&] { return second->GetDockContext()->GetMode() == 0; });
    });
    ASSERT_TRUE(resized);
    const CRect after = ScreenRect(second);
    EXPECT_EQ(after.right, before.right);
    EXPECT_GT(after.Height(), before.Height());  // the buttons wrapped into more rows
    EXPECT_EQ(second->GetMRUWidth(), after.Width());
    // Laid out again, it keeps the width it was given.
    second->Relayout();
    EXPECT_EQ(ScreenRect(second).Width(), after.Width());
}

// Sized by its bottom edge, a floating bar takes the height it is dragged
// to by wrapping its buttons into more rows: it becomes narrower, never as
// wide as that height.
TEST_F(DockingInput, AFloatingBarSizedByItsBottomEdgeGrowsDownAndNarrower)
{
    ASSERT_TRUE(second->SetPosition(barFloating));
    second->MoveWindow(CRect(CPoint(300, 150), ScreenRect(second).Size()));
    second->Relayout();
    const CRect before = ScreenRect(second);
    const CPoint edge(before.left + before.Width() / 2, before.bottom - 1);
    ASSERT_EQ(second->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(edge.x, edge.y)), HTBOTTOM);
    const CPoint to(edge.x, edge.y + 300);
    PlacePointer(edge);
    bool resized = false;
    Drive([&] {
        At(edge, MOUSEEVENTF_LEFTDOWN);
        WaitFor([&] { return second->GetDockContext()->GetMode() == HTBOTTOM; });
        for (int i = 1; i <= 4; ++i)
            At(CPoint(edge.x, edge.y + (to.y - edge.y) * i / 4), 0);
        resized = WaitFor([&] { return second->GetDockContext()->m_ptLast == to; });
        At(to, MOUSEEVENTF_LEFTUP);
        WaitFor([&] { return second->GetDockContext()->GetMode() == 0; });
    });
    ASSERT_TRUE(resized);
    const CRect after = ScreenRect(second);
    EXPECT_EQ(after.TopLeft(), before.TopLeft());
    EXPECT_GT(after.Height(), before.Height());
    // The five buttons stand in one column: the bar is one button wide
    // (plus its 3-pixel borders).
    int widest = 0;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(second->GetControl(i)->GetRect().left, second->GetControl(0)->GetRect().left) << i;
        widest = std::max(widest, second->GetControl(i)->GetRect().Width());
    }
    EXPECT_EQ(after.Width(), widest + 6);
    EXPECT_LT(after.Width(), after.Height());
}

// The loop dispatches what other windows were sent: a torn-off bar hidden
// meanwhile is removed by the site and released. The loop ends with the
// bar's window, and nothing of the gone bar or of its dock context (which
// the bar owned) is read afterwards: the trap makes such a read end the
// program.
TEST_F(DockingInput, ATornOffBarHiddenDuringItsOwnDragOrResizeGoesUntouched)
{
    testsupport::FreedMemoryTrap trap;
    for (const bool resize : {false, true}) {
        SCOPED_TRACE(resize ? "resize" : "drag");
        CKitToolBar* torn = AddBar(L"Torn", 3, 48300);
        torn->SetTearOff(TRUE);
        ASSERT_TRUE(torn->SetPosition(barFloating));
        const CPoint at = ScreenRect(torn).TopLeft() + CPoint(1, 8);
        PostCall([torn] { torn->SetVisible(FALSE); });
        if (resize)
            torn->GetDockContext()->StartResize(HTLEFT, at);
        else
            torn->GetDockContext()->StartDrag(at);
        PumpMessages();
        EXPECT_EQ(site->IndexOfBar(torn), -1);
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

// The site is made while a trap lives, so that a drag that touches it once
// it is deleted faults there and then.
class DockingSiteGone : public DockingInput {
protected:
    testsupport::FreedMemoryTrap trap;
    void TearDown() override
    {
        DockingInput::TearDown();
        for (CKitToolBar* bar : held)
            bar->InternalRelease();
    }
    std::vector<CKitToolBar*> held;
};

// A message dispatched during a drag (or a resize) may close the frame and
// delete its site: the drag ends without touching the deleted site.
TEST_F(DockingSiteGone, ASiteDeletedDuringADragIsNotTouchedAfterwards)
{
    for (CKitToolBar* bar : {first, second}) {
        bar->InternalAddRef();  // they outlive the site for the fixture's end
        held.push_back(bar);
    }
    const CPoint at = ScreenRect(second).TopLeft() + CPoint(2, 2);
    PostCall([this] {
        delete site;
        site = nullptr;
        ::ReleaseCapture();  // should the bar's window still be there
    });
    second->GetDockContext()->StartDrag(at);
    PumpMessages();
    EXPECT_EQ(second->GetSite(), nullptr);
    EXPECT_EQ(::GetCapture(), nullptr);
}

} // namespace

namespace {

TEST_F(DockingInput, ABarDraggedIntoTheFirstRowJoinsItAndAFloatingOneDocksBack)
{
    // From the second row into the first, right of the first bar.
    const CRect rcFirst = ScreenRect(first);
    const CPoint grip = GripperOnScreen(second);
    const CPoint to(rcFirst.right + 60, rcFirst.top + rcFirst.Height() / 2);
    PlacePointer(grip);
    bool started = false, joined = false;
    Drive([&] {
        PressAndMove(second, to, &started);
        joined = WaitFor([&] { return ScreenRect(second).top == ScreenRect(first).top; });
        At(to, MOUSEEVENTF_LEFTUP);
        WaitFor([&] { return second->GetDockContext()->GetMode() == 0; });
    });
    ASSERT_TRUE(started);
    ASSERT_TRUE(joined);
    EXPECT_GE(ScreenRect(second).left, ScreenRect(first).right);
    EXPECT_EQ(ScreenRect(&view).top, ScreenRect(first).bottom);  // one row left

    // Floated over the view, then dragged by its caption back onto the top.
    ASSERT_TRUE(second->SetPosition(barFloating));
    second->MoveWindow(CRect(ViewCentre(), ScreenRect(second).Size()));
    const CPoint caption = ScreenRect(second).TopLeft() + CSize(6, 6);
    const CPoint top(ScreenRect(Dock(barTop)).left + 300, ScreenRect(Dock(barTop)).top + 5);
    PlacePointer(caption);
    ::Sleep(::GetDoubleClickTime() + 50);
    bool docked = false;
    Drive([&] {
        At(caption, MOUSEEVENTF_LEFTDOWN);
        started = WaitFor([&] { return second->GetDockContext()->GetMode() == 1; });
        for (int i = 1; i <= 4; ++i)
            At(CPoint(caption.x + (top.x - caption.x) * i / 4, caption.y + (top.y - caption.y) * i / 4), 0);
        docked = WaitFor([&] { return second->GetPosition() == barTop; });
        At(top, MOUSEEVENTF_LEFTUP);
        WaitFor([&] { return second->GetDockContext()->GetMode() == 0; });
    });
    ASSERT_TRUE(started);
    ASSERT_TRUE(docked);
    EXPECT_EQ(second->GetParent(), Dock(barTop));
    EXPECT_NE(second->GetStyle() & WS_CHILD, 0u);
}

} // namespace

namespace {

TEST_F(DockingInput, ARightClickOnADockBarShowsTheToolBarContextMenu)
{
    CKitPopupBar* menu = CreatePopupBarObject(site);
    ASSERT_NE(menu, nullptr);
    menu->GetControls()->Add(ControlTypeButton, 48400)->SetCaption(L"Standard");
    menu->GetControls()->Add(ControlTypeButton, 48401)->SetCaption(L"Layout");
    site->SetToolBarContextMenu(menu);
    menu->InternalRelease();  // the site keeps it

    // The top dock bar's own face, right of the first bar.
    CRect top = ScreenRect(Dock(barTop));
    const CPoint point(top.right - 10, top.top + 5);
    ASSERT_EQ(::WindowFromPoint(point), Dock(barTop)->GetSafeHwnd());
    PlacePointer(point);
    bool shown = false;
    CRect menuRect;
    Drive([&] {
        MouseRightClick(::GetDesktopWindow(), point);
        shown = WaitFor([&] { return menu->GetSafeHwnd() != nullptr && menu->IsWindowVisible(); });
        if (shown)
            menu->GetWindowRect(&menuRect);
        PressKey(VK_ESCAPE);
        WaitFor([&] { return menu->GetSafeHwnd() == nullptr || !menu->IsWindowVisible(); });
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(menuRect.TopLeft(), point);  // opened at the click
    EXPECT_TRUE(menu->GetSafeHwnd() == nullptr || !menu->IsWindowVisible());
}

} // namespace
