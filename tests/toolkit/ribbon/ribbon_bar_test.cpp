// The ribbon in a real frame: its height from the paint manager's metrics
// and the minimum frame size, selecting tabs through the site's -552 / -551
// (and the veto), minimizing by double-clicking the selected tab, groups
// reducing one run at a time as the frame narrows, a one-control group that
// never collapses, a collapsed group's popup holding an unreduced copy, a
// collapsed group's caption measured without its option button's corner, and
// how it looks in a small skin (pixel probes and screenshots), a new
// system button replacing the old one at the front of the controls, copies
// and stores of the system button and quick access bar, access keys the
// site's options turn off, the bars a fixed
// ribbon lists for storing, reset, customize selection of groups and tabs,
// group controls' tips against the groups row, a group popup's layout
// with its redraws held, and the tabs' look kept over a system colour change.
#include <windows.h>

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/app/FrameWnd.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/ui/DC.h"
#include "platform/ui/MessageMap.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/pixel_canvas.h"
#include "tests/toolkit/ribbon/ribbon_frame_fixture.h"
#include "tests/toolkit/skin_module.h"
#include "tests/toolkit/solid_icon.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlButton.h"
#include "toolkit/commandbars/KitControlCombo.h"
#include "toolkit/commandbars/KitControlFields.h"
#include "toolkit/commandbars/KitControlPopup.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/KitStateExchange.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/controls/KitToolTipContext.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/PropExchange.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonControlTab.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/KitRibbonGroupPopup.h"
#include "toolkit/ribbon/KitRibbonQuickAccess.h"
#include "toolkit/ribbon/KitRibbonSystemButton.h"
#include "toolkit/ribbon/KitRibbonTab.h"
#include "toolkit/ribbon/RibbonLayoutMath.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"

// A button that notes the redraw lock of its bar each time it is measured.
class RedrawLockProbe : public CKitControlButton {
    DECLARE_DYNCREATE(RedrawLockProbe)
public:
    CSize GetSize(CDC* pDC) override
    {
        if (m_pParent != nullptr)
            locks.push_back(m_pParent->m_nLockRedraw);
        return CKitControlButton::GetSize(pDC);
    }
    static std::vector<int> locks;
};
IMPLEMENT_KIT_CONTROL(RedrawLockProbe, CKitControlButton)
std::vector<int> RedrawLockProbe::locks;

namespace {

// Skin colours: every part a face of its own, so a probe names its part.
const COLORREF kRibbonFace = RGB(200, 215, 235);
const COLORREF kGroups = RGB(220, 230, 245);
const COLORREF kGroupClient = RGB(235, 240, 250);
const COLORREF kGroupClientHot = RGB(250, 245, 220);
const COLORREF kGroupCaption = RGB(180, 200, 230);
const COLORREF kTabSelected = RGB(245, 248, 252);
const COLORREF kTabHot = RGB(255, 230, 160);
const COLORREF kGroupButton = RGB(210, 225, 240);
const COLORREF kCaptionBand = RGB(120, 150, 200);
const COLORREF kFrame = RGB(90, 110, 150);

std::string RibbonSkinIni()
{
    return "[Ribbon]\r\nRibbonFace = 200 215 235\r\nGroupCaptionText = 30 40 90\r\n"
           "TabNormalText = 20 30 60\r\nTabSelectedText = 10 10 10\r\nGroupSpacing = 2\r\n";
}

void LoadRibbonSkin(toolkittest::SkinModule& skin)
{
    skin.SetIni(RibbonSkinIni());
    const COLORREF magenta = RGB(255, 0, 255);
    skin.AddStates(L"RIBBONGROUPS", 20, 20, {kGroups}, kFrame);
    skin.AddStates(L"RIBBONGROUPCLIENT", 12, 12, {kGroupClient, kGroupClientHot}, kFrame);
    skin.AddStates(L"RIBBONGROUPCAPTION", 12, 12, {kGroupCaption, kGroupCaption}, kFrame);
    skin.AddStates(L"RIBBONGROUPBUTTON", 12, 12, {kGroupButton, kTabHot, kTabSelected}, kFrame);
    skin.AddStates(L"RIBBONTAB", 12, 12, {magenta, kTabHot, kTabHot, kTabSelected, kTabSelected, kTabSelected},
        kFrame);
    skin.AddStates(L"FRAMETOPCENTER", 12, 12, {kCaptionBand, kCaptionBand}, kCaptionBand);
    ASSERT_TRUE(skin.Load());
}

// The frame the ribbon docks in: it records the control notifications the
// ribbon's tab control sends and can veto a tab change.
class RibbonFrame : public CFrameWnd {
public:
    std::vector<int> codes;
    BOOL vetoChange = FALSE;
    int minimizedMessages = 0;

protected:
    afx_msg LRESULT OnControlNotify(WPARAM /*wParam*/, LPARAM lParam)
    {
        const auto* nm = reinterpret_cast<const NMKITCONTROL*>(lParam);
        const int code = static_cast<int>(nm->hdr.code);
        codes.push_back(code);
        return code == KIT_RIBBON_TCN_SELCHANGING && vetoChange ? 1 : 0;
    }
    afx_msg LRESULT OnRibbonMinimized(WPARAM, LPARAM)
    {
        ++minimizedMessages;
        return 0;
    }
    afx_msg LRESULT OnBarReset(WPARAM, LPARAM lParam)
    {
        resets.push_back(lParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()

public:
    std::vector<LPARAM> resets;
};

BEGIN_MESSAGE_MAP(RibbonFrame, CFrameWnd)
    ON_MESSAGE(WM_CMDBAR_CONTROLNOTIFY, OnControlNotify)
    ON_MESSAGE(WM_CMDBAR_RIBBONMINIMIZED, OnRibbonMinimized)
    ON_MESSAGE(WM_CMDBAR_BARRESET, OnBarReset)
END_MESSAGE_MAP()

const int kLargeIds[] = {5001, 5002, 5003, 5004, 5005, 5006, 5101, 5102, 5103, 5104, 5105, 5106, 5201, 5202, 5203};

class RibbonTest : public ribbontest::RibbonFrameFixture<RibbonFrame> {
protected:
    void SetUp() override
    {
        LoadRibbonSkin(skin);
        MakeFrame(std::vector<int>(std::begin(kLargeIds), std::end(kLargeIds)), CRect(20, 20, 820, 420), 5);
    }

    // Two tabs: "Home" with groups of 6, 6 and 3 large buttons, "View" with
    // one group of one button.
    void BuildTwoTabs()
    {
        CKitRibbonTab* home = ribbon->AddTab(L"&Home", 1);
        const wchar_t* captions[] = {L"Clipboard", L"Windows", L"Scenes"};
        const int counts[] = {6, 6, 3};
        for (int g = 0; g < 3; ++g) {
            CKitRibbonGroup* group = home->GetGroups()->Add(captions[g], 100 + g);
            for (int i = 0; i < counts[g]; ++i) {
                const int id = 5001 + 100 * g + i;
                CKitControl* button = group->Add(ControlTypeButton, id);
                button->SetCaption((L"Cmd " + std::to_wstring(id)).c_str());
            }
        }
        CKitRibbonTab* view = ribbon->AddTab(L"&View", 2);
        CKitRibbonGroup* one = view->GetGroups()->Add(L"Zoom", 200);
        one->Add(ControlTypeButton, 5301)->SetCaption(L"Zoom");
    }
    void Show()
    {
        ASSERT_TRUE(ribbon->CreateToolBarWindow(frame, FALSE));
        frame->RecalcLayout();
    }
    void SetFrameSize(int cx, int cy)
    {
        frame->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        frame->RecalcLayout();
    }
    int RibbonHeight() const
    {
        CRect rc;
        ribbon->GetWindowRect(&rc);
        return rc.Height();
    }
    CKitRibbonPaintManager* Metrics() const { return site.GetPaintManager()->GetRibbonPaintManager(); }
    CKitRibbonGroup* Group(int tab, int group) const { return ribbon->GetTab(tab)->GetGroups()->GetAt(group); }
    // The styles of a group's controls, e.g. "444333", or "[collapsed]".
    std::string Styles(CKitRibbonGroup* group) const
    {
        if (group->IsReduced())
            return "[collapsed]";
        std::string s;
        for (int i = 0; i < group->GetCount(); ++i)
            s += char('0' + group->GetAt(i)->GetStyle());
        return s;
    }
    std::vector<std::string> HomeStyles() const
    {
        return {Styles(Group(0, 0)), Styles(Group(0, 1)), Styles(Group(0, 2))};
    }
    void SendClick(CPoint pt, bool dbl)
    {
        const LPARAM lp = MAKELPARAM(pt.x, pt.y);
        ribbon->SendMessage(dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, lp);
        ribbon->SendMessage(WM_LBUTTONUP, 0, lp);
    }

    toolkittest::SkinModule skin;
};

TEST_F(RibbonTest, HiddenBelowTheMinimumFrameSizeElseTheBandsOfTheMetrics)
{
    BuildTwoTabs();
    Show();
    CKitRibbonPaintManager* m = Metrics();
    ASSERT_NE(m, nullptr);
    // The metrics themselves: a tab row of 23 (or row + 2), a caption band
    // of at least 18, a group of three rows plus the caption band + 10.
    EXPECT_EQ(m->GetTabRowHeight(), ribbonlayout::TabRowHeight(m->GetRibbonRowHeight()));
    EXPECT_GE(m->GetCaptionHeight(), 18);
    EXPECT_EQ(ribbon->GetGroupHeight(), 3 * m->GetRibbonRowHeight() + m->GetGroupCaptionHeight() + 10);
    const int quickAccess = ribbon->GetButtonSize().cy + 4;
    const int caption = std::max(m->GetCaptionHeight(), std::max(quickAccess, m->GetTabRowHeight() - 2));
    const int shown = caption + m->GetTabRowHeight() + ribbon->GetGroupHeight();

    // (frame client width, height) -> ribbon height.
    struct Case {
        int cx, cy;
        bool shown;
    } cases[] = {{249, 400, false}, {250, 400, true}, {800, 249, false}, {800, 250, true}, {800, 400, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << "x" << c.cy);
        SetFrameSize(c.cx, c.cy);
        EXPECT_EQ(RibbonHeight(), c.shown ? shown : 0);
        EXPECT_EQ(ribbon->IsRibbonBarVisible(), c.shown);
    }
    // The owner's refresh refreshes the ribbon paint manager too.
    const int captionBand = m->GetGroupCaptionHeight();
    m->m_nGroupCaptionHeight = 99;
    site.GetPaintManager()->RefreshMetrics();
    EXPECT_EQ(m->GetGroupCaptionHeight(), captionBand);
    SetFrameSize(800, 400);
    // The bands lie one below the other.
    EXPECT_EQ(ribbon->GetTabRowRect().top, caption);
    EXPECT_EQ(ribbon->GetGroupsRect(), CRect(0, caption + m->GetTabRowHeight(), 800, shown));
}

TEST_F(RibbonTest, SelectingATabAsksTheSiteFirstAndAVetoKeepsEverything)
{
    BuildTwoTabs();
    Show();
    CKitControl* homeButton = Group(0, 0)->GetAt(0);
    CKitControl* viewButton = Group(1, 0)->GetAt(0);
    ASSERT_EQ(ribbon->GetSelectedTab(), ribbon->GetTab(0));
    EXPECT_EQ(viewButton->GetHideFlags() & KIT_RIBBON_HIDE_OTHERTAB, KIT_RIBBON_HIDE_OTHERTAB);

    frame->vetoChange = TRUE;
    ribbon->SelectTab(1);
    EXPECT_EQ(frame->codes, (std::vector<int>{-552}));
    EXPECT_EQ(ribbon->GetSelectedTab(), ribbon->GetTab(0));
    EXPECT_EQ(viewButton->GetHideFlags() & KIT_RIBBON_HIDE_OTHERTAB, KIT_RIBBON_HIDE_OTHERTAB);
    EXPECT_EQ(homeButton->GetHideFlags() & KIT_RIBBON_HIDE_OTHERTAB, 0u);

    frame->codes.clear();
    frame->vetoChange = FALSE;
    ribbon->SelectTab(1);
    EXPECT_EQ(frame->codes, (std::vector<int>{-552, -551, ControlNotifyExecute}));
    EXPECT_EQ(ribbon->GetSelectedTab(), ribbon->GetTab(1));
    EXPECT_EQ(viewButton->GetHideFlags() & KIT_RIBBON_HIDE_OTHERTAB, 0u);
    EXPECT_EQ(homeButton->GetHideFlags() & KIT_RIBBON_HIDE_OTHERTAB, KIT_RIBBON_HIDE_OTHERTAB);
    EXPECT_TRUE(viewButton->GetRect().IntersectRect(viewButton->GetRect(), ribbon->GetGroupsRect()));

    // The selected tab again: no notification.
    frame->codes.clear();
    ribbon->SelectTab(1);
    EXPECT_TRUE(frame->codes.empty());
}

TEST_F(RibbonTest, HidingTheSelectedTabSelectsTheFirstSelectableOne)
{
    BuildTwoTabs();
    ribbon->AddTab(L"&Wall", 3);
    Show();
    ribbon->SelectTab(2);
    ribbon->GetTab(0)->SetVisible(FALSE);  // not the selected one: nothing moves
    EXPECT_EQ(ribbon->GetSelectedTab(), ribbon->GetTab(2));
    ribbon->GetTab(2)->SetVisible(FALSE);
    EXPECT_EQ(ribbon->GetSelectedTab(), ribbon->GetTab(1));
}

TEST_F(RibbonTest, DoubleClickOnTheSelectedTabMinimizesAndRestores)
{
    BuildTwoTabs();
    Show();
    const int full = RibbonHeight();
    const CRect home = ribbon->GetTab(0)->GetRect();
    const CRect view = ribbon->GetTab(1)->GetRect();
    ASSERT_FALSE(home.IsRectEmpty());

    // On an unselected tab a double click only selects it.
    SendClick(view.CenterPoint(), false);
    SendClick(view.CenterPoint(), true);
    EXPECT_EQ(ribbon->GetSelectedTab(), ribbon->GetTab(1));
    EXPECT_FALSE(ribbon->IsRibbonMinimized());
    EXPECT_EQ(RibbonHeight(), full);

    // On the selected tab it minimizes: the groups row goes, 2 px remain.
    SendClick(view.CenterPoint(), false);
    SendClick(view.CenterPoint(), true);
    EXPECT_TRUE(ribbon->IsRibbonMinimized());
    EXPECT_EQ(frame->minimizedMessages, 1);
    EXPECT_EQ(RibbonHeight(), full - ribbon->GetGroupHeight() + 2);
    EXPECT_EQ(Group(1, 0)->GetAt(0)->GetHideFlags() & KIT_RIBBON_HIDE_OTHERTAB, KIT_RIBBON_HIDE_OTHERTAB);

    // And again restores.
    SendClick(view.CenterPoint(), false);
    SendClick(view.CenterPoint(), true);
    EXPECT_FALSE(ribbon->IsRibbonMinimized());
    EXPECT_EQ(frame->minimizedMessages, 2);
    EXPECT_EQ(RibbonHeight(), full);
}

TEST_F(RibbonTest, AltEntersTheTabRowAndAnAccessKeySelectsItsTab)
{
    BuildTwoTabs();
    Show();
    frame->SetActiveWindow();
    EXPECT_FALSE(ribbon->PreviewAccelerator('X'));  // no tab answers to X
    EXPECT_FALSE(ribbon->IsTrackingMode());

    ASSERT_TRUE(ribbon->PreviewAccelerator(VK_MENU));
    EXPECT_TRUE(ribbon->IsTrackingMode());
    EXPECT_EQ(ribbon->GetHotIndex(), ribbon->GetControlTab()->GetIndex());
    EXPECT_TRUE(ribbon->GetControlTab()->IsFocused());
    ribbon->SetTrackingMode(trackingOff, TRUE, FALSE);

    frame->codes.clear();
    ASSERT_TRUE(ribbon->PreviewAccelerator('V'));  // "&View"
    EXPECT_EQ(ribbon->GetSelectedTab(), ribbon->GetTab(1));
    EXPECT_EQ(frame->codes, (std::vector<int>{-552, -551, ControlNotifyExecute}));
    EXPECT_TRUE(ribbon->IsTrackingMode());
    EXPECT_TRUE(ribbon->GetControlTab()->IsFocused());
    // Right on the focused tab row moves to the next tab, Left back.
    EXPECT_EQ(ribbon->GetControlTab()->HandleKeyDown(VK_LEFT, 0), 1);
    EXPECT_EQ(ribbon->GetSelectedTab(), ribbon->GetTab(0));
    EXPECT_EQ(ribbon->GetControlTab()->HandleKeyDown(VK_LEFT, 0), 0);  // none before the first
    EXPECT_EQ(ribbon->GetControlTab()->HandleKeyDown(VK_RIGHT, 0), 1);
    EXPECT_EQ(ribbon->GetSelectedTab(), ribbon->GetTab(1));
    ribbon->SetTrackingMode(trackingOff, TRUE, FALSE);
}

// The tabs' access keys are underlined while the site shows keyboard cues,
// unless the site's options turn access keys off: then the tab row looks as
// with the cues hidden.
TEST_F(RibbonTest, AccessKeysAreUnderlinedUnlessTheSiteTurnsThemOff)
{
    BuildTwoTabs();
    Show();
    const CRect tab = ribbon->GetTab(1)->GetRect();  // "&View"
    auto tabPixels = [&] {
        // As the site redraws its bars when an option changes.
        site.RedrawVisibleBars();
        ribbon->UpdateWindow();
        const testsupport::WindowPixels px = testsupport::CaptureClient(ribbon->GetSafeHwnd());
        std::vector<uint32_t> v;
        for (int y = tab.top; y < tab.bottom; ++y)
            for (int x = tab.left; x < tab.right; ++x)
                v.push_back(px.At(x, y));
        return v;
    };
    ASSERT_TRUE(site.IsKeyboardCuesVisible());
    EXPECT_TRUE(ribbon->AreKeyboardCuesShown());
    const std::vector<uint32_t> underlined = tabPixels();

    site.GetOptions()->keyboardCuesUse = 2;
    EXPECT_FALSE(ribbon->AreKeyboardCuesShown());
    const std::vector<uint32_t> switchedOff = tabPixels();

    site.GetOptions()->keyboardCuesUse = 0;
    site.SetHideKeyboardCuesMode(TRUE);
    site.ShowKeyboardCues(FALSE);
    EXPECT_FALSE(ribbon->AreKeyboardCuesShown());
    const std::vector<uint32_t> hidden = tabPixels();
    site.SetHideKeyboardCuesMode(FALSE);

    EXPECT_NE(underlined, hidden);
    EXPECT_EQ(switchedOff, hidden);
}

TEST_F(RibbonTest, TheTabRowIsAPageTabListWhoseChildrenAreTheTabs)
{
    BuildTwoTabs();
    Show();
    CKitRibbonControlTab* tabs = ribbon->GetControlTab();
    long count = 0;
    ASSERT_EQ(tabs->GetAccessibleChildCount(&count), S_OK);
    EXPECT_EQ(count, 2);
    VARIANT self, view;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    view.vt = VT_I4;
    view.lVal = 2;
    VARIANT role;
    tabs->GetAccessibleRole(self, &role);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_PAGETABLIST);
    tabs->GetAccessibleRole(view, &role);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_PAGETAB);
    BSTR name = nullptr;
    ASSERT_EQ(tabs->GetAccessibleName(view, &name), S_OK);
    EXPECT_STREQ(name, L"View");
    ::SysFreeString(name);
    VARIANT state;
    tabs->GetAccessibleState(view, &state);
    EXPECT_EQ(state.lVal & STATE_SYSTEM_SELECTED, 0);
    // Where the tab is, and what is under its centre.
    long x = 0, y = 0, cx = 0, cy = 0;
    tabs->AccessibleLocation(&x, &y, &cx, &cy, view);
    CRect rc = ribbon->GetTab(1)->GetRect();
    ribbon->ClientToScreen(&rc);
    EXPECT_EQ(CRect(x, y, x + cx, y + cy), rc);
    VARIANT hit;
    ASSERT_EQ(tabs->AccessibleHitTest(rc.CenterPoint().x, rc.CenterPoint().y, &hit), S_OK);
    EXPECT_EQ(hit.lVal, 2);
    // Selecting the child selects the tab, through the site.
    frame->codes.clear();
    EXPECT_EQ(tabs->AccessibleSelect(SELFLAG_TAKESELECTION, view), S_OK);
    EXPECT_EQ(ribbon->GetSelectedTab(), ribbon->GetTab(1));
    EXPECT_EQ(frame->codes.front(), -552);
    tabs->GetAccessibleState(view, &state);
    EXPECT_NE(state.lVal & STATE_SYSTEM_SELECTED, 0);
    VARIANT bad;
    bad.vt = VT_I4;
    bad.lVal = 3;
    EXPECT_EQ(tabs->GetAccessibleRole(bad, &role), E_INVALIDARG);
}

TEST_F(RibbonTest, NarrowingByOnePixelChangesOneRunOfTheRightmostGroup)
{
    BuildTwoTabs();
    Show();
    ASSERT_EQ(HomeStyles(), (std::vector<std::string>{"444444", "444444", "444"}));
    // Find the narrowest frame at which nothing is reduced yet.
    int width = 800;
    std::vector<std::string> before = HomeStyles();
    for (; width > 300; --width) {
        SetFrameSize(width - 1, 400);
        if (HomeStyles() != before)
            break;
    }
    ASSERT_GT(width, 300);
    // One pixel less: the last run of three large buttons of the rightmost
    // group turned medium, and nothing else changed.
    EXPECT_EQ(HomeStyles(), (std::vector<std::string>{"444444", "444444", "333"}));
    // The medium buttons stand in one column.
    CKitRibbonGroup* scenes = Group(0, 2);
    EXPECT_EQ(scenes->GetAt(0)->GetRect().left, scenes->GetAt(2)->GetRect().left);
    EXPECT_LT(scenes->GetAt(0)->GetRect().bottom, scenes->GetAt(2)->GetRect().top);
}

TEST_F(RibbonTest, AOneControlGroupNeverCollapsesAndACollapsedGroupPopsUpWhole)
{
    BuildTwoTabs();
    // A one-control group on the home tab, last (so it would go first).
    CKitRibbonGroup* single = ribbon->GetTab(0)->GetGroups()->Add(L"Single", 103);
    single->Add(ControlTypeButton, 5203)->SetCaption(L"Only");
    ribbon->SetMinimumVisibleWidth(100);
    Show();
    SetFrameSize(160, 400);
    EXPECT_FALSE(single->IsReduced());
    EXPECT_EQ(single->GetAt(0)->GetHideFlags() & KIT_RIBBON_HIDE_REDUCED, 0u);
    // The rightmost groups that can collapse did: "Scenes", then "Windows".
    EXPECT_TRUE(Group(0, 2)->IsReduced());
    CKitRibbonGroup* windows = Group(0, 1);
    ASSERT_TRUE(windows->IsReduced());
    for (int i = 0; i < windows->GetCount(); ++i)
        EXPECT_EQ(windows->GetAt(i)->GetHideFlags() & KIT_RIBBON_HIDE_REDUCED, KIT_RIBBON_HIDE_REDUCED);
    CKitRibbonGroupControlPopup* button = windows->GetControlGroupPopup();
    ASSERT_TRUE(button->IsVisible());
    EXPECT_EQ(button->GetRect(), windows->GetRect());

    // Its button opens a popup with a copy of the group, unreduced.
    ribbon->SetTrackingMode(trackingOn, FALSE, FALSE);
    ASSERT_TRUE(ribbon->SetPopupedIndex(button->GetIndex()));
    auto* popup = dynamic_cast<CKitRibbonGroupPopupToolBar*>(button->GetCommandBar());
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(popup->IsWindowVisible());
    CKitRibbonGroup* copy = popup->GetGroup();
    EXPECT_NE(copy, windows);
    EXPECT_FALSE(copy->IsReduced());
    ASSERT_EQ(copy->GetCount(), windows->GetCount());
    CRect client;
    popup->GetClientRect(&client);
    for (int i = 0; i < copy->GetCount(); ++i) {
        SCOPED_TRACE(i);
        CKitControl* control = copy->GetAt(i);
        EXPECT_EQ(control->GetId(), windows->GetAt(i)->GetId());
        EXPECT_EQ(control->GetParent(), popup);
        EXPECT_TRUE(control->IsVisible());
        EXPECT_EQ(control->GetStyle(), ButtonStyleIconAndCaptionBelow);
        CRect inside;
        EXPECT_EQ(inside.IntersectRect(control->GetRect(), client), TRUE);
        EXPECT_EQ(inside, control->GetRect());
    }
    testsupport::PumpMessages();
    testsupport::SaveScreenshot(popup->GetSafeHwnd(), "ribbon_group_popup");
    // The source group stays collapsed.
    EXPECT_TRUE(windows->IsReduced());
    ribbon->SetTrackingMode(trackingOff, TRUE, FALSE);
    testsupport::PumpMessages();
    EXPECT_FALSE(popup->GetSafeHwnd() != nullptr && popup->IsWindowVisible());
}

// The popup of a collapsed group lays its copy out with its redraws held:
// it is drawn once the whole copy has its places.
TEST_F(RibbonTest, AGroupPopupHoldsItsRedrawsWhileItLaysTheCopyOut)
{
    BuildTwoTabs();
    CKitRibbonGroup* clipboard = Group(0, 0);
    RedrawLockProbe probe;
    probe.SetCaption(L"Probe");
    clipboard->InsertControl(&probe, 0);
    Show();
    auto* popup = new CKitRibbonGroupPopupToolBar(clipboard, ribbon);
    ASSERT_TRUE(dynamic_cast<RedrawLockProbe*>(popup->GetGroup()->GetAt(0)) != nullptr);
    RedrawLockProbe::locks.clear();
    const CSize size = popup->CalcDynamicSize(0, 0);
    EXPECT_GT(size.cx, 0);
    ASSERT_FALSE(RedrawLockProbe::locks.empty());
    for (int lock : RedrawLockProbe::locks)
        EXPECT_GT(lock, 0);
    EXPECT_EQ(popup->m_nLockRedraw, 0);
    popup->InternalRelease();
}

TEST_F(RibbonTest, AGroupWhoseControlsKeepTheirOwnStyleStillCollapses)
{
    // Every control has a style of its own, which no reduction step may
    // change: the only way left is collapsing (the steps that changed
    // nothing used to be taken again and again, and the group never
    // collapsed).
    CKitRibbonTab* home = ribbon->AddTab(L"&Home", 1);
    for (int g = 0; g < 2; ++g) {
        CKitRibbonGroup* group = home->GetGroups()->Add(g == 0 ? L"Clipboard" : L"Editing", 100 + g);
        for (int i = 0; i < 3; ++i)
            group->Add(ControlTypeButton, 5001 + 10 * g + i, L"Command")->SetStyle(ButtonStyleIconAndCaptionBelow);
    }
    ribbon->SetMinimumVisibleWidth(40);
    Show();
    CKitRibbonGroup* editing = Group(0, 1);
    for (int width = 400; width >= 60 && !editing->IsReduced(); width -= 20)
        SetFrameSize(width, 400);
    ASSERT_TRUE(editing->IsReduced());
    for (int i = 0; i < editing->GetCount(); ++i)
        EXPECT_EQ(editing->GetAt(i)->GetStyle(), ButtonStyleIconAndCaptionBelow);
    EXPECT_TRUE(editing->GetControlGroupPopup()->IsVisible());
}

// A group's caption keeps a corner for its option button only while the
// button shows: not while the group is collapsed into its popup button. A
// group whose caption is wider than its controls comes back from being
// collapsed as wide as it was before, in the one layout pass that brings it
// back.
TEST_F(RibbonTest, TheOptionButtonsCornerCountsOnlyWhileItShows)
{
    CKitRibbonTab* home = ribbon->AddTab(L"&Home", 1);
    CKitRibbonGroup* group = home->GetGroups()->Add(L"Windows of every wall and every screen", 100);
    group->ShowOptionButton(TRUE);
    group->Add(ControlTypeButton, 5001, L"Open");
    group->Add(ControlTypeButton, 5002, L"Close");
    ribbon->SetMinimumVisibleWidth(40);
    Show();
    ASSERT_FALSE(group->IsReduced());
    const int wide = group->GetRect().Width();
    for (int width = 400; width >= 60 && !group->IsReduced(); width -= 20)
        SetFrameSize(width, 400);
    ASSERT_TRUE(group->IsReduced());
    CClientDC dc(ribbon);
    const int text = [&] {
        CKitFontDC font(&dc, Metrics()->GetGroupCaptionFont());
        return int(dc.GetTextExtent(L"Windows of every wall and every screen").cx);
    }();
    EXPECT_EQ(group->GetCaptionWidth(&dc), text);
    CRect rc;
    ribbon->GetClientRect(&rc);
    ribbon->LayoutRibbon(800, rc.Height());
    ASSERT_FALSE(group->IsReduced());
    EXPECT_EQ(group->GetCaptionWidth(&dc), text + Metrics()->GetGroupCaptionHeight());
    EXPECT_EQ(group->GetRect().Width(), wide) << "one pass";
    SetFrameSize(800, 400);
    EXPECT_EQ(group->GetRect().Width(), wide);
}

// A copy of a collapsed group's button on the quick access bar stands for
// the group by its id: it opens the group while the group lives, stands for
// none once the group's tab is deleted (drawn, opened and copied again
// without touching the gone group), and for a new group of the same id.
TEST_F(RibbonTest, AQuickAccessCopyOfAGroupButtonOutlivesItsGroup)
{
    BuildTwoTabs();
    ribbon->SetMinimumVisibleWidth(100);
    Show();
    SetFrameSize(160, 400);
    CKitRibbonGroup* windows = nullptr;
    for (int g = 0; g < 3 && windows == nullptr; ++g)
        if (Group(0, g)->IsReduced())
            windows = Group(0, g);
    ASSERT_NE(windows, nullptr);
    const int id = windows->GetId();
    CKitRibbonGroupControlPopup* button = windows->GetControlGroupPopup();
    // Opened once, so the button carries a group popup when it is copied.
    ribbon->SetTrackingMode(trackingOn, FALSE, FALSE);
    ASSERT_TRUE(ribbon->SetPopupedIndex(button->GetIndex()));
    ribbon->SetTrackingMode(trackingOff, TRUE, FALSE);
    testsupport::PumpMessages();
    ASSERT_NE(dynamic_cast<CKitRibbonGroupPopupToolBar*>(button->GetCommandBar()), nullptr);

    auto* quick = dynamic_cast<CKitRibbonGroupControlPopup*>(ribbon->GetQuickAccessControls()->AddClone(button, -1, TRUE));
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick->GetGroup(), windows);
    EXPECT_EQ(dynamic_cast<CKitRibbonGroupPopupToolBar*>(quick->GetCommandBar()), nullptr)
        << "a copy keeps none of the source's group popup";
    SetFrameSize(800, 400);
    // A tool-bar button in the quick access row, not the group's tall one.
    ASSERT_TRUE(quick->IsVisible());
    EXPECT_LE(quick->GetRect().Height(), ribbon->GetQuickAccessHeight());
    {
        CRect rc;
        ribbon->GetClientRect(&rc);
        toolkittest::PixelCanvas canvas(rc.Width(), rc.Height());
        ribbon->DrawCommandBar(canvas.DC(), rc);
        const CRect at = quick->GetRect();
        int groupButton = 0;
        for (int y = at.top; y < at.bottom; ++y)
            for (int x = at.left; x < at.right; ++x)
                groupButton += canvas.At(x, y) == kGroupButton;
        EXPECT_EQ(groupButton, 0) << "the collapsed group's own picture";
    }
    ribbon->SetTrackingMode(trackingOn, FALSE, FALSE);
    ASSERT_TRUE(ribbon->SetPopupedIndex(quick->GetIndex()));
    auto* popup = dynamic_cast<CKitRibbonGroupPopupToolBar*>(quick->GetCommandBar());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetSourceGroup(), windows);
    EXPECT_EQ(popup->GetGroup()->GetCount(), windows->GetCount());
    ribbon->SetTrackingMode(trackingOff, TRUE, FALSE);
    testsupport::PumpMessages();

    // The home tab goes, and its groups with it.
    ASSERT_TRUE(ribbon->GetControlTab()->DeleteItem(0));
    testsupport::PumpMessages();
    ASSERT_EQ(ribbon->GetQuickAccessControls()->IndexOf(quick), 0);
    EXPECT_EQ(quick->GetGroup(), nullptr);
    EXPECT_TRUE(quick->IsVisible());
    ribbon->Relayout();
    ribbon->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    testsupport::PumpMessages();
    // Copied again (as into the more popup) while it still carries the
    // popup it showed last: that popup is not cloned.
    CKitControl* again = quick->Clone(TRUE);
    EXPECT_EQ(static_cast<CKitRibbonGroupControlPopup*>(again)->GetGroup(), nullptr);
    EXPECT_EQ(dynamic_cast<CKitRibbonGroupPopupToolBar*>(again->GetCommandBar()), nullptr);
    again->InternalRelease();
    ribbon->SetTrackingMode(trackingOn, FALSE, FALSE);
    EXPECT_FALSE(ribbon->SetPopupedIndex(quick->GetIndex())) << "nothing to open";
    ribbon->SetTrackingMode(trackingOff, TRUE, FALSE);
    EXPECT_EQ(dynamic_cast<CKitRibbonGroupPopupToolBar*>(quick->GetCommandBar()), nullptr)
        << "the popup that held the gone group went with it";

    // A new group of the same id is the one it stands for.
    CKitRibbonGroup* reborn = ribbon->AddTab(L"&Again", 3)->GetGroups()->Add(L"Again", id);
    reborn->Add(ControlTypeButton, 5101)->SetCaption(L"Cmd 5101");
    EXPECT_EQ(quick->GetGroup(), reborn);
}

TEST_F(RibbonTest, StackedEditsAndComboBoxesShareTheWidestLabel)
{
    BuildTwoTabs();
    CKitRibbonGroup* fields = ribbon->GetTab(0)->GetGroups()->Add(L"Fields", 104);
    auto* first = dynamic_cast<CKitControlEdit*>(fields->Add(ControlTypeEdit, 5401, L"Name"));
    auto* second = dynamic_cast<CKitControlEdit*>(fields->Add(ControlTypeEdit, 5402, L"Address"));
    auto* combo = dynamic_cast<CKitControlComboBox*>(fields->Add(ControlTypeComboBox, 5403, L"Postal district"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(combo, nullptr);
    for (CKitControlEdit* field : {first, second}) {
        field->SetWidth(160);
        field->ShowLabel(TRUE);
    }
    combo->SetWidth(160);
    combo->SetStyle(ButtonStyleCaption);  // shows its label
    // Measured alone, the longer caption has the wider label; the combo
    // box's is the widest of the column.
    CClientDC dc(nullptr);
    first->GetSize(&dc);
    second->GetSize(&dc);
    combo->GetSize(&dc);
    const int nameLabel = first->GetLabelWidth();
    const int addressLabel = second->GetLabelWidth();
    const int districtLabel = combo->GetLabelWidth();
    ASSERT_GT(addressLabel, nameLabel);
    ASSERT_GT(districtLabel, addressLabel);
    Show();
    ASSERT_EQ(first->GetRect().left, second->GetRect().left);
    ASSERT_EQ(first->GetRect().right, second->GetRect().right);
    ASSERT_EQ(combo->GetRect().left, second->GetRect().left);
    ASSERT_EQ(combo->GetRect().right, second->GetRect().right);
    EXPECT_EQ(first->GetLabelWidth(), districtLabel);
    EXPECT_EQ(second->GetLabelWidth(), districtLabel);
    EXPECT_EQ(combo->GetLabelWidth(), districtLabel);
}

TEST_F(RibbonTest, TabsGroupsAndTheirControlsRoundTrip)
{
    BuildTwoTabs();
    Group(0, 1)->ShowOptionButton(TRUE);
    ribbon->GetTab(1)->SetContextTab(3, L"Picture Tools");
    ribbon->SelectTab(1);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CKitPropExchangeArchive px(ar);
        ribbon->GetControlTab()->ExchangeProperties(&px);
    }
    file.SeekToBegin();
    CKitRibbonBar* copy = new CKitRibbonBar();
    copy->SetSite(&site);
    copy->AddTab(L"Old", 9);  // replaced by the load
    {
        CArchive ar(&file, CArchive::load);
        CKitPropExchangeArchive px(ar);
        copy->GetControlTab()->ExchangeProperties(&px);
    }
    ASSERT_EQ(copy->GetTabCount(), 2);
    EXPECT_EQ(copy->GetSelectedTab(), copy->GetTab(1));
    EXPECT_EQ(copy->GetTab(1)->GetContextColor(), 3);
    EXPECT_EQ(copy->GetTab(1)->GetContextCaption(), CString(L"Picture Tools"));
    for (int t = 0; t < 2; ++t) {
        CKitRibbonTab* source = ribbon->GetTab(t);
        CKitRibbonTab* loaded = copy->GetTab(t);
        EXPECT_EQ(loaded->GetCaption(), source->GetCaption());
        EXPECT_EQ(loaded->GetId(), source->GetId());
        ASSERT_EQ(loaded->GetGroups()->GetCount(), source->GetGroups()->GetCount());
        for (int g = 0; g < source->GetGroups()->GetCount(); ++g) {
            CKitRibbonGroup* a = source->GetGroups()->GetAt(g);
            CKitRibbonGroup* b = loaded->GetGroups()->GetAt(g);
            SCOPED_TRACE(testing::Message() << t << "/" << g);
            EXPECT_EQ(b->GetCaption(), a->GetCaption());
            EXPECT_EQ(b->GetId(), a->GetId());
            EXPECT_EQ(b->IsOptionButtonShown(), a->IsOptionButtonShown());
            ASSERT_EQ(b->GetCount(), a->GetCount());
            for (int i = 0; i < a->GetCount(); ++i) {
                CKitControl* control = b->GetAt(i);
                EXPECT_EQ(control->GetId(), a->GetAt(i)->GetId());
                EXPECT_EQ(control->GetCaption(), a->GetAt(i)->GetCaption());
                EXPECT_EQ(control->GetRibbonGroup(), b);
                EXPECT_EQ(control->GetParent(), copy);
                // Only the selected tab's controls are shown.
                EXPECT_EQ(control->GetHideFlags() & KIT_RIBBON_HIDE_OTHERTAB, t == 1 ? 0u : KIT_RIBBON_HIDE_OTHERTAB);
            }
        }
    }
    // Each loaded group's controls stand just before its option button.
    CKitRibbonGroup* windows = copy->GetTab(0)->GetGroups()->GetAt(1);
    EXPECT_EQ(windows->GetAt(5)->GetIndex() + 1, windows->GetControlGroupOption()->GetIndex());
    copy->InternalRelease();
}

TEST_F(RibbonTest, ACustomizableRibbonCopiesItsTabsAndKeepsTheCopysTabRow)
{
    BuildTwoTabs();
    ribbon->SetCustomizable(TRUE);
    ribbon->SelectTab(1);
    ribbon->AddSystemButton(7000)->SetCaption(L"&File");
    ribbon->GetQuickAccessControls()->Add(ControlTypeButton, 5901)->SetCaption(L"Save");
    auto* copy = static_cast<CKitRibbonBar*>(ribbon->Clone(TRUE));
    ASSERT_TRUE(copy->IsRibbonBar());
    ASSERT_EQ(copy->GetTabCount(), 2);
    EXPECT_EQ(copy->GetSelectedTab(), copy->GetTab(1));
    EXPECT_EQ(copy->GetControls()->FindById(KIT_ID_RIBBONCONTROLTAB), copy->GetControlTab());
    CKitRibbonGroup* clipboard = copy->GetTab(0)->GetGroups()->GetAt(0);
    ASSERT_EQ(clipboard->GetCount(), 6);
    EXPECT_EQ(clipboard->GetAt(0)->GetParent(), copy);
    EXPECT_EQ(clipboard->GetAt(0)->GetRibbonGroup(), clipboard);
    EXPECT_EQ(clipboard->GetAt(0)->GetHideFlags() & KIT_RIBBON_HIDE_OTHERTAB, KIT_RIBBON_HIDE_OTHERTAB);
    // A copy of the system button, first in the copy's controls.
    CKitControl* button = copy->GetSystemButton();
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button, ribbon->GetSystemButton());
    EXPECT_EQ(button->GetId(), 7000);
    EXPECT_EQ(button->GetCaption(), CString(L"&File"));
    EXPECT_EQ(copy->GetControl(0), button);
    EXPECT_TRUE(button->IsKindOf(RUNTIME_CLASS(CKitRibbonControlSystemButton)));
    // The source is untouched.
    EXPECT_EQ(ribbon->GetTabCount(), 2);
    EXPECT_EQ(Group(0, 0)->GetAt(0)->GetParent(), ribbon);
    EXPECT_EQ(ribbon->GetControl(0), ribbon->GetSystemButton());
    // A ribbon that is not customizable copies its two switches and its
    // quick access bar; what the copy had there goes.
    CKitRibbonBar* plain = new CKitRibbonBar();
    plain->GetQuickAccessControls()->Add(ControlTypeButton, 5902)->SetCaption(L"Old");
    ribbon->SetCustomizable(FALSE);
    ribbon->SetRibbonMinimized(TRUE);
    plain->CopyFrom(ribbon, TRUE);
    EXPECT_TRUE(plain->IsRibbonMinimized());
    EXPECT_EQ(plain->GetTabCount(), 0);
    EXPECT_EQ(plain->GetSystemButton(), nullptr);
    for (CKitRibbonBar* target : {copy, plain}) {
        CKitRibbonQuickAccessControls* quick = target->GetQuickAccessControls();
        ASSERT_EQ(quick->GetCount(), 1);
        EXPECT_NE(quick->GetAt(0), ribbon->GetQuickAccessControls()->GetAt(0));
        EXPECT_EQ(quick->GetAt(0)->GetId(), 5901);
        EXPECT_EQ(quick->GetAt(0)->GetCaption(), CString(L"Save"));
        EXPECT_EQ(quick->GetAt(0)->GetParent(), target);
        EXPECT_EQ(target->GetControls()->FindById(5902), nullptr);
    }
    plain->InternalRelease();
    copy->InternalRelease();
}

// A customizable copy takes the source's free tab-row controls, as a menu
// bar's copy does (a right-aligned one too), and drops the copy's own; the
// fixed ones (tab control, customize and more buttons) stay, once each.
TEST_F(RibbonTest, ACustomizableCopyTakesTheSourcesTabRowControlsAndKeepsItsFixedOnes)
{
    BuildTwoTabs();
    ribbon->SetCustomizable(TRUE);
    CKitControl* help = ribbon->GetControls()->Add(ControlTypeButton, 5500);
    help->SetCaption(L"Help");
    help->SetFlags(help->GetFlags() | 0x01);  // right of the tabs
    CKitRibbonBar* target = new CKitRibbonBar();
    target->SetSite(&site);
    target->GetControls()->Add(ControlTypeButton, 5600)->SetCaption(L"Old");
    target->CopyFrom(ribbon, TRUE);
    auto* clone = static_cast<CKitRibbonBar*>(ribbon->Clone(TRUE));
    auto count = [](CKitRibbonBar* bar, int id) {
        int n = 0;
        for (int i = 0; i < bar->GetControlCount(); ++i)
            n += bar->GetControl(i)->GetId() == id;
        return n;
    };
    for (CKitRibbonBar* copy : {target, clone}) {
        SCOPED_TRACE(copy == target ? "CopyFrom" : "Clone");
        CKitControl* copied = copy->GetControls()->FindById(5500);
        ASSERT_NE(copied, nullptr);
        EXPECT_NE(copied, help);
        EXPECT_EQ(copied->GetParent(), copy);
        EXPECT_EQ(copied->GetCaption(), CString(L"Help"));
        EXPECT_EQ(copied->GetFlags() & 0x01, 0x01u);
        EXPECT_EQ(copied->GetRibbonGroup(), nullptr);
        EXPECT_EQ(copy->GetControls()->FindById(5600), nullptr);
        for (int id : {KIT_ID_RIBBONCONTROLTAB, KIT_ID_RIBBONQUICKACCESSCUSTOMIZE, KIT_ID_RIBBONQUICKACCESSMORE})
            EXPECT_EQ(count(copy, id), 1) << id;
        EXPECT_EQ(copy->GetControls()->FindById(KIT_ID_RIBBONCONTROLTAB), copy->GetControlTab());
        ASSERT_EQ(copy->GetTabCount(), 2);
        CKitRibbonGroup* clipboard = copy->GetTab(0)->GetGroups()->GetAt(0);
        ASSERT_EQ(clipboard->GetCount(), 6);
        EXPECT_EQ(clipboard->GetAt(0)->GetRibbonGroup(), clipboard);
        EXPECT_EQ(count(copy, 5001), 1);
    }
    // Copied once more, nothing doubles.
    target->CopyFrom(ribbon, TRUE);
    EXPECT_EQ(count(target, 5500), 1);
    EXPECT_EQ(count(target, 5001), 1);
    clone->InternalRelease();
    target->InternalRelease();
}

// A ribbon read from a store is copied into the live one as it is: neither
// measured against the tool bar's original controls (which would refuse it
// or ask the operator) nor recursive.
TEST_F(RibbonTest, ALoadedRibbonIsTakenWithoutAskingWhateverItsOriginalControls)
{
    BuildTwoTabs();
    ribbon->SetCustomizable(TRUE);
    ribbon->GetControls()->CreateOriginalControls();
    CKitRibbonBar* loaded = new CKitRibbonBar();
    loaded->SetSite(&site);
    loaded->SetCustomizable(TRUE);
    loaded->AddTab(L"&Stored", 9)->GetGroups()->Add(L"Kept", 900)->Add(ControlTypeButton, 5901, L"Kept");
    loaded->GetControls()->Add(ControlTypeButton, 5700)->SetCaption(L"Then");
    loaded->GetControls()->CreateOriginalControls();
    loaded->GetControls()->Add(ControlTypeButton, 5701)->SetCaption(L"Since");  // customized since
    loaded->m_bShowQuickAccessBelow = TRUE;
    MessageBoxRecorder boxes;
    CKitToolBar* live = ribbon;
    EXPECT_TRUE(live->ApplyLoadedState(loaded, FALSE));
    EXPECT_EQ(boxes.Count(), 0u);
    ASSERT_EQ(ribbon->GetTabCount(), 1);
    EXPECT_EQ(ribbon->GetTab(0)->GetCaption(), CString(L"&Stored"));
    EXPECT_NE(ribbon->GetControls()->FindById(5701), nullptr);
    EXPECT_TRUE(ribbon->m_bShowQuickAccessBelow);
    loaded->InternalRelease();
}

// A customizable ribbon stores whether it has a system button, and its
// class and properties; loading one replaces the ribbon's button, and the
// loaded ribbon belongs to the site the store is read for.
TEST_F(RibbonTest, ACustomizableRibbonStoresItsSystemButtonAndLoadsForTheSite)
{
    ribbon->SetCustomizable(TRUE);
    ribbon->AddSystemButton(7000)->SetCaption(L"&File");
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CKitPropExchangeArchive px(ar);
        ribbon->ExchangeProperties(&px);
    }
    file.SeekToBegin();
    CKitRibbonBar* loaded = new CKitRibbonBar();
    loaded->AddSystemButton(7100)->SetCaption(L"&Old");
    {
        CArchive ar(&file, CArchive::load);
        CKitPropExchangeArchive px(ar);
        CKitPropExchangeParam param;
        param.pSite = &site;
        px.m_pParam = &param;
        loaded->ExchangeProperties(&px);
    }
    EXPECT_EQ(loaded->GetSite(), &site);
    CKitControl* button = loaded->GetSystemButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsKindOf(RUNTIME_CLASS(CKitRibbonControlSystemButton)));
    EXPECT_EQ(button->GetId(), 7000);
    EXPECT_EQ(button->GetCaption(), CString(L"&File"));
    EXPECT_EQ(loaded->GetControl(0), button);
    EXPECT_EQ(loaded->GetControls()->FindById(7100), nullptr);
    loaded->InternalRelease();
}

// Bars reachable from a ribbon's controls are listed for storing, and
// relinked after loading, from every control of a customizable ribbon but
// only from the quick access bar of a fixed one.
TEST_F(RibbonTest, AFixedRibbonListsAndRelinksOnlyItsQuickAccessPopups)
{
    BuildTwoTabs();
    auto* inGroup = dynamic_cast<CKitControlPopup*>(Group(0, 0)->Add(ControlTypePopup, 5500, L"Arrange"));
    auto* onQuick = dynamic_cast<CKitControlPopup*>(ribbon->GetQuickAccessControls()->Add(ControlTypePopup, 5600));
    ASSERT_NE(inGroup, nullptr);
    ASSERT_NE(onQuick, nullptr);
    CKitCommandBar* groupMenu = new CKitPopupBar();
    CKitCommandBar* quickMenu = new CKitPopupBar();
    inGroup->SetCommandBar(groupMenu);
    onQuick->SetCommandBar(quickMenu);
    for (BOOL customizable : {FALSE, TRUE}) {
        SCOPED_TRACE(customizable ? "customizable" : "fixed");
        ribbon->SetCustomizable(customizable);
        CKitCommandBarList list;
        int next = 1;
        ribbon->CollectForSave(&next, &list, nullptr);
        EXPECT_TRUE(list.Contains(ribbon));
        EXPECT_TRUE(list.Contains(quickMenu));
        EXPECT_EQ(list.Contains(groupMenu) != FALSE, customizable != FALSE);
    }

    // Relinking: both popups wait for the bar with id 77 of a store.
    CKitCommandBar* stored = new CKitPopupBar();
    stored->SetBarID(77);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CKitPropExchangeArchive px(ar);
        stored->InternalAddRef();
        onQuick->SetCommandBar(stored);
        onQuick->ExchangeProperties(&px);
    }
    for (CKitControlPopup* popup : {inGroup, onQuick}) {
        popup->SetCommandBar(nullptr);
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        CKitPropExchangeArchive px(ar);
        popup->ExchangeProperties(&px);
        ASSERT_EQ(popup->GetPendingBarId(), 77u);
    }
    ribbon->SetCustomizable(FALSE);
    CKitCommandBarList list;
    list.Add(stored);
    ribbon->NotifyAllControls(&list);
    EXPECT_EQ(onQuick->GetCommandBar(), stored);
    EXPECT_EQ(inGroup->GetCommandBar(), nullptr);
    EXPECT_EQ(inGroup->GetPendingBarId(), 77u);
    ribbon->SetCustomizable(TRUE);
    ribbon->NotifyAllControls(&list);
    EXPECT_EQ(inGroup->GetCommandBar(), stored);
    stored->InternalRelease();
}

// Resetting tells the site first, without asking, and puts the original
// free controls back while the groups keep theirs.
TEST_F(RibbonTest, ResetTellsTheSiteAndBringsBackTheOriginalFreeControls)
{
    ribbon->GetControls()->Add(ControlTypeButton, 6100)->SetCaption(L"Wall");
    ribbon->GetControls()->CreateOriginalControls();
    BuildTwoTabs();
    Show();
    ribbon->GetControls()->Remove(ribbon->GetControls()->FindById(6100));
    ribbon->GetControls()->Add(ControlTypeButton, 6101)->SetCaption(L"Extra");
    const int groupControls = Group(0, 0)->GetCount();
    frame->resets.clear();
    ribbon->ResetToOriginal(TRUE);
    EXPECT_EQ(frame->resets, (std::vector<LPARAM>{reinterpret_cast<LPARAM>(ribbon)}));
    EXPECT_NE(ribbon->GetControls()->FindById(6100), nullptr);
    EXPECT_EQ(ribbon->GetControls()->FindById(6101), nullptr);
    EXPECT_EQ(Group(0, 0)->GetCount(), groupControls);
    EXPECT_EQ(Group(0, 0)->GetAt(0)->GetParent(), ribbon);
    EXPECT_EQ(ribbon->GetControls()->FindById(KIT_ID_RIBBONCONTROLTAB), ribbon->GetControlTab());
}

// In customize mode of a customizable ribbon a press on a group's free
// space selects the group, a click on a tab selects the tab, and the ribbon
// draws its black focus frame around whichever is selected.
TEST_F(RibbonTest, InCustomizeModeAGroupOrATabBecomesTheSelectionAndIsFramed)
{
    BuildTwoTabs();
    ribbon->SetCustomizable(TRUE);
    Show();
    site.SetCustomizeMode(TRUE);
    CKitRibbonGroup* clipboard = Group(0, 0);
    ASSERT_EQ(ribbon->GetControls()->HitTest(clipboard->GetCaptionRect().CenterPoint()), nullptr);
    auto framed = [&](CRect rc) {
        CRect client;
        ribbon->GetClientRect(&client);
        toolkittest::PixelCanvas canvas(client.Width(), client.Height());
        ribbon->DrawCommandBar(canvas.DC(), client);
        const COLORREF black = RGB(0, 0, 0);
        return canvas.At(rc.left, rc.top) == black && canvas.At(rc.left + 1, rc.top + 1) == black
            && canvas.At(rc.right - 1, rc.bottom - 1) == black && canvas.At(rc.right - 2, rc.bottom - 2) == black;
    };
    ASSERT_FALSE(framed(clipboard->GetRect()));

    SendClick(clipboard->GetCaptionRect().CenterPoint(), false);
    EXPECT_EQ(site.GetCustomizeSelectionTarget(), static_cast<CCmdTarget*>(clipboard));
    EXPECT_EQ(site.GetCustomizeSelection(), nullptr);  // no control
    EXPECT_TRUE(framed(clipboard->GetRect()));

    CKitRibbonTab* view = ribbon->GetTab(1);
    SendClick(view->GetRect().CenterPoint(), false);
    EXPECT_EQ(site.GetCustomizeSelectionTarget(), static_cast<CCmdTarget*>(view));
    EXPECT_EQ(ribbon->GetSelectedTab(), view);
    EXPECT_TRUE(framed(view->GetRect()));

    // A tab that goes leaves the selection.
    ASSERT_TRUE(ribbon->GetControlTab()->DeleteItem(1));
    EXPECT_EQ(site.GetCustomizeSelectionTarget(), nullptr);
    site.SetCustomizeMode(FALSE);
}

// The tip of a group's control stands against the whole groups row when the
// tooltip context shows titles and descriptions; other tips keep their place.
TEST_F(RibbonTest, AGroupControlsTipIsPlacedAgainstTheGroupsRow)
{
    BuildTwoTabs();
    CKitControl* wall = ribbon->GetControls()->Add(ControlTypeButton, 6100);
    wall->SetCaption(L"Wall");
    CKitToolTipContext* context = new CKitToolTipContext();
    site.SetToolTipContext(context);
    Show();
    ASSERT_EQ(ribbon->GetToolTipContext(), context);
    CKitControl* paste = Group(0, 0)->GetAt(0);
    paste->SetTooltip(L"Paste");
    wall->SetTooltip(L"Wall");
    ASSERT_TRUE(wall->IsVisible());
    const struct Case {
        const char* name;
        CKitControl* control;
        BOOL titles;
        bool againstGroups;
    } cases[] = {
        {"group control", paste, TRUE, true},
        {"group control, plain tips", paste, FALSE, false},
        {"free control", wall, TRUE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context->ShowTitleAndDescription(c.titles);
        ToolTipExtraInfo extra = {};
        TOOLINFO ti = {};
        ti.cbSize = KIT_TOOLINFO_SIZE_EX;
        ti.lParam = reinterpret_cast<LPARAM>(&extra);
        ASSERT_NE(ribbon->OnToolHitTest(c.control->GetRect().CenterPoint(), &ti), -1);
        EXPECT_EQ(CRect(extra.rcExclude), c.againstGroups ? ribbon->GetGroupsRect() : CRect(0, 0, 0, 0));
        free(ti.lpszText);
        free(extra.lpszTitle);
        free(extra.lpszDescription);
    }
}

// Another tab's selection ends the tips of the old tab's controls (level 2);
// the level-1 tips of the tabs stay.
TEST_F(RibbonTest, SelectingATabHidesTheControlTipsButNotTheTabTips)
{
    BuildTwoTabs();
    site.GetOptions()->bShowKeyboardTips = TRUE;
    Show();
    frame->SetActiveWindow();
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        site.ShowKeyboardTips(ribbon, level);
        ASSERT_FALSE(site.GetKeyboardTips().empty());
        ribbon->SelectTab(ribbon->GetSelectedTab() == ribbon->GetTab(0) ? 1 : 0);
        EXPECT_EQ(site.GetKeyboardTips().empty(), level == 2);
        site.HideKeyboardTips();
    }
}

TEST_F(RibbonTest, AStoreNamingMoreTabsThanTheBoundIsRefusedBeforeAnyIsMade)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteCount(0x10000000);
    }
    file.SeekToBegin();
    bool refused = false;
    try {
        CArchive ar(&file, CArchive::load);
        CKitPropExchangeArchive px(ar);
        ribbon->GetControlTab()->ExchangeProperties(&px);
    } catch (CArchiveException* e) {
        refused = e->m_cause == CArchiveException::badIndex;
        e->Delete();
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(ribbon->GetTabCount(), 0);
}

TEST_F(RibbonTest, AdjacentContextTabsShareOneHeaderAndAPlainTabSplitsIt)
{
    // (context colour, caption) of five tabs -> the headers' first and last.
    const struct {
        int color;
        const wchar_t* caption;
    } tabs[] = {{0, L""}, {3, L"Picture"}, {3, L"Picture"}, {0, L""}, {3, L"Picture"}};
    for (const auto& t : tabs) {
        CKitRibbonTab* tab = ribbon->AddTab(L"Tab");
        tab->SetContextTab(t.color, t.caption);
    }
    // Below the groups the quick access bar leaves the whole caption to the
    // headers (above, they start right of it).
    ribbon->m_bShowQuickAccessBelow = TRUE;
    Show();
    const auto& headers = ribbon->GetContextHeaders();
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[0]->m_pFirstTab, ribbon->GetTab(1));
    EXPECT_EQ(headers[0]->m_pLastTab, ribbon->GetTab(2));
    EXPECT_EQ(headers[1]->m_pFirstTab, ribbon->GetTab(4));
    EXPECT_EQ(headers[0]->m_rcHeader.left, ribbon->GetTab(1)->GetRect().left);
    EXPECT_EQ(headers[0]->m_rcHeader.right, ribbon->GetTab(2)->GetRect().right);
    EXPECT_EQ(ribbon->GetTab(3)->GetContextHeader(), nullptr);
    // A press on a header selects its first tab.
    SendClick(headers[1]->m_rcHeader.CenterPoint(), false);
    EXPECT_EQ(ribbon->GetSelectedTab(), ribbon->GetTab(4));
}

// A system colour change refreshes the tab row's metrics and keeps the
// ribbon's own look of its tabs: the skin's text colours and the bar's font.
TEST_F(RibbonTest, ASystemColourChangeKeepsTheTabsSkinColoursAndFont)
{
    BuildTwoTabs();
    Show();
    CKitTabPaintManager* tabs = Metrics()->GetTabPaintManager();
    LOGFONT before = {};
    tabs->GetFont()->GetLogFont(&before);
    ASSERT_EQ(COLORREF(tabs->GetColorSet()->m_clrTextNormal), RGB(20, 30, 60));
    ribbon->SendMessage(WM_SYSCOLORCHANGE);
    EXPECT_EQ(COLORREF(tabs->GetColorSet()->m_clrTextNormal), RGB(20, 30, 60));
    EXPECT_EQ(COLORREF(tabs->GetColorSet()->m_clrTextSelected), RGB(10, 10, 10));
    LOGFONT after = {};
    tabs->GetFont()->GetLogFont(&after);
    EXPECT_EQ(after.lfHeight, before.lfHeight);
    EXPECT_EQ(CString(after.lfFaceName), CString(before.lfFaceName));
}

TEST_F(RibbonTest, LooksOfTheSkinnedRibbon)
{
    BuildTwoTabs();
    Show();
    SetFrameSize(800, 300);
    testsupport::PumpMessages();
    ribbon->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    testsupport::SaveScreenshot(ribbon->GetSafeHwnd(), "ribbon_bar");
    const testsupport::WindowPixels px = testsupport::CaptureClient(ribbon->GetSafeHwnd());
    ASSERT_GT(px.height, 0);
    // The caption band, the selected tab, the groups area, a group's client
    // and caption bands, and the face of the tab row beside the tabs.
    const CRect caption = ribbon->GetCaptionRect();
    EXPECT_EQ(px.ColorAt(caption.right - 5, caption.CenterPoint().y), kCaptionBand);
    const CRect tab = ribbon->GetTab(0)->GetRect();
    EXPECT_EQ(px.ColorAt(tab.left + 3, tab.top + 3), kTabSelected);
    EXPECT_EQ(px.ColorAt(ribbon->GetTab(1)->GetRect().left + 3, tab.top + 3), kRibbonFace);
    const CRect groups = ribbon->GetGroupsRect();
    EXPECT_EQ(px.ColorAt(groups.right - 4, groups.top + 4), kGroups);
    CKitRibbonGroup* clipboard = Group(0, 0);
    const CRect rcGroup = clipboard->GetRect();
    const CRect rcCaption = clipboard->GetCaptionRect();
    EXPECT_EQ(rcCaption.Height(), Metrics()->GetGroupCaptionHeight());
    EXPECT_EQ(px.ColorAt(rcGroup.left + 2, rcGroup.top + 3), kGroupClient);
    EXPECT_EQ(px.ColorAt(rcCaption.left + 2, rcCaption.bottom - 3), kGroupCaption);
    // The large buttons: the icon's green inside each button's rectangle.
    const CRect first = clipboard->GetAt(0)->GetRect();
    EXPECT_GT(px.CountColor(first, RGB(40, 120, 40)), 32 * 32 / 2);

    // Narrower: small buttons and a collapsed group's button, which shows
    // its group's picture.
    const COLORREF kGroupPicture = RGB(200, 40, 40);
    CKitImageManagerImage picture(toolkittest::SolidIcon(16, kGroupPicture), FALSE);
    images->SetIcon(picture, 7100, CSize(16, 16));
    for (int g = 0; g < 3; ++g)
        Group(0, g)->SetIconId(7100);
    ribbon->SetMinimumVisibleWidth(100);
    SetFrameSize(170, 300);
    ribbon->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    testsupport::SaveScreenshot(ribbon->GetSafeHwnd(), "ribbon_bar_narrow");
    const testsupport::WindowPixels narrow = testsupport::CaptureClient(ribbon->GetSafeHwnd());
    CKitRibbonGroup* collapsed = nullptr;
    for (int g = 0; g < 3; ++g)
        if (Group(0, g)->IsReduced())
            collapsed = Group(0, g);
    ASSERT_NE(collapsed, nullptr);
    const CRect button = collapsed->GetControlGroupPopup()->GetRect();
    EXPECT_EQ(narrow.ColorAt(button.left + 3, button.top + 3), kGroupButton);
    EXPECT_GT(narrow.CountColor(button, kGroupPicture), 16 * 16 / 2);
}

TEST_F(RibbonTest, ANewSystemButtonReplacesTheOldAtTheFrontAndNoneLeavesTheTabRowAtTwo)
{
    BuildTwoTabs();
    Show();
    EXPECT_EQ(ribbon->GetControlTab()->GetRect().left, 2);
    ribbon->AddSystemButton(7000)->SetCaption(L"&File");
    CKitControl* other = ribbon->AddSystemButton(7001);
    ribbon->LayoutRibbon(800, 0);
    EXPECT_EQ(ribbon->GetControl(0), other);
    EXPECT_EQ(ribbon->GetSystemButton(), other);
    EXPECT_EQ(ribbon->GetControls()->FindById(7000), nullptr);
    EXPECT_EQ(ribbon->GetControlTab()->GetRect().left, other->GetRect().right);
    ribbon->SetSystemButton(nullptr);
    ribbon->LayoutRibbon(800, 0);
    EXPECT_EQ(ribbon->GetSystemButton(), nullptr);
    EXPECT_EQ(ribbon->GetControls()->FindById(7001), nullptr);
    EXPECT_EQ(ribbon->GetControlTab()->GetRect().left, 2);
}

}  // namespace
