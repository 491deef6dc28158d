// A ribbon whose groups cannot shrink enough for a narrowed frame: the two
// scroll buttons at the ends of the groups row (no group is hit under one),
// scrolling 40 pixels at a
// time within the groups' extent, the keyboard moving between group
// controls by geometry (wrapping within the row, up to the tab row) and
// scrolling the hot control into view; a screenshot with pixel probes.
#include "tests/toolkit/ribbon/group_scroll_fixture.h"
#include "tests/toolkit/ribbon/kept_picture_check.h"

#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "toolkit/commandbars/KitCommandBarAnimation.h"
#include "toolkit/commandbars/KitKeyboardTips.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"

using namespace groupscrolltest;

namespace {

TEST_F(GroupScrollTest, NarrowedRowShowsScrollButtonsAndScrollsByFortyWithinItsExtent)
{
    CKitControl* left = ribbon->GetScrollButton(TRUE);
    CKitControl* right = ribbon->GetScrollButton(FALSE);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(ribbon->GetControls()->IsProtected(right));
    EXPECT_FALSE(ribbon->GetControls()->ShouldStore(right));
    // Wide enough: no buttons.
    EXPECT_FALSE(left->IsVisible());
    EXPECT_FALSE(right->IsVisible());
    const int x0 = Command(0)->GetRect().left;

    SetWidth(400);
    const CRect g = ribbon->GetGroupsRect();
    EXPECT_EQ(Offset(), 0);
    EXPECT_FALSE(left->IsVisible());
    ASSERT_TRUE(right->IsVisible());
    EXPECT_EQ(right->GetRect(), CRect(g.right - 12, g.top, g.right + 1, g.bottom));
    EXPECT_EQ(Command(0)->GetRect().left, x0);
    EXPECT_EQ(ribbon->GetControls()->HitTest(right->GetRect().CenterPoint()), right);
    // A group lying under the shown scroll button is not the one there.
    {
        const CPoint onButton = right->GetRect().CenterPoint();
        ASSERT_NE(Groups()->HitTest(onButton), nullptr);
        EXPECT_EQ(ribbon->HitTestGroup(onButton), nullptr);
        const CPoint beside(right->GetRect().left - 2, onButton.y);
        EXPECT_EQ(ribbon->HitTestGroup(beside), Groups()->HitTest(beside));
        EXPECT_NE(ribbon->HitTestGroup(beside), nullptr);
        EXPECT_EQ(ribbon->HitTestGroup(CPoint(g.left + 20, g.top - 2)), nullptr);  // the tab row
    }

    ribbon->ScrollGroups(FALSE);
    EXPECT_EQ(Offset(), 40);
    EXPECT_EQ(Command(0)->GetRect().left, x0 - 40);
    ASSERT_TRUE(left->IsVisible());
    EXPECT_EQ(left->GetRect(), CRect(g.left - 1, g.top, g.left + 12, g.bottom));

    // To the end: the offset stops where the last group is in view and the
    // right button goes.
    int previous = -1;
    for (int i = 0; i < 100 && Offset() != previous; ++i) {
        previous = Offset();
        ribbon->ScrollGroups(FALSE);
    }
    EXPECT_FALSE(right->IsVisible());
    EXPECT_TRUE(left->IsVisible());
    EXPECT_LE(Groups()->GetAt(kGroups - 1)->GetRect().right, g.right);
    EXPECT_GT(Groups()->GetAt(kGroups - 1)->GetRect().right, g.right - 40);

    // Back: 40 at a time, never below 0.
    const int end = Offset();
    ribbon->ScrollGroups(TRUE);
    EXPECT_EQ(Offset(), end - 40);
    for (int i = 0; i < 100 && Offset() > 0; ++i)
        ribbon->ScrollGroups(TRUE);
    EXPECT_EQ(Offset(), 0);
    EXPECT_FALSE(left->IsVisible());
    EXPECT_TRUE(right->IsVisible());

    // Wide again: no buttons, nothing scrolled.
    SetWidth(1200);
    EXPECT_FALSE(left->IsVisible());
    EXPECT_FALSE(right->IsVisible());
    EXPECT_EQ(Command(0)->GetRect().left, x0);
}

TEST_F(GroupScrollTest, ArrowsMoveByGeometryWrapInTheRowAndScrollTheHotControlIntoView)
{
    SetWidth(400);
    frame->SetActiveWindow();
    ribbon->SetTrackingMode(trackingOn, FALSE, TRUE);
    ribbon->SetHotIndex(Command(0)->GetIndex(), TRUE);
    ASSERT_EQ(Hot(), Command(0));
    // Right walks the groups in order; each hot control is scrolled fully
    // into the groups row.
    for (int g = 1; g < kGroups; ++g) {
        SCOPED_TRACE(g);
        ASSERT_TRUE(ribbon->ProcessNavigationKey(navNextHorz));
        ASSERT_EQ(Hot(), Command(g));
        EXPECT_TRUE(Inside(Command(g)));
    }
    EXPECT_GT(Offset(), 0);
    // Right on the last control wraps to the leftmost of the same row, which
    // scrolls back into view.
    ASSERT_TRUE(ribbon->ProcessNavigationKey(navNextHorz));
    EXPECT_EQ(Hot(), Command(0));
    EXPECT_EQ(Offset(), 0);
    // Left from the first wraps to the last.
    ASSERT_TRUE(ribbon->ProcessNavigationKey(navPreviousHorz));
    EXPECT_EQ(Hot(), Command(kGroups - 1));
    EXPECT_TRUE(Inside(Command(kGroups - 1)));
    ASSERT_TRUE(ribbon->ProcessNavigationKey(navPreviousHorz));
    EXPECT_EQ(Hot(), Command(kGroups - 2));
    // Up leaves the groups for the tab row; the scroll buttons are never hot.
    ASSERT_TRUE(ribbon->ProcessNavigationKey(navCollapse));
    EXPECT_EQ(Hot(), static_cast<CKitControl*>(ribbon->GetControlTab()));
}

TEST_F(GroupScrollTest, GroupTipsSitByTheirControlsAndOnlyThoseInViewShow)
{
    SetWidth(400);
    site.GetOptions()->bShowKeyboardTips = TRUE;
    frame->SetActiveWindow();
    site.ShowKeyboardTips(ribbon, 2);
    const int captionHeight = site.GetPaintManager()->GetRibbonPaintManager()->GetGroupCaptionHeight();
    int commands = 0, shown = 0, hidden = 0, popupTips = 0;
    for (CKitCommandBarKeyboardTip* tip : site.GetKeyboardTips()) {
        auto* control = dynamic_cast<CKitControl*>(tip->GetOwner());
        ASSERT_NE(control, nullptr);
        CKitRibbonGroup* group = control->GetRibbonGroup();
        ASSERT_NE(group, nullptr);
        if (control == static_cast<CKitControl*>(group->GetControlGroupPopup())) {
            // The collapsed-group button of an uncollapsed group: named "Z", not shown.
            EXPECT_EQ(tip->GetPresetText(), CString(L"Z"));
            EXPECT_FALSE(tip->IsTipVisible());
            ++popupTips;
            continue;
        }
        if (control != group->GetAt(0))
            continue;
        SCOPED_TRACE(control->GetId());
        ++commands;
        // A small button in the group's top row: 11 pixels in, 2 below the
        // group's top, centred vertically there.
        const CRect rc = control->GetRect();
        ASSERT_LT(rc.CenterPoint().y, group->GetRect().top + (group->GetRect().Height() - captionHeight) / 3);
        EXPECT_EQ(tip->GetAnchor(), CPoint(rc.left + 11, group->GetRect().top + 2));
        EXPECT_EQ(tip->GetAlignment(), DWORD(CKitCommandBarKeyboardTip::alignCentreY));
        EXPECT_EQ(tip->IsTipVisible() != FALSE, Inside(control));
        (tip->IsTipVisible() ? shown : hidden) += 1;
    }
    EXPECT_EQ(commands, kGroups);
    EXPECT_EQ(popupTips, kGroups);
    EXPECT_GT(shown, 0);
    EXPECT_GT(hidden, 0);  // scrolled out of the row
    site.HideKeyboardTips();
}

TEST_F(GroupScrollTest, LooksOfTheScrolledRow)
{
    SetWidth(400);
    ribbon->ScrollGroups(FALSE);
    testsupport::PumpMessages();
    ribbon->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    testsupport::SaveScreenshot(ribbon->GetSafeHwnd(), "ribbon_groups_scrolled");
    const testsupport::WindowPixels px = testsupport::CaptureClient(ribbon->GetSafeHwnd());
    const CRect rcLeft = ribbon->GetScrollButton(TRUE)->GetRect();
    const CRect rcRight = ribbon->GetScrollButton(FALSE)->GetRect();
    EXPECT_EQ(px.ColorAt(rcLeft.left + 2, rcLeft.top + 4), kScrollLeft);
    EXPECT_EQ(px.ColorAt(rcRight.right - 3, rcRight.top + 4), kScrollRight);
    // Nothing of the buttons' colours outside them.
    CRect middle(rcLeft.right + 1, rcLeft.top, rcRight.left - 1, rcLeft.bottom);
    EXPECT_EQ(px.CountColor(middle, kScrollLeft) + px.CountColor(middle, kScrollRight), 0);
}

}  // namespace

// A whole redraw shows the scrolled row as the next one does, at each step
// and back, and with a scroll button lit.
TEST_F(GroupScrollTest, AWholeRedrawFollowsTheScrolledRow)
{
    SetWidth(400);
    keptpicture::ExpectEachChangeShownFresh(ribbon, {
        {"scrolled right", [&] { ribbon->ScrollGroups(FALSE); }},
        {"scrolled right again", [&] { ribbon->ScrollGroups(FALSE); }},
        {"right button lit", [&] { ribbon->GetScrollButton(FALSE)->SetSelectedValue(1); }},
        {"right button dark", [&] { ribbon->GetScrollButton(FALSE)->SetSelectedValue(0); }},
        {"scrolled left", [&] { ribbon->ScrollGroups(TRUE); }},
    });
}

