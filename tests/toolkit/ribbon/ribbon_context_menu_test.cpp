// The ribbon's context menus in a real frame: which items a control's menu
// (9602) and the customize button's menu (9601) show for the control and
// the ribbon's state, the commands they run (through the site window, as the
// items notify it; an added control's default icon), the right button over
// controls, group captions and the empty quick access row (and a collapsed
// group popup's caption), a missing menu resource, and dropping controls
// while customizing.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <string>
#include <vector>

#include "platform/app/FrameWnd.h"
#include "platform/core/Resources.h"
#include "tests/support/message_pump.h"
#include "tests/toolkit/ribbon/caption_fixture.h"
#include "tests/toolkit/ribbon/tab_popup.h"
#include "tests/toolkit/solid_icon.h"
#include "toolkit/commandbars/CommandBarDefs.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlKinds.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonControlTab.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/KitRibbonGroupPopup.h"
#include "toolkit/ribbon/KitRibbonTabPopup.h"
#include "toolkit/ribbon/KitRibbonQuickAccess.h"
#include "toolkit/ribbon/KitRibbonSystemButton.h"
#include "toolkit/ribbon/KitRibbonTab.h"

namespace {

using Ids = std::vector<int>;

// The frame records what reaches the application: commands, the customize
// request, the menus about to show (which it may empty so that nothing is
// tracked) and right releases (which it may take).
class MenuFrame : public CFrameWnd {
public:
    std::vector<int> commands;
    std::vector<int> notifications;
    std::vector<CKitCommandBar*> menus;
    bool emptyMenus = false;
    bool takeRightRelease = false;
    LRESULT customizeAnswer = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CMDBAR_CONTEXTMENU) {
            auto* popup = reinterpret_cast<CKitCommandBar*>(lParam);
            menus.push_back(popup);
            if (emptyMenus)
                for (int i = 0; i < popup->GetControlCount(); ++i)
                    popup->GetControl(i)->SetHideFlags(popup->GetControl(i)->GetHideFlags() | 0x01);
            return 0;
        }
        if (message == WM_CMDBAR_CONTROLNOTIFY) {
            notifications.push_back(static_cast<int>(wParam));
            return wParam == 9607 ? customizeAnswer : 0;
        }
        if (message == WM_CMDBAR_CONTROLRBUTTONUP && takeRightRelease)
            return 1;
        if (message == WM_COMMAND)
            commands.push_back(LOWORD(wParam));
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

class RibbonContextMenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        site.SetPaintManager(CKitPaintManager::CreateTheme(0));
        site.GetOptions()->bDisableCommandIfNoHandler = FALSE;
        ASSERT_TRUE(frame->Create(nullptr, L"context menus", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
            CRect(20, 20, 920, 420)));
        site.SetSiteWindow(frame);
        ribbon->SetSite(&site);
        ribbon->SetPositionValue(barTop);
        clipboard = ribbon->AddTab(L"&Home", 1)->GetGroups()->Add(L"Clipboard", 100);
        paste = clipboard->Add(ControlTypeButton, 6001, L"Paste");
        paste->SetStyle(ButtonStyleIconAndCaptionBelow);
        cut = clipboard->Add(ControlTypeButton, 6002, L"Cut");
        copy = clipboard->Add(ControlTypeButton, 6003, L"Copy");
        ribbon->AddTab(L"&View", 2)->GetGroups()->Add(L"Zoom", 200)->Add(ControlTypeButton, 6101, L"Zoom");
        quick = ribbon->GetQuickAccessControls()->Add(ControlTypeButton, 6201);
        quick->SetCaption(L"Save");
        ASSERT_TRUE(ribbon->CreateToolBarWindow(frame, FALSE));
        frame->RecalcLayout();
        testsupport::PumpMessages();
    }
    void TearDown() override
    {
        AfxSetResourceHandle(::GetModuleHandleW(nullptr));
        if (ribbon->GetSafeHwnd() != nullptr)
            ribbon->DestroyWindow();
        ribbon->InternalRelease();
        frame->DestroyWindow();
    }
    // The visible items' ids of a menu built for a control (the tool-bars
    // list has id 0 and lists no bar here).
    Ids Shown(CKitControl* control)
    {
        CKitPopupBar* menu = ribbon->CreateControlContextMenu(control);
        Ids ids;
        if (menu == nullptr)
            return ids;
        for (int i = 0; i < menu->GetControlCount(); ++i)
            if (menu->GetControl(i)->IsVisible() && menu->GetControl(i)->GetId() != 0)
                ids.push_back(menu->GetControl(i)->GetId());
        menu->InternalRelease();
        return ids;
    }
    CKitControl* Item(CKitPopupBar* menu, int id) const { return menu->GetControls()->FindById(id); }
    // Runs a menu item as a click on it would.
    void Choose(CKitControl* control, int id)
    {
        CKitPopupBar* menu = ribbon->CreateControlContextMenu(control);
        ASSERT_NE(menu, nullptr);
        CKitControl* item = Item(menu, id);
        ASSERT_NE(item, nullptr);
        item->OnExecute();
        menu->InternalRelease();
        testsupport::PumpMessages();
    }
    void Release(CPoint point) { ribbon->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(point.x, point.y)); }

    CKitCommandBarSite site;
    MenuFrame* frame = new MenuFrame();
    CKitRibbonBar* ribbon = new CKitRibbonBar();
    CKitRibbonGroup* clipboard = nullptr;
    CKitControl* paste = nullptr;
    CKitControl* cut = nullptr;
    CKitControl* copy = nullptr;
    CKitControl* quick = nullptr;
};

TEST_F(RibbonContextMenuTest, AControlsMenuShowsTheItemsItsPlaceAndTheRibbonsStateAllow)
{
    struct Case {
        const char* name;
        std::function<CKitControl*()> setUp;
        Ids shown;
    };
    const std::vector<Case> cases = {
        {"a group's control", [&] { return paste; }, {9606, 9607, 9608, 9612}},
        {"a quick-access control", [&] { return quick; }, {9605, 9607, 9608, 9612}},
        {"one that may not go there", [&] { cut->SetFlags(cut->GetFlags() | 0x10); return cut; }, {9607, 9608, 9612}},
        {"the tab row (temporary)", [&] { return ribbon->GetControlTab(); }, {9607, 9608, 9612}},
        {"the bar below the groups",
            [&] { ribbon->SetQuickAccessBelow(TRUE); return copy; }, {9606, 9607, 9610, 9612}},
        {"minimizing not allowed", [&] { ribbon->AllowMinimize(FALSE); return copy; }, {9606, 9607, 9608}},
        {"customizing not allowed, the site's customizing on",
            [&] { ribbon->m_bAllowQuickAccessCustomization = FALSE; return quick; }, {9607, 9608, 9612}},
        {"customizing not allowed anywhere", [&] {
             ribbon->m_bAllowQuickAccessCustomization = FALSE;
             site.EnableQuickCustomize(FALSE);
             return quick;
         }, {9608, 9612}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKitControl* control = c.setUp();
        EXPECT_EQ(c.shown, Shown(control));
        ribbon->SetQuickAccessBelow(FALSE);
        ribbon->AllowMinimize(TRUE);
        ribbon->m_bAllowQuickAccessCustomization = TRUE;
        site.EnableQuickCustomize(TRUE);
    }

    // The tool-bars list begins a group at index 2; the adjusted items are
    // left alone by the command-UI update; the site saw the menu first.
    frame->menus.clear();
    CKitPopupBar* menu = ribbon->CreateControlContextMenu(paste);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(frame->menus, std::vector<CKitCommandBar*>{menu});
    EXPECT_NE(dynamic_cast<CKitControlToolbars*>(menu->GetControl(2)), nullptr);
    EXPECT_TRUE(menu->GetControl(2)->GetBeginGroup());
    for (int id : {9605, 9606, 9607, 9608, 9610, 9612})
        EXPECT_NE(Item(menu, id)->GetFlags() & 0x08, 0u) << id;
    EXPECT_TRUE(Item(menu, 9606)->GetEnabled());
    EXPECT_EQ(Item(menu, 9612)->GetChecked(), 0);
    menu->InternalRelease();

    // A control with a twin on the bar cannot be added again; minimized, the
    // item is checked; with no tabs it is disabled.
    ribbon->GetQuickAccessControls()->AddClone(copy, -1, TRUE);
    ribbon->SetRibbonMinimized(TRUE);
    menu = ribbon->CreateControlContextMenu(copy);
    EXPECT_TRUE(Item(menu, 9606)->IsVisible());
    EXPECT_FALSE(Item(menu, 9606)->GetEnabled());
    EXPECT_EQ(Item(menu, 9612)->GetChecked(), 1);
    menu->InternalRelease();

    // With customizing off, the site's customize option keeps the item,
    // under string 9161.
    ribbon->m_bAllowQuickAccessCustomization = FALSE;
    menu = ribbon->CreateControlContextMenu(paste);
    EXPECT_TRUE(Item(menu, 9607)->IsVisible());
    EXPECT_EQ(Item(menu, 9607)->GetCaption(), CString(L"&Customize..."));
    menu->InternalRelease();
}

TEST_F(RibbonContextMenuTest, TheCustomizeButtonsMenuTakesTheRibbonsIdsAndListsTheCandidates)
{
    auto* candidates = new CKitOriginalControls();
    candidates->Add(ControlTypeButton, 6201)->SetCaption(L"Save");
    candidates->Add(ControlTypeButton, 6202)->SetCaption(L"Undo");
    ribbon->GetQuickAccessControls()->SetOriginalControls(candidates);
    CKitControl* button = ribbon->GetQuickAccessCustomizeButton();
    CKitPopupBar* menu = ribbon->CreateControlContextMenu(button);
    ASSERT_NE(menu, nullptr);
    // The tool-bars list first; 9616..9618 became 9607, 9608 and 9610.
    EXPECT_NE(dynamic_cast<CKitControlToolbars*>(menu->GetControl(0)), nullptr);
    for (int id : {9616, 9617, 9618})
        EXPECT_EQ(Item(menu, id), nullptr) << id;
    EXPECT_TRUE(Item(menu, 9607)->IsVisible());
    EXPECT_TRUE(Item(menu, 9608)->IsVisible());
    EXPECT_FALSE(Item(menu, 9610)->IsVisible());
    // The header is a default-item label; the candidates take the slot's
    // place, the one on the bar checked; the slot stays hidden after them.
    CKitControl* header = Item(menu, 9614);
    EXPECT_EQ(header->GetType(), ControlTypeLabel);
    EXPECT_TRUE(header->IsVisible());
    EXPECT_EQ(header->GetCaption(), CString(L"Customize Quick Access Toolbar"));
    std::vector<CKitRibbonBar::CControlQuickAccessCommand*> entries;
    for (int i = 0; i < menu->GetControlCount(); ++i)
        if (auto* entry = dynamic_cast<CKitRibbonBar::CControlQuickAccessCommand*>(menu->GetControl(i)))
            entries.push_back(entry);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->GetIndex(), header->GetIndex() + 1);
    EXPECT_EQ(entries[0]->GetChecked(), 1);
    EXPECT_EQ(entries[1]->GetChecked(), 0);
    EXPECT_FALSE(Item(menu, 9613)->IsVisible());
    EXPECT_EQ(Item(menu, 9613)->GetIndex(), entries[1]->GetIndex() + 1);
    // The button's own entries (remove, add) never show for it.
    EXPECT_EQ(Item(menu, 9605), nullptr);
    menu->InternalRelease();

    // Its menu commands run on the ribbon: "Show Below".
    Choose(button, 9608);
    EXPECT_TRUE(ribbon->m_bShowQuickAccessBelow);
    EXPECT_TRUE(frame->commands.empty());
}

// A control added to the quick access bar takes the bar's default icon
// when it has no picture exactly 16 pixels wide: one with a 32-pixel
// picture alone takes it too, one with a 16-pixel picture keeps its own.
TEST_F(RibbonContextMenuTest, AddingAControlWithoutASixteenPixelImageGivesTheDefaultIcon)
{
    CKitImageManager* images = new CKitImageManager();
    CKitImageManagerImage large(toolkittest::SolidIcon(32, RGB(200, 40, 40)), FALSE);
    images->SetIcon(large, 6002, CSize(32, 32));
    CKitImageManagerImage small(toolkittest::SolidIcon(16, RGB(40, 40, 200)), FALSE);
    images->SetIcon(small, 6003, CSize(16, 16));
    site.SetImageManager(images);
    ribbon->m_nQuickAccessEmptyIconId = 9999;
    const struct {
        const char* name;
        CKitControl* control;
        int iconId;
    } cases[] = {{"no picture", paste, 9999}, {"a 32-pixel picture only", cut, 9999}, {"a 16-pixel picture", copy, 6003}};
    CKitRibbonQuickAccessControls* bar = ribbon->GetQuickAccessControls();
    for (const auto& c : cases) {
        Choose(c.control, 9606);
        ASSERT_EQ(bar->GetAt(bar->GetCount() - 1)->GetId(), c.control->GetId()) << c.name;
        EXPECT_EQ(bar->GetAt(bar->GetCount() - 1)->GetIconId(), c.iconId) << c.name;
    }
}

TEST_F(RibbonContextMenuTest, TheMenusCommandsRunOnTheRibbonAndTheRestReachTheApplication)
{
    // Add: a copy joins the bar at its end, shown and automatic; the
    // control stays in its group.
    paste->SetBeginGroup(TRUE);
    Choose(paste, 9606);
    CKitRibbonQuickAccessControls* bar = ribbon->GetQuickAccessControls();
    ASSERT_EQ(bar->GetCount(), 2);
    CKitControl* added = bar->GetAt(1);
    EXPECT_NE(added, paste);
    EXPECT_EQ(added->GetId(), 6001);
    EXPECT_FALSE(added->GetBeginGroup());
    EXPECT_EQ(added->GetStyle(), 0);
    EXPECT_TRUE(added->IsVisible());
    EXPECT_EQ(added->GetControls(), ribbon->GetControls());
    EXPECT_EQ(paste->GetRibbonGroup(), clipboard);
    EXPECT_EQ(clipboard->GetControlPosition(paste), 0);

    // Remove: out of both collections.
    Choose(added, 9605);
    EXPECT_EQ(bar->GetCount(), 1);
    EXPECT_EQ(ribbon->GetControls()->FindById(6001), paste);

    // Minimize toggles; the bar moves below the groups and back.
    Choose(paste, 9612);
    EXPECT_TRUE(ribbon->IsRibbonMinimized());
    Choose(paste, 9612);
    EXPECT_FALSE(ribbon->IsRibbonMinimized());
    Choose(paste, 9608);
    EXPECT_TRUE(ribbon->m_bShowQuickAccessBelow);
    Choose(paste, 9610);
    EXPECT_FALSE(ribbon->m_bShowQuickAccessBelow);
    // None of them reached the application.
    EXPECT_TRUE(frame->commands.empty());
    EXPECT_TRUE(frame->notifications.empty());

    // Customize goes on to the application: as a notification, and as a
    // command when nobody answers it.
    frame->customizeAnswer = 1;
    Choose(paste, 9607);
    EXPECT_EQ(frame->notifications, Ids{9607});
    EXPECT_TRUE(frame->commands.empty());
    frame->customizeAnswer = 0;
    Choose(paste, 9607);
    EXPECT_EQ(frame->commands, Ids{9607});

    // A notification of another command sent to the ribbon goes on to the
    // site window; the ribbon's other ids are not its to answer.
    frame->commands.clear();
    NMKITCONTROL nm = {};
    EXPECT_EQ(ribbon->SendMessage(WM_CMDBAR_CONTROLNOTIFY, 6101, reinterpret_cast<LPARAM>(&nm)), 1);
    EXPECT_EQ(frame->commands, Ids{6101});
    EXPECT_EQ(ribbon->SendMessage(WM_CMDBAR_CONTROLNOTIFY, 9611, reinterpret_cast<LPARAM>(&nm)), 0);
}

TEST_F(RibbonContextMenuTest, TheRightButtonOpensTheMenuOfWhatLiesUnderIt)
{
    // Over a control; over a group's caption strip (its popup button);
    // over the empty quick access row (the tab row). (The frame hides
    // every item, so no menu tracks.)
    frame->emptyMenus = true;
    Release(cut->GetRect().CenterPoint());
    EXPECT_EQ(ribbon->m_pContextMenuControl, cut);
    const CRect group = clipboard->GetRect();
    Release(CPoint(group.CenterPoint().x, group.bottom - 3));
    EXPECT_EQ(ribbon->m_pContextMenuControl, clipboard->GetControlGroupPopup());
    const CRect row = ribbon->m_rcQuickAccess;
    CPoint empty(-1, -1);
    for (int y = std::max<int>(row.top, 0); y < row.bottom && empty.x < 0; ++y)
        for (int x = row.left; x < row.right && empty.x < 0; ++x)
            if (ribbon->GetControls()->HitTest(CPoint(x, y)) == nullptr)
                empty = CPoint(x, y);
    ASSERT_GE(empty.x, 0);
    frame->menus.clear();
    Release(empty);
    EXPECT_EQ(ribbon->m_pContextMenuControl, ribbon->GetControlTab());
    EXPECT_EQ(frame->menus.size(), 1u);

    // The site may take the release over a control: no menu then.
    frame->takeRightRelease = true;
    frame->menus.clear();
    Release(paste->GetRect().CenterPoint());
    EXPECT_TRUE(frame->menus.empty());
}

TEST_F(RibbonContextMenuTest, FromTheKeyboardAndFromTheRibbonsPopups)
{
    frame->emptyMenus = true;
    // While tracking, the context-menu key opens the hot control's menu;
    // F10 leaves tracking.
    ribbon->SetTrackingMode(trackingOn, FALSE, TRUE);
    ribbon->SetHotIndex(cut->GetIndex(), TRUE);
    frame->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(frame->GetSafeHwnd()), -1);
    EXPECT_EQ(ribbon->m_pContextMenuControl, cut);
    WPARAM key = VK_F10;
    LPARAM keyData = 0;
    LRESULT result = 0;
    EXPECT_EQ(ribbon->OnHookMessage(nullptr, WM_KEYDOWN, key, keyData, result), 1);
    EXPECT_FALSE(ribbon->IsTrackingMode());

    // A right release in a minimized ribbon's tab popup: the popup's
    // tracking ends and the menu of the copy under it shows; none in the
    // customize button's own popup.
    CKitRibbonTabPopupToolBar* popup = ribbontest::OpenTabPopup(frame, ribbon);
    ASSERT_NE(popup, nullptr);
    CKitControl* copyOfCut = popup->GetControls()->FindById(6002);
    ASSERT_NE(copyOfCut, nullptr);
    ASSERT_NE(copyOfCut, cut);
    CPoint point = copyOfCut->GetRect().CenterPoint();
    popup->ClientToScreen(&point);
    ribbon->ShowContextMenuFor(popup, point);
    EXPECT_EQ(ribbon->m_pContextMenuControl, copyOfCut);
    EXPECT_FALSE(popup->IsTrackingMode());
    EXPECT_EQ(popup->GetSafeHwnd(), nullptr);
    site.CloseAllTracking();
    testsupport::PumpMessages();
    ribbon->SetRibbonMinimized(FALSE);

    // The customize button's popup has its items now (an empty one is
    // never opened).
    frame->emptyMenus = false;
    frame->menus.clear();
    CKitControl* customize = ribbon->GetQuickAccessCustomizeButton();
    ribbon->SetTrackingMode(trackingOn, FALSE, FALSE);
    ASSERT_TRUE(ribbon->SetPopupedIndex(customize->GetIndex()));
    frame->menus.clear();
    ribbon->ShowContextMenuFor(customize->GetCommandBar(), CPoint(0, 0));
    EXPECT_TRUE(frame->menus.empty());
    ribbon->SetTrackingMode(trackingOff, TRUE, FALSE);
    testsupport::PumpMessages();
}

// A right release on the caption strip of a collapsed group's popup shows
// the menu of the group's popup button, as over the caption on the ribbon.
TEST_F(RibbonContextMenuTest, OnACollapsedGroupsPopupCaptionTheGroupsMenuShows)
{
    frame->emptyMenus = true;
    ribbon->SetMinimumVisibleWidth(50);
    frame->SetWindowPos(nullptr, 0, 0, 90, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    frame->RecalcLayout();
    testsupport::PumpMessages();
    ASSERT_TRUE(clipboard->IsReduced());
    CKitControl* button = clipboard->GetControlGroupPopup();
    ribbon->SetTrackingMode(trackingOn, FALSE, FALSE);
    ASSERT_TRUE(ribbon->SetPopupedIndex(button->GetIndex()));
    auto* popup = dynamic_cast<CKitRibbonGroupPopupToolBar*>(button->GetCommandBar());
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetSafeHwnd(), nullptr);
    CRect strip = popup->GetGroup()->GetCaptionRect();
    CPoint point(strip.CenterPoint().x, strip.bottom - 2);
    ASSERT_EQ(popup->GetControls()->HitTest(point), nullptr);
    popup->ClientToScreen(&point);
    ribbon->m_pContextMenuControl = nullptr;
    ribbon->ShowContextMenuFor(popup, point);
    ASSERT_NE(ribbon->m_pContextMenuControl, nullptr);
    EXPECT_TRUE(ribbon->m_pContextMenuControl->IsKindOf(RUNTIME_CLASS(CKitRibbonGroupControlPopup)));
    EXPECT_EQ(ribbon->m_pContextMenuControl->GetId(), button->GetId());
    site.CloseAllTracking();
    testsupport::PumpMessages();
}

TEST_F(RibbonContextMenuTest, WithTheQuickAccessBarHiddenTheSitesMenuServes)
{
    CKitPopupBar* siteMenu = new CKitPopupBar();
    site.SetToolBarContextMenu(siteMenu);
    ribbon->m_bShowQuickAccess = FALSE;
    frame->menus.clear();
    CKitPopupBar* menu = ribbon->CreateControlContextMenu(paste);
    EXPECT_EQ(menu, siteMenu);
    EXPECT_EQ(frame->menus, std::vector<CKitCommandBar*>{siteMenu});
    if (menu != nullptr)
        menu->InternalRelease();
    site.SetToolBarContextMenu(nullptr);
    siteMenu->InternalRelease();
}

TEST_F(RibbonContextMenuTest, AMissingMenuResourceLeavesTheMenuUnbuilt)
{
    // A module without the ribbon's menus.
    AfxSetResourceHandle(::GetModuleHandleW(L"kernel32.dll"));
    EXPECT_EQ(ribbon->CreateControlContextMenu(paste), nullptr);
    EXPECT_EQ(ribbon->CreateControlContextMenu(ribbon->GetQuickAccessCustomizeButton()), nullptr);
    frame->menus.clear();
    Release(paste->GetRect().CenterPoint());
    EXPECT_TRUE(frame->menus.empty());
    // The customize button opens nothing then: no other menu stands in.
    CKitControl* button = ribbon->GetQuickAccessCustomizeButton();
    frame->SetActiveWindow();
    ribbon->SetTrackingMode(trackingOn, FALSE, FALSE);
    ribbon->SetPopupedIndex(button->GetIndex());
    EXPECT_EQ(button->GetCommandBar(), nullptr);
    EXPECT_FALSE(button->IsPopupOpen());
    ribbon->SetTrackingMode(trackingOff, TRUE, FALSE);
    testsupport::PumpMessages();
}

TEST(RibbonContextMenuCaption, ARightReleaseOnTheCaptionBandShowsTheFramesSystemMenu)
{
    toolkittest::RibbonCaptionFrame f;
    const CRect caption = f.ribbon->GetCaptionRect();
    const CPoint free(f.ribbon->GetCaptionAreaRect().CenterPoint().x, caption.Height() / 2 + caption.top);
    f.ribbon->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(free.x, free.y));
    f.ribbon->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(free.x, free.y));
    ASSERT_EQ(1u, f.frame->systemMenus.size());
    POINT at = free;
    ::ClientToScreen(f.ribbon->GetSafeHwnd(), &at);
    EXPECT_EQ(at.x, f.frame->systemMenus[0].x);
    EXPECT_EQ(at.y, f.frame->systemMenus[0].y);
    EXPECT_EQ(f.ribbon->m_pContextMenuControl, nullptr);
}

// ---- drops while customizing ----

class RibbonDropTest : public RibbonContextMenuTest {
protected:
    void SetUp() override
    {
        RibbonContextMenuTest::SetUp();
        site.SetCustomizeMode(TRUE);
        // Its controls take drops though the ribbon itself is not
        // customizable.
        site.GetOptions()->bCustomizeNonCustomizable = TRUE;
        dragged = new CKitControlButton();
        dragged->SetId(6301);
        dragged->SetCaption(L"Dropped");
    }
    void TearDown() override
    {
        site.SetCustomizeMode(FALSE);
        dragged->InternalRelease();
        RibbonContextMenuTest::TearDown();
    }
    DWORD Drop(CPoint point, CKitControl* control = nullptr)
    {
        DWORD effect = 2;
        ribbon->OnCustomizeDrop(control != nullptr ? control : dragged, effect, point, point);
        return effect;
    }
    // A point of the group on none of its controls.
    CPoint EmptyGroupPoint(CKitRibbonGroup* group) const
    {
        const CRect rc = group->GetRect();
        for (int y = rc.top + 2; y < rc.bottom - 20; ++y)
            for (int x = rc.left + 2; x < rc.right - 2; ++x)
                if (ribbon->GetControls()->HitTest(CPoint(x, y)) == nullptr)
                    return CPoint(x, y);
        return CPoint(-1, -1);
    }

    CKitControl* dragged = nullptr;
};

TEST_F(RibbonDropTest, ADropLandsBesideTheNearestControlInItsGroup)
{
    // Just right of Cut's centre: after it, in its group, the customize
    // selection.
    CRect mark;
    int index = -1;
    BOOL after = FALSE;
    const CRect rcCut = cut->GetRect();
    const CPoint rightOfCut(rcCut.CenterPoint().x + 1, rcCut.CenterPoint().y);
    ribbon->FindDropIndex(dragged, rightOfCut, mark, index, after);
    EXPECT_EQ(index, cut->GetIndex());
    EXPECT_TRUE(after);
    EXPECT_FALSE(mark.IsRectEmpty());
    Drop(rightOfCut);
    ASSERT_EQ(clipboard->GetCount(), 4);
    CKitControl* dropped = clipboard->GetAt(2);
    EXPECT_EQ(dropped->GetId(), 6301);
    EXPECT_NE(dropped, dragged);
    EXPECT_EQ(site.GetCustomizeSelection(), dropped);

    // Before a control that begins a group: the new one takes it over.
    copy->SetBeginGroup(TRUE);
    frame->RecalcLayout();
    const CRect rcCopy = copy->GetRect();
    Drop(CPoint(rcCopy.CenterPoint().x - 1, rcCopy.CenterPoint().y));
    ASSERT_EQ(clipboard->GetCount(), 5);
    EXPECT_TRUE(clipboard->GetAt(3)->GetBeginGroup());
    EXPECT_EQ(clipboard->GetAt(4), copy);
    EXPECT_FALSE(copy->GetBeginGroup());
}

TEST_F(RibbonDropTest, TheNearestControlTakesAPointBesideItWithASixPixelMark)
{
    // Just right of the group's last control, on none: the nearest control
    // takes it, the mark 6 pixels wide beyond its right edge, or inside it
    // when the next control begins a group.
    const CRect rcCopy = copy->GetRect();
    const CPoint beside(rcCopy.right + 3, rcCopy.CenterPoint().y);
    ASSERT_EQ(ribbon->GetControls()->HitTest(beside), nullptr);
    CRect mark;
    int index = -1;
    BOOL after = FALSE;
    ribbon->FindDropIndex(dragged, beside, mark, index, after);
    EXPECT_EQ(index, copy->GetIndex());
    EXPECT_TRUE(after);
    EXPECT_EQ(mark, CRect(rcCopy.right, rcCopy.top, rcCopy.right + 6, rcCopy.bottom));
    CKitControl* next = ribbon->GetControl(copy->GetIndex() + 1);
    ASSERT_NE(next, nullptr);
    const BOOL nextBegins = next->GetBeginGroup();
    next->SetBeginGroup(TRUE);
    ribbon->FindDropIndex(dragged, beside, mark, index, after);
    next->SetBeginGroup(nextBegins);
    EXPECT_EQ(mark, CRect(rcCopy.right - 6, rcCopy.top, rcCopy.right, rcCopy.bottom));
    // Left of Cut's centre: before it, the mark at its left edge.
    const CRect rcCut = cut->GetRect();
    ribbon->FindDropIndex(dragged, CPoint(rcCut.CenterPoint().x - 1, rcCut.CenterPoint().y), mark, index, after);
    EXPECT_EQ(index, cut->GetIndex());
    EXPECT_FALSE(after);
    EXPECT_EQ(mark, CRect(rcCut.left, rcCut.top, rcCut.left + 6, rcCut.bottom));

    Drop(beside);
    ASSERT_EQ(clipboard->GetCount(), 4);
    EXPECT_EQ(clipboard->GetAt(3)->GetId(), 6301);
}

TEST_F(RibbonDropTest, TheSystemButtonAndTheQuickAccessBarRefuseDropsAndAMovedControlStays)
{
    ribbon->AddSystemButton(7000)->SetCaption(L"&File");
    frame->RecalcLayout();
    const int before = ribbon->GetControlCount();
    for (CKitControl* target : {ribbon->GetSystemButton(), quick, ribbon->GetQuickAccessCustomizeButton()}) {
        SCOPED_TRACE(target->GetId());
        CRect mark;
        int index = 0;
        BOOL after = FALSE;
        ribbon->FindDropIndex(dragged, target->GetRect().CenterPoint(), mark, index, after);
        EXPECT_TRUE(mark.IsRectEmpty());
        EXPECT_EQ(index, -1);
        // A refused drop answers no effect: the drag does not take the
        // control away from where it came from.
        EXPECT_EQ(Drop(target->GetRect().CenterPoint()), 0u);
    }
    EXPECT_EQ(ribbon->GetControlCount(), before);
}

TEST_F(RibbonDropTest, OnAGroupOfACustomizableRibbonTheDropGoesToTheGroupsEnd)
{
    const CPoint empty = EmptyGroupPoint(clipboard);
    ASSERT_NE(empty.x, -1);
    CRect mark;
    int index = 0;
    BOOL after = FALSE;
    // Not customizable: the nearest control takes it, as on any bar.
    ribbon->FindDropIndex(dragged, empty, mark, index, after);
    EXPECT_FALSE(mark.IsRectEmpty());
    EXPECT_GE(index, 0);
    EXPECT_NE(index, clipboard->GetControlGroupOption()->GetIndex());

    ribbon->SetCustomizable(TRUE);
    ribbon->FindDropIndex(dragged, empty, mark, index, after);
    const CRect rc = clipboard->GetRect();
    EXPECT_EQ(mark, CRect(rc.left + 2, rc.top + 2, rc.left + 8, rc.top + 22));
    EXPECT_EQ(index, clipboard->GetControlGroupOption()->GetIndex());
    Drop(empty);
    ASSERT_EQ(clipboard->GetCount(), 4);
    EXPECT_EQ(clipboard->GetAt(3)->GetId(), 6301);
}

TEST_F(RibbonDropTest, DroppedOnItselfItOnlyChangesItsGroupStart)
{
    const CRect rc = copy->GetRect();
    DWORD effect = 2;
    // Moved less than 5 pixels: nothing changes.
    ribbon->OnCustomizeDrop(copy, effect, CPoint(rc.right - 1, rc.CenterPoint().y),
        CPoint(rc.right - 4, rc.CenterPoint().y));
    EXPECT_EQ(effect, 5u);
    EXPECT_FALSE(copy->GetBeginGroup());
    // Further, with the mark after it: it begins a group.
    effect = 2;
    ribbon->OnCustomizeDrop(copy, effect, CPoint(rc.right - 1, rc.CenterPoint().y),
        CPoint(rc.left - 10, rc.CenterPoint().y));
    EXPECT_EQ(effect, 5u);
    EXPECT_TRUE(copy->GetBeginGroup());
    EXPECT_EQ(clipboard->GetCount(), 3);
}

}  // namespace
