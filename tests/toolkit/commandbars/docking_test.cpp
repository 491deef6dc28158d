// Docking without the pointer: dock bars keep their bars in rows (a dropped
// bar joins the row its centre points at, empty rows go, stretched bars sit
// alone) and lay them out (overlaps pushed apart in the order of their
// places, bars that may hide controls shrink, others wrap to a further
// row); a frame with a site lays the view out below its dock rows, and a
// narrowed bar's expand popup holds exactly the hidden controls; tool bars
// dock and float by position, toggle on a double-click, float at a width
// of their own, follow the frame's floating-status messages and, torn off,
// leave the site when hidden; a bar in a dialog passes Tab on; a dragged
// floating bar stays reachable on the work area.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/BarLayout.h"
#include "tests/toolkit/commandbars/docking_fixture.h"
#include "toolkit/commandbars/KitPopupBar.h"

namespace {

using Row = std::vector<CKitToolBar*>;

// The rows of a dock bar, as lists of bars.
std::vector<Row> Rows(CKitDockBar* dock)
{
    std::vector<Row> rows;
    Row row;
    for (int i = 1; i < dock->GetBarCount(); ++i) {
        if (CKitToolBar* bar = dock->GetBarAt(i)) {
            row.push_back(bar);
        } else {
            rows.push_back(row);
            row.clear();
        }
    }
    return rows;
}

TEST_F(DockingFrame, TheViewStartsBelowTheDockRowsAndBarsLiveInTheirDockBar)
{
    ASSERT_EQ(Rows(Dock(barTop)), (std::vector<Row>{{first}, {second}}));
    for (CKitToolBar* bar : {first, second}) {
        EXPECT_EQ(bar->GetParent(), Dock(barTop));
        EXPECT_EQ(bar->GetDockBar(), Dock(barTop));
        EXPECT_EQ(bar->GetPosition(), barTop);
        EXPECT_NE(bar->GetStyle() & WS_CHILD, 0u);
    }
    wchar_t name[32] = {};
    ::GetClassNameW(Dock(barTop)->GetSafeHwnd(), name, 32);
    EXPECT_STREQ(name, L"KitDockBar");

    const CRect top = ScreenRect(Dock(barTop));
    const CRect rcFirst = ScreenRect(first), rcSecond = ScreenRect(second);
    EXPECT_EQ(rcFirst.top, top.top);
    EXPECT_EQ(rcSecond.top, rcFirst.bottom);  // the second row below the first
    EXPECT_EQ(top.bottom, rcSecond.bottom);
    EXPECT_GT(rcFirst.Height(), 10);
    // The view takes what the dock bars leave, starting below the rows.
    EXPECT_EQ(ScreenRect(&view).top, top.bottom);
    CRect client;
    frame->GetClientRect(&client);
    frame->ClientToScreen(&client);
    EXPECT_EQ(top.Width(), client.Width());
    EXPECT_EQ(ScreenRect(&view).bottom, client.bottom);  // empty bottom dock bar

    // Hidden, a bar gives its row back to the view.
    first->SetVisible(FALSE);
    testsupport::PumpMessages();
    EXPECT_EQ(ScreenRect(&view).top, ScreenRect(second).bottom);
    EXPECT_EQ(ScreenRect(Dock(barTop)).Height(), rcSecond.Height());
}

TEST_F(DockingFrame, NarrowingShowsTheExpandButtonWhosePopupHoldsExactlyTheHiddenControls)
{
    EXPECT_EQ(HiddenByWrap(first), 0);
    frame->SetWindowPos(nullptr, 0, 0, 160, 420, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    frame->RecalcLayout();
    testsupport::PumpMessages();
    CRect client;
    first->GetClientRect(&client);
    EXPECT_LE(ScreenRect(first).right, ScreenRect(frame).right);
    ASSERT_GT(HiddenByWrap(first), 0);
    auto* expand = static_cast<CKitToolBar::CControlButtonExpand*>(
        first->GetControls()->FindById(KIT_ID_TOOLBAR_EXPAND));
    ASSERT_NE(expand, nullptr);
    EXPECT_EQ(expand->GetHideFlags(), 0u);
    EXPECT_TRUE(expand->AreControlsHidden());
    EXPECT_LE(expand->GetRect().right, client.right);

    std::vector<int> hidden;
    for (int i = 0; i < first->GetControlCount(); ++i)
        if (first->GetControl(i)->GetHideFlags() == HideFlagWrap)
            hidden.push_back(first->GetControl(i)->GetId());
    // A site that lets the operator customize would add its customize entry.
    site->EnableQuickCustomize(FALSE);
    ASSERT_TRUE(expand->SetPopupOpen(TRUE));
    CKitCommandBar* popup = expand->GetCommandBar();
    ASSERT_NE(popup, nullptr);
    std::vector<int> listed;
    for (int i = 0; i < popup->GetControlCount(); ++i) {
        listed.push_back(popup->GetControl(i)->GetId());
        EXPECT_EQ(popup->GetControl(i)->GetHideFlags(), 0u);
    }
    EXPECT_EQ(listed, hidden);  // no customize entry, nothing else
    expand->SetPopupOpen(FALSE);
    site->CloseAllTracking();

    // Wide again: nothing hidden, no expand button.
    frame->SetWindowPos(nullptr, 0, 0, 640, 420, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    frame->RecalcLayout();
    EXPECT_EQ(HiddenByWrap(first), 0);
    EXPECT_NE(expand->GetHideFlags(), 0u);
}

TEST_F(DockingFrame, ADroppedBarJoinsTheRowItsCentrePointsAt)
{
    CKitDockBar* top = Dock(barTop);
    const CRect rcFirst = ScreenRect(first);
    const int rowHeight = rcFirst.Height();
    struct Case {
        const char* name;
        int centreY;  // relative to the top of the first row
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"inside the first row", rowHeight / 2, {{second, first}}},
        {"above every row", -5, {{second}, {first}}},
        {"on the boundary of the rows", rowHeight, {{first}, {second}}},
        {"below every row", 3 * rowHeight, {{first}, {second}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRect drop(rcFirst.right + 20, 0, rcFirst.right + 120, 0);
        drop.top = rcFirst.top + c.centreY - 10;
        drop.bottom = rcFirst.top + c.centreY + 10;
        site->DockBar(second, &drop, top);
        EXPECT_EQ(Rows(top), c.rows);
        EXPECT_EQ(second->GetDockBar(), top);
        // Back to the second row for the next case.
        site->DockBarAt(first, barBottom);
        site->DockBarAt(first, barTop);
        site->DockBarAt(second, barBottom);
        site->DockBarAt(second, barTop);
        frame->RecalcLayout();
        ASSERT_EQ(Rows(top), (std::vector<Row>{{first}, {second}}));
    }
    // Leaving a row of its own removes the row.
    site->DockBarAt(second, barLeft);
    EXPECT_EQ(Rows(top), (std::vector<Row>{{first}}));
    EXPECT_EQ(Rows(Dock(barLeft)), (std::vector<Row>{{second}}));
    EXPECT_EQ(second->GetPosition(), barLeft);
    EXPECT_FALSE(top->RemoveBar(second));  // not there any more
}

TEST_F(DockingFrame, AStretchedBarSitsAloneInItsRow)
{
    CKitDockBar* top = Dock(barTop);
    second->SetFlags(0x40);
    const CRect rcFirst = ScreenRect(first);
    const CRect drop(rcFirst.right + 10, rcFirst.top + 2, rcFirst.right + 60, rcFirst.bottom - 2);
    site->DockBar(second, &drop, top);
    EXPECT_EQ(Rows(top), (std::vector<Row>{{second}, {first}}));
    frame->RecalcLayout();
    EXPECT_EQ(ScreenRect(second).Width(), ScreenRect(top).Width());  // it fills its row
}

// Two bars in one row of a dock bar 300 wide: where their remembered places
// put them after the layout.
class RowLayout : public DockingFrame {
protected:
    void Place(CKitToolBar* bar, int left)
    {
        CKitDockBar* top = Dock(barTop);
        const CSize size = bar->CalcDockedSize(32767, LM_HORZ | LM_HORZDOCK, 0);
        CRect rc(left, 2, left + size.cx, size.cy - 2);
        top->ClientToScreen(&rc);
        site->DockBar(bar, &rc, top);
    }
    std::vector<Row> LayOut(int width)
    {
        frame->SetWindowPos(nullptr, 0, 0, width, 420, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        frame->RecalcLayout();
        return Rows(Dock(barTop));
    }
    int Left(CKitToolBar* bar)
    {
        CRect rc = ScreenRect(bar);
        Dock(barTop)->ScreenToClient(&rc);
        return rc.left;
    }
    int Top(CKitToolBar* bar)
    {
        CRect rc = ScreenRect(bar);
        Dock(barTop)->ScreenToClient(&rc);
        return rc.top;
    }
};

TEST_F(RowLayout, OverlappingBarsKeepTheOrderOfTheirPlaces)
{
    site->DockBarAt(second, barBottom);
    second->SetButtons(std::vector<UINT>{48200, 48201}.data(), 2);
    Place(first, 0);
    Place(second, 10);  // overlaps the first; later in the row's list
    ASSERT_EQ(LayOut(640), (std::vector<Row>{{second, first}}));
    EXPECT_EQ(Left(first), 0);
    EXPECT_EQ(Left(second), ScreenRect(first).Width());  // pushed right to the first's edge

    // Placed left of the first (at the row's start) it stays there, and
    // the first is pushed right after it.
    Place(second, 0);
    Place(first, 5);
    LayOut(640);
    EXPECT_EQ(Left(second), 0);
    EXPECT_EQ(Left(first), ScreenRect(second).Width());

    // Later in the row's list and lying to the left, with room before it:
    // it is pulled left to end at the first's left edge, and the first,
    // which overlapped nothing before it, keeps its place.
    const int secondWidth = ScreenRect(second).Width();
    Place(second, 40);
    Place(first, secondWidth + 27);  // listed first now; the second overlaps it by 13
    ASSERT_EQ(LayOut(640), (std::vector<Row>{{first, second}}));
    EXPECT_EQ(Left(first), secondWidth + 27);
    EXPECT_EQ(Left(second), 27);
}

TEST_F(RowLayout, ATooLongRowShrinksBarsThatMayHideControlsElseWraps)
{
    site->DockBarAt(second, barBottom);
    Place(first, 0);
    Place(second, 300);  // joins the first's row, listed before it
    ASSERT_EQ(LayOut(640), (std::vector<Row>{{second, first}}));
    const int firstWidth = ScreenRect(first).Width();
    const int secondWidth = ScreenRect(second).Width();
    ASSERT_GT(firstWidth + secondWidth, 300);

    // Both may hide controls: the row narrower than both shrinks them and
    // keeps them in one row.
    LayOut(firstWidth + secondWidth - 40);
    EXPECT_EQ(Top(first), Top(second));
    EXPECT_GT(HiddenByWrap(first) + HiddenByWrap(second), 0);

    // One that may not: the right-most bar goes to a further row at once.
    first->SetFlags(0, 0x20);
    LayOut(firstWidth + secondWidth - 40);
    EXPECT_GT(Top(second), Top(first));
    EXPECT_LE(ScreenRect(second).right, ScreenRect(Dock(barTop)).right);
    EXPECT_EQ(HiddenByWrap(first), 0);
    EXPECT_EQ(HiddenByWrap(second), 0);
    // The rows themselves are unchanged: wrapping is the layout's only.
    EXPECT_EQ(Rows(Dock(barTop)), (std::vector<Row>{{second, first}}));
}

// Bars that leave a too-long row form the next row in the order they left
// it: the right-most first. There the one that left later, lying to the
// left, gives way to the one that left first.
TEST_F(RowLayout, BarsLeavingARowFormTheNextInTheOrderTheyLeft)
{
    CKitToolBar* third = AddBar(L"Extra", 2, 48300);
    site->DockBarAt(second, barBottom);
    site->DockBarAt(third, barBottom);
    first->SetFlags(0, 0x20);  // may not hide controls: wraps at once
    auto widthOf = [](CKitToolBar* bar) { return bar->CalcDockedSize(32767, LM_HORZ | LM_HORZDOCK, 0).cx; };
    const int a = widthOf(first), b = widthOf(second), c = widthOf(third);
    ASSERT_GT(a, c + 20);
    // b and c fit side by side in the row, a and b do not.
    const int length = b + c + 20;
    const int bLeft = b, cLeft = b + 10;  // the third overlaps the second
    Place(third, cLeft);
    Place(second, bLeft);
    Place(first, 0);
    LayOut(640);
    CRect rcDock;
    Dock(barTop)->GetClientRect(&rcDock);
    ASSERT_EQ(LayOut(640 - rcDock.Width() + length), (std::vector<Row>{{first, second, third}}));
    Dock(barTop)->GetClientRect(&rcDock);
    ASSERT_EQ(rcDock.Width(), length);

    EXPECT_GT(Top(second), Top(first));
    EXPECT_EQ(Top(second), Top(third));
    EXPECT_EQ(Left(third), cLeft);   // left first: keeps its place
    EXPECT_EQ(Left(second), cLeft - b);  // pulled left to end at the third's left edge
    third->DestroyWindow();
}

TEST_F(DockingFrame, FindDockBarAtCatchesPointsWithinTwentyPixels)
{
    const CRect left = ScreenRect(Dock(barLeft));
    const CRect top = ScreenRect(Dock(barTop));
    const int y = (left.top + left.bottom) / 2;
    EXPECT_EQ(site->FindDockBarAt(left.left - 20, y, nullptr), Dock(barLeft));
    EXPECT_EQ(site->FindDockBarAt(left.left - 21, y, nullptr), nullptr);
    EXPECT_EQ(site->FindDockBarAt(top.left + 100, top.bottom + 19, nullptr), Dock(barTop));
    EXPECT_EQ(site->FindDockBarAt(top.left + 100, top.bottom + 20, nullptr), nullptr);
    // The current dock bar is asked first.
    EXPECT_EQ(site->FindDockBarAt(left.left + 5, top.bottom + 5, Dock(barLeft)), Dock(barLeft));
    EXPECT_EQ(site->FindDockBarAt(left.left + 5, top.bottom + 5, nullptr), Dock(barTop));
}

TEST_F(DockingFrame, SetPositionDocksAtASideOrFloats)
{
    struct Case {
        int position;
        BOOL result;
        int parentSide;  // -1: floating, a popup owned by the frame
    };
    const Case cases[] = {{barRight, TRUE, barRight}, {barBottom, TRUE, barBottom}, {barFloating, TRUE, -1},
        {barLeft, TRUE, barLeft}, {barPopup, FALSE, barLeft}, {-1, FALSE, barLeft}, {barTop, TRUE, barTop}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(second->SetPosition(c.position), c.result);
        if (c.parentSide >= 0) {
            EXPECT_EQ(second->GetPosition(), c.parentSide);
            EXPECT_EQ(second->GetParent(), Dock(c.parentSide));
            EXPECT_NE(second->GetStyle() & WS_CHILD, 0u);
        } else {
            EXPECT_EQ(second->GetPosition(), barFloating);
            EXPECT_EQ(second->GetDockBar(), nullptr);
            EXPECT_NE(second->GetStyle() & WS_POPUP, 0u);
            EXPECT_EQ(::GetWindow(second->GetSafeHwnd(), GW_OWNER), frame->GetSafeHwnd());
            EXPECT_TRUE(second->IsWindowVisible());
        }
    }
    // A bar on the right side lays out vertically: taller than wide.
    second->SetPosition(barRight);
    frame->RecalcLayout();
    EXPECT_GT(ScreenRect(second).Height(), ScreenRect(second).Width());
    EXPECT_EQ(ScreenRect(Dock(barRight)).right, ScreenRect(&view).right + ScreenRect(Dock(barRight)).Width());

    auto* alone = static_cast<CKitToolBar*>(RUNTIME_CLASS(CKitToolBar)->CreateObject());
    EXPECT_FALSE(alone->SetPosition(barTop));  // no site
    alone->InternalRelease();
}

TEST_F(DockingFrame, AFloatingBarWithoutARememberedWidthLaysOutInOneRow)
{
    ASSERT_EQ(second->GetMRUWidth(), 32767);
    ASSERT_TRUE(second->SetPosition(barFloating));
    const CRect floating = ScreenRect(second);
    // One row of its five buttons and its borders: nowhere near 32,767.
    int buttons = 0;
    for (int i = 0; i < 5; ++i)
        buttons += second->GetControl(i)->GetRect().Width();
    EXPECT_LT(floating.Width(), buttons + 40);
    EXPECT_GE(floating.Width(), buttons);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(second->GetControl(i)->GetRect().top, second->GetControl(0)->GetRect().top);
    second->Relayout();
    EXPECT_EQ(ScreenRect(second), floating);
}

TEST_F(DockingFrame, ToggleDockingFloatsAtTheDockedPlaceAndDocksBack)
{
    CKitDockContext* context = second->GetDockContext();
    ASSERT_NE(context, nullptr);
    EXPECT_FALSE(context->ToggleDocking());  // floating by double-click is off
    EXPECT_EQ(second->GetPosition(), barTop);

    site->GetOptions()->bDblClickFloat = TRUE;
    // Placed by a drop, the bar remembers where.
    CRect rcSecond = ScreenRect(second);
    rcSecond.OffsetRect(5, 0);
    site->DockBar(second, &rcSecond, Dock(barTop));
    EXPECT_EQ(context->GetDockedRect().TopLeft(), CPoint(5, rcSecond.top - ScreenRect(Dock(barTop)).top));
    site->GetOptions()->bDirty = FALSE;
    EXPECT_TRUE(context->ToggleDocking());
    EXPECT_EQ(second->GetPosition(), barFloating);
    EXPECT_EQ(ScreenRect(second).TopLeft(), rcSecond.TopLeft());  // never floated: at its docked place
    EXPECT_TRUE(site->GetOptions()->bDirty);

    EXPECT_TRUE(context->ToggleDocking());
    EXPECT_EQ(second->GetPosition(), barTop);
    EXPECT_EQ(second->GetDockBar(), Dock(barTop));
    EXPECT_EQ(Rows(Dock(barTop)), (std::vector<Row>{{first}, {second}}));

    // A bar that may dock nowhere stays floating.
    second->SetPosition(barFloating);
    second->SetFlags(0, 0x0F);
    EXPECT_FALSE(context->ToggleDocking());
    EXPECT_EQ(second->GetPosition(), barFloating);
}

TEST_F(DockingFrame, FloatStatusShowsHidesAndEnablesAFloatingBar)
{
    struct Case {
        WPARAM bits;
        BOOL visible;
        BOOL enabled;
    };
    ASSERT_TRUE(second->SetPosition(barFloating));
    const Case cases[] = {{0x02, FALSE, TRUE}, {0x01, TRUE, TRUE}, {0x20, TRUE, FALSE}, {0x10, TRUE, TRUE},
        {0x02 | 0x40, FALSE, TRUE}, {0x01, TRUE, TRUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        const LRESULT answer = second->SendMessage(WM_FLOATSTATUS, c.bits, 0);
        EXPECT_EQ(answer, (c.bits & 0x40) != 0 ? 1 : 0);  // the style has 0x100
        EXPECT_EQ(second->IsWindowVisible(), c.visible);
        EXPECT_EQ(second->IsWindowEnabled(), c.enabled);
    }
    // A docked bar does not react.
    first->SendMessage(WM_FLOATSTATUS, 0x02, 0);
    EXPECT_TRUE(first->IsWindowVisible());
}

} // namespace

namespace {

TEST(ToolBarInADialog, FocusTracksAndTabMovesToTheNextItem)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(WS_EX_CONTROLPARENT, AfxRegisterWndClass(0), L"dialog", WS_POPUP | WS_VISIBLE,
        CRect(60, 60, 460, 260), nullptr, 0));
    CWnd before, after;
    ASSERT_TRUE(before.CreateEx(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 100, 30),
        &parent, 1));
    auto* bar = static_cast<CKitToolBar*>(RUNTIME_CLASS(CKitToolBar)->CreateObject());
    const UINT ids[] = {48300, 48301};
    bar->SetButtons(ids, 2);
    bar->SetDockContext(nullptr);  // embedded: never dragged
    ASSERT_TRUE(bar->CreateToolBarWindow(&parent, FALSE));
    bar->MoveWindow(CRect(10, 40, 200, 70));
    ASSERT_TRUE(after.CreateEx(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 80, 100, 100),
        &parent, 2));
    parent.SetForegroundWindow();

    bar->SetFocus();
    EXPECT_TRUE(bar->IsTrackingMode());  // focused, it takes the keyboard
    EXPECT_EQ(bar->OnHookKeyDown(VK_TAB, 0), 1);
    EXPECT_EQ(::GetFocus(), after.GetSafeHwnd());
    EXPECT_FALSE(bar->IsTrackingMode());

    // With a dock context, focus does not start tracking.
    bar->SetDockContext(new CKitDockContext(bar));
    bar->SetFocus();
    EXPECT_FALSE(bar->IsTrackingMode());

    bar->DestroyWindow();
    bar->InternalRelease();
    parent.DestroyWindow();
}

} // namespace

namespace {

TEST_F(DockingFrame, AHiddenTornOffBarLeavesTheSiteAndItsDockBar)
{
    second->InternalAddRef();  // kept to look at after the site let it go
    second->SetTearOff(TRUE);
    second->SetVisible(FALSE);
    testsupport::PumpMessages();  // removed once the hiding has finished
    EXPECT_EQ(site->IndexOfBar(second), -1);
    EXPECT_EQ(Rows(Dock(barTop)), (std::vector<Row>{{first}}));
    EXPECT_EQ(second->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(site->GetOptions()->bDirty);
    EXPECT_EQ(ScreenRect(&view).top, ScreenRect(first).bottom);
    second->InternalRelease();
    second = first;  // nothing more to destroy
    // A plain hidden bar stays.
    first->SetVisible(FALSE);
    EXPECT_EQ(site->IndexOfBar(first), 0);
}

} // namespace

namespace {

TEST(DockContextArithmetic, AFloatingBarKeepsTenPixelsOnTheWorkAreaAndThePointerOnTheBar)
{
    const CRect work(0, 0, 1024, 768);
    struct Case {
        const char* name;
        CRect rc;
        CRect kept;
    };
    const Case cases[] = {
        {"inside", CRect(100, 100, 300, 130), CRect(100, 100, 300, 130)},
        {"below the bottom", CRect(100, 800, 300, 830), CRect(100, 758, 300, 788)},
        {"above the top", CRect(100, -100, 300, -70), CRect(100, -20, 300, 10)},
        {"right of the right edge", CRect(1100, 100, 1300, 130), CRect(1014, 100, 1214, 130)},
        {"left of the left edge", CRect(-400, 100, -200, 130), CRect(-190, 100, 10, 130)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRect rc = c.rc;
        CKitDockContext::KeepOnScreen(rc, work);
        EXPECT_EQ(rc, c.kept);
    }
    const struct {
        CPoint pt;
        CRect moved;
    } points[] = {
        {CPoint(150, 110), CRect(100, 100, 300, 130)},  // inside: nothing moves
        {CPoint(50, 110), CRect(50, 100, 250, 130)},
        {CPoint(350, 140), CRect(150, 110, 350, 140)},
    };
    for (const auto& p : points) {
        CRect rc(100, 100, 300, 130);
        CKitDockContext::BringPointIn(rc, p.pt);
        EXPECT_EQ(rc, p.moved);
    }
}

} // namespace

namespace {

TEST_F(DockingFrame, TheHideButtonOfATornOffBarRemovesItSafely)
{
    second->SetTearOff(TRUE);
    ASSERT_TRUE(second->SetPosition(barFloating));
    CKitControl* hide = second->GetControls()->FindById(KIT_ID_TOOLBAR_HIDE);
    ASSERT_NE(hide, nullptr);
    const CPoint centre = hide->GetRect().CenterPoint();
    HWND hWnd = second->GetSafeHwnd();
    second = first;  // the site lets the torn-off bar go
    // Press and release queued together: the button's press waits for the
    // release in a loop of its own.
    ::PostMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    ::PostMessageW(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    testsupport::PumpMessages();
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(site->GetCount(), 1);
}

} // namespace
