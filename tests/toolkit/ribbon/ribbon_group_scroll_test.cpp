// A ribbon whose groups cannot shrink enough for a narrowed frame: the two
// scroll buttons at the ends of the groups row, scrolling 40 pixels at a
// time within the groups' extent, the keyboard moving between group
// controls by geometry (wrapping within the row, up to the tab row) and
// scrolling the hot control into view; a screenshot with pixel probes.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "platform/app/FrameWnd.h"
#include "platform/ui/DC.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/skin_module.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonControlTab.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/KitRibbonGroupScroll.h"
#include "toolkit/ribbon/KitRibbonTab.h"

namespace {

const COLORREF kScrollLeft = RGB(230, 60, 60);
const COLORREF kScrollRight = RGB(60, 60, 230);
const int kGroups = 10;

class GroupScrollTest : public testing::Test {
protected:
    void SetUp() override
    {
        skin.SetIni("[Ribbon]\r\nRibbonFace = 200 215 235\r\nGroupSpacing = 2\r\n");
        skin.AddStates(L"RIBBONGROUPSSCROLLLEFT", 12, 12, std::vector<COLORREF>(3, kScrollLeft), kScrollLeft);
        skin.AddStates(L"RIBBONGROUPSSCROLLRIGHT", 12, 12, std::vector<COLORREF>(3, kScrollRight), kScrollRight);
        ASSERT_TRUE(skin.Load());
        site.SetPaintManager(CKitPaintManager::CreateTheme(0));
        site.GetOptions()->bDisableCommandIfNoHandler = FALSE;
        ASSERT_TRUE(frame->Create(nullptr, L"groups", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(20, 20, 1220, 420)));
        site.SetSiteWindow(frame);
        ribbon->SetSite(&site);
        ribbon->SetPositionValue(barTop);
        // One-control groups never collapse: narrowed, the row must scroll.
        CKitRibbonTab* home = ribbon->AddTab(L"&Home", 1);
        for (int g = 0; g < kGroups; ++g) {
            CKitRibbonGroup* group = home->GetGroups()->Add((L"Group " + std::to_wstring(g)).c_str(), 100 + g);
            group->Add(ControlTypeButton, 8000 + g)->SetCaption((L"Command " + std::to_wstring(g)).c_str());
        }
        ribbon->AddTab(L"&View", 2);
        ASSERT_TRUE(ribbon->CreateToolBarWindow(frame, FALSE));
        SetWidth(1200);
    }
    void TearDown() override
    {
        ribbon->SetTrackingMode(trackingOff, TRUE, FALSE);
        if (ribbon->GetSafeHwnd() != nullptr)
            ribbon->DestroyWindow();
        ribbon->InternalRelease();
        frame->DestroyWindow();
    }
    void SetWidth(int width)
    {
        frame->SetWindowPos(nullptr, 0, 0, width, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        frame->RecalcLayout();
    }
    CKitRibbonGroups* Groups() const { return ribbon->GetTab(0)->GetGroups(); }
    CKitControl* Command(int g) const { return Groups()->GetAt(g)->GetAt(0); }
    int Offset() const { return Groups()->GetScrollOffset(); }
    CKitControl* Hot() const { return ribbon->GetControl(ribbon->GetHotIndex()); }
    bool Inside(CKitControl* control) const
    {
        CRect both;
        both.IntersectRect(control->GetRect(), ribbon->GetGroupsRect());
        return both == control->GetRect();
    }

    toolkittest::SkinModule skin;
    CKitCommandBarSite site;
    CFrameWnd* frame = new CFrameWnd();
    CKitRibbonBar* ribbon = new CKitRibbonBar();
};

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
