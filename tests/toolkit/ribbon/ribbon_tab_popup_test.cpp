// The popup of a minimized ribbon's tab (its own run-time class): a copy of
// the tab whose controls
// live in the popup and are shown, as wide as the ribbon but never past the
// work area (4 pixels short of its right edge), below the tab or above it
// near the bottom of the work area, and scrolling its groups when narrow.
#include "tests/toolkit/ribbon/group_scroll_fixture.h"

#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/pixel_canvas.h"
#include "tests/toolkit/ribbon/tab_popup.h"
#include "toolkit/commandbars/KitKeyboardTips.h"
#include "toolkit/controls/KitToolTipContext.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"
#include "toolkit/drawing/SystemServices.h"
#include "toolkit/ribbon/KitRibbonTabPopup.h"

using namespace groupscrolltest;

namespace {

// The place the popup must not cover is set by whoever opens it.
class PlacedTabPopup : public CKitRibbonTabPopupToolBar {
public:
    using CKitRibbonTabPopupToolBar::CKitRibbonTabPopupToolBar;
    void SetExclude(CRect rc) { m_rcExclude = rc; }
};

using TabPopupTest = GroupScrollTest;

TEST_F(TabPopupTest, CopiesTheTabAndSpansTheRibbonWithinTheWorkArea)
{
    ribbon->SetRibbonMinimized(TRUE);
    frame->RecalcLayout();
    ASSERT_NE(Command(0)->GetHideFlags() & KIT_RIBBON_HIDE_OTHERTAB, 0u);
    auto* popup = new PlacedTabPopup(ribbon->GetTab(0));
    EXPECT_STREQ(popup->GetRuntimeClass()->m_lpszClassName, "CKitRibbonTabPopupToolBar");
    EXPECT_TRUE(popup->IsKindOf(RUNTIME_CLASS(CKitPopupToolBar)));
    CKitRibbonTab* copy = popup->GetTab();
    ASSERT_NE(copy, ribbon->GetTab(0));
    ASSERT_EQ(copy->GetGroups()->GetCount(), kGroups);
    for (int g = 0; g < kGroups; ++g) {
        CKitControl* control = copy->GetGroups()->GetAt(g)->GetAt(0);
        EXPECT_EQ(control->GetId(), 8000 + g);
        EXPECT_EQ(control->GetParent(), popup);
        EXPECT_NE(control, Command(g));
        EXPECT_TRUE(control->IsVisible());
    }

    CRect rcRibbon;
    ribbon->GetWindowRect(&rcRibbon);
    const CRect work = CMultiMonitorSupport::Instance().GetWorkArea(rcRibbon);
    const CRect tab(rcRibbon.left + 10, rcRibbon.top + 20, rcRibbon.left + 60, rcRibbon.top + 40);
    struct Case {
        const char* name;
        int frameLeft;
        int frameWidth;
        CRect exclude;
    } cases[] = {
        {"below the tab", 20, 800, tab},
        {"above the tab near the bottom", 20, 800, CRect(tab.left, work.bottom - 30, tab.right, work.bottom - 10)},
        {"cut at the work area's right", work.right - 500, 800, tab},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->SetWindowPos(nullptr, c.frameLeft, 20, c.frameWidth, 400, SWP_NOZORDER | SWP_NOACTIVATE);
        frame->RecalcLayout();
        ribbon->GetWindowRect(&rcRibbon);
        popup->SetExclude(c.exclude);
        const CSize size = popup->CalcDynamicSize(0, 0);
        const CRect placed = popup->CalcPopupRect(CPoint(0, 0), size);
        EXPECT_EQ(size.cy, ribbon->GetGroupHeight());
        EXPECT_EQ(placed.left, std::max<int>(rcRibbon.left, work.left));
        EXPECT_EQ(placed.right, std::min<int>(rcRibbon.right, work.right - 4));
        if (c.exclude.bottom + size.cy > work.bottom)
            EXPECT_EQ(placed.bottom, c.exclude.top);
        else
            EXPECT_EQ(placed.top, c.exclude.bottom);
    }

    // Narrow: the popup's own scroll buttons, and 40 pixels a step.
    frame->SetWindowPos(nullptr, 20, 20, 400, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    frame->RecalcLayout();
    popup->SetExclude(tab);
    popup->CalcDynamicSize(0, 0);
    ASSERT_TRUE(popup->GetScrollButton(FALSE)->IsVisible());
    EXPECT_FALSE(popup->GetScrollButton(TRUE)->IsVisible());
    EXPECT_EQ(popup->GetScrollButton(FALSE)->GetParent(), popup);
    const int x0 = copy->GetGroups()->GetAt(0)->GetRect().left;
    popup->m_nGroupsScrollPos = 40;
    popup->CalcDynamicSize(0, 0);
    EXPECT_EQ(copy->GetGroups()->GetScrollOffset(), 40);
    EXPECT_EQ(copy->GetGroups()->GetAt(0)->GetRect().left, x0 - 40);
    EXPECT_TRUE(popup->GetScrollButton(TRUE)->IsVisible());
    // The ribbon's own groups did not move.
    EXPECT_EQ(Groups()->GetScrollOffset(), 0);
    popup->InternalRelease();
}

// A group control's tip in the tab popup is placed against the popup's
// groups row, as on the ribbon; the popup once answered no tool at all.
TEST_F(TabPopupTest, AGroupControlsTipInThePopupIsPlacedAgainstItsGroupsRow)
{
    CKitToolTipContext* context = new CKitToolTipContext();
    site.SetToolTipContext(context);
    site.GetOptions()->bShowPopupToolTips = TRUE;
    context->ShowTitleAndDescription(TRUE);
    CKitRibbonTabPopupToolBar* popup = ribbontest::OpenTabPopup(frame, ribbon);
    CKitRibbonControlTab* tabs = ribbon->GetControlTab();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetToolTipContext(), context);
    CKitControl* control = popup->GetTab()->GetGroups()->GetAt(0)->GetAt(0);
    control->SetTooltip(L"Paste");
    ASSERT_FALSE(popup->GetGroupsRect().IsRectEmpty());
    ToolTipExtraInfo extra = {};
    TOOLINFO ti = {};
    ti.cbSize = KIT_TOOLINFO_SIZE_EX;
    ti.lParam = reinterpret_cast<LPARAM>(&extra);
    EXPECT_EQ(popup->OnToolHitTest(control->GetRect().CenterPoint(), &ti), control->GetId());
    EXPECT_EQ(CRect(extra.rcExclude), popup->GetGroupsRect());
    free(ti.lpszText);
    free(extra.lpszTitle);
    free(extra.lpszDescription);
    tabs->SetPopupOpen(FALSE);
}

TEST_F(TabPopupTest, AMinimizedRibbonsTabOpensItsPopupBelowTheTab)
{
    CKitRibbonTabPopupToolBar* popup = ribbontest::OpenTabPopup(frame, ribbon);
    CKitRibbonControlTab* tabs = ribbon->GetControlTab();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(popup->IsWindowVisible());
    EXPECT_TRUE(tabs->IsPopupOpen());
    CRect rcPopup, rcRibbon;
    popup->GetWindowRect(&rcPopup);
    ribbon->GetWindowRect(&rcRibbon);
    EXPECT_EQ(rcPopup.left, rcRibbon.left);
    EXPECT_EQ(rcPopup.Width(), rcRibbon.Width());
    EXPECT_EQ(rcPopup.Height(), ribbon->GetGroupHeight());
    EXPECT_GE(rcPopup.top, rcRibbon.top + ribbon->GetTab(0)->GetRect().bottom - 1);
    EXPECT_EQ(popup->GetTab()->GetGroups()->GetAt(0)->GetAt(0)->GetId(), 8000);
    // Drawn off screen (other tests' windows may cover it): the ribbon face
    // around the groups, and the first group's caption text.
    toolkittest::PixelCanvas canvas(rcPopup.Width(), rcPopup.Height(), RGB(0, 0, 0));
    popup->DrawCommandBar(canvas.DC(), CRect(0, 0, rcPopup.Width(), rcPopup.Height()));
    const COLORREF face = site.GetPaintManager()->GetRibbonPaintManager()->GetRibbonFace();
    EXPECT_EQ(canvas.At(1, 1), face);
    EXPECT_EQ(canvas.At(rcPopup.Width() - 2, rcPopup.Height() - 2), face);
    const CRect rcCaption = popup->GetTab()->GetGroups()->GetAt(0)->GetCaptionRect();
    EXPECT_GT(canvas.Pixels().CountColor(rcCaption, face), 0);
    EXPECT_LT(canvas.Pixels().CountColor(rcCaption, face), rcCaption.Width() * rcCaption.Height());
    testsupport::SavePixels(canvas.Pixels(), "ribbon_tab_popup");
    // Its keyboard tips name the copies, every one in view.
    site.GetOptions()->bShowKeyboardTips = TRUE;
    site.ShowKeyboardTips(popup, 1);
    int named = 0;
    for (CKitCommandBarKeyboardTip* tip : site.GetKeyboardTips()) {
        auto* control = dynamic_cast<CKitControl*>(tip->GetOwner());
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetParent(), popup);
        if (control->GetId() >= 8000 && control->GetId() < 8000 + kGroups) {
            EXPECT_TRUE(tip->IsTipVisible());
            ++named;
        }
    }
    EXPECT_EQ(named, kGroups);
    site.HideKeyboardTips();
    ribbon->SetTrackingMode(trackingOff, TRUE, FALSE);
    testsupport::PumpMessages();
    EXPECT_FALSE(tabs->IsPopupOpen());
    // Not minimized: no popup.
    ribbon->SetRibbonMinimized(FALSE);
    EXPECT_FALSE(tabs->SetPopupOpen(TRUE));
}

}  // namespace
