// The frame layer's pop-up menus on the toolkit's popup bars, without
// input: a menu built as the port trees build theirs, tracked through the
// context-menu manager with the toolkit tracker installed, shows its
// default item bold (flag and ink probe), its disabled item disabled, its
// checked item's check mark (pixel probe) and its sub-menu as a popup;
// ShowPopupMenu posts the chosen command once to the owner and nothing when
// the menu is dismissed; the popups draw with the paint manager of the
// owner's ribbon; a scripted tracker still replaces the toolkit one. The
// bars' mouse hook reads the real pointer, so choosing here runs the chosen
// control's command (what a click or Enter ends in); clicks and keys are in
// popup_menu_tracker_input_test.cpp.
#include "tests/toolkit/commandbars/popup_menu_fixture.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitInputManagers.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/ribbon/KitRibbonBar.h"

using namespace toolkittest;

namespace {

TEST_F(PopupMenuTrackerTest, TheDefaultItemIsBoldTheDisabledGreyTheCheckedMarked)
{
    HMENU menu = PortLikeMenu();
    PopupScript script;
    script.Add([&] {
        CKitPopupBar* popup = ShownPopup();
        if (popup == nullptr || popup->GetControlCount() == 0)
            return false;
        // The states came across from the menu.
        EXPECT_EQ(popup->GetControlCount(), 6);
        if (popup->GetControlCount() != 6) {
            CKitMouseManager::GetInstance()->CloseAllTracked();
            return true;
        }
        EXPECT_TRUE(popup->GetControl(0)->IsDefaultItem());
        EXPECT_FALSE(popup->GetControl(1)->IsDefaultItem());
        EXPECT_TRUE(popup->GetControl(2)->GetBeginGroup()) << "the separator starts a group";
        EXPECT_EQ(popup->GetControl(2)->GetEnabled(), 0);
        EXPECT_EQ(popup->GetControl(3)->GetChecked(), 1);
        EXPECT_EQ(popup->GetControl(4)->GetChecked(), 0);
        CKitCommandBar* layer = popup->GetControl(5)->GetCommandBar();
        EXPECT_NE(layer, nullptr) << "the sub-menu is a popup";
        if (layer != nullptr) {
            EXPECT_EQ(layer->GetControlCount(), 2);
            EXPECT_TRUE(layer->GetControl(1)->IsDefaultItem());
        }
        EXPECT_EQ(popup->GetPaintManager(), GetGlobalPaintManager()) << "no ribbon: the process-wide look";

        testsupport::SaveScreenshot(popup->GetSafeHwnd(), "popup_menu_tracker_states");
        const testsupport::WindowPixels pixels = testsupport::CaptureClient(popup->GetSafeHwnd());
        // The same caption drawn bold leaves clearly more ink.
        const int bold = Ink(pixels, popup->GetControl(0)->GetRect());
        const int plain = Ink(pixels, popup->GetControl(1)->GetRect());
        EXPECT_GT(bold * 100, plain * 115) << "bold " << bold << ", plain " << plain;
        // Greyed text leaves no dark ink.
        EXPECT_LT(Ink(pixels, popup->GetControl(2)->GetRect()) * 4, plain) << "the disabled caption is grey";
        // The check mark sits in the gutter left of the caption.
        CRect checked = popup->GetControl(3)->GetRect();
        CRect unchecked = popup->GetControl(4)->GetRect();
        checked.right = checked.left + checked.Height();
        unchecked.right = unchecked.left + unchecked.Height();
        EXPECT_GT(Ink(pixels, checked), 6) << "a check mark is drawn";
        EXPECT_EQ(Ink(pixels, unchecked), 0) << "no mark on an unchecked item";
        CKitMouseManager::GetInstance()->CloseAllTracked();
        return true;
    });
    EXPECT_EQ(Track(menu, script), 0u);
    testsupport::PumpMessages();
    EXPECT_TRUE(frame->commands.empty());
    ::DestroyMenu(menu);
}

TEST_F(PopupMenuTrackerTest, ShowPopupMenuPostsTheChosenCommandOnceAndNothingWhenDismissed)
{
    HMENU menu = PortLikeMenu();
    for (bool choose : {true, false}) {
        SCOPED_TRACE(choose);
        frame->commands.clear();
        PopupScript script;
        script.Add([&] {
            CKitPopupBar* popup = ShownPopup();
            if (popup == nullptr || popup->GetControlCount() < 2)
                return false;
            if (choose)
                popup->GetControl(1)->OnExecute();
            else
                CKitMouseManager::GetInstance()->CloseAllTracked();
            return true;
        });
        script.Start();
        const BOOL posted = manager.ShowPopupMenu(menu, 200, 150, frame);
        script.Stop();
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(posted, choose ? TRUE : FALSE);
        testsupport::PumpMessages();
        EXPECT_EQ(frame->commands, choose ? std::vector<UINT>{kOpenPlain} : std::vector<UINT>{});
    }
    ::DestroyMenu(menu);
}

UINT ScriptedTracker(HMENU, UINT, int, int, HWND)
{
    return kLock;
}

TEST_F(PopupMenuTrackerTest, AScriptedTrackerStillReplacesTheToolkitOne)
{
    EXPECT_EQ(AfxSetPopupTracker(&ScriptedTracker), &TrackMenuAsToolkitPopup);
    HMENU menu = PortLikeMenu();
    EXPECT_EQ(manager.TrackPopupMenu(menu, 200, 150, frame), kLock);
    EXPECT_TRUE(VisiblePopups().empty());
    ::DestroyMenu(menu);
}

TEST_F(PopupMenuTrackerTest, PopupsDrawWithThePaintManagerOfTheOwnersRibbon)
{
    CKitCommandBarSite site;
    CKitPaintManager* ribbonLook = CKitPaintManager::CreateTheme(2);
    site.SetPaintManager(ribbonLook);
    site.SetSiteWindow(frame);
    CKitRibbonBar* ribbon = new CKitRibbonBar();
    ribbon->SetSite(&site);
    ribbon->SetPositionValue(barTop);
    ribbon->AddTab(L"&Home", 1);
    ASSERT_TRUE(ribbon->CreateToolBarWindow(frame, FALSE));
    frame->RecalcLayout();
    // The owner is a child of the frame, as a port tree is.
    CWnd tree;
    ASSERT_TRUE(tree.CreateEx(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, CRect(0, 200, 200, 300), frame, 1));
    ASSERT_EQ(FindOwnerRibbonBar(tree.GetSafeHwnd()), ribbon);
    ASSERT_NE(ribbonLook, GetGlobalPaintManager());

    HMENU menu = PortLikeMenu();
    PopupScript script;
    script.Add([&] {
        CKitPopupBar* popup = ShownPopup();
        if (popup == nullptr || popup->GetControlCount() != 6)
            return false;
        EXPECT_EQ(popup->GetPaintManager(), ribbonLook);
        CKitCommandBar* layer = popup->GetControl(5)->GetCommandBar();
        EXPECT_TRUE(layer != nullptr && layer->GetPaintManager() == ribbonLook) << "the sub-menu draws alike";
        CKitMouseManager::GetInstance()->CloseAllTracked();
        return true;
    });
    script.Start();
    EXPECT_EQ(manager.TrackPopupMenu(menu, 200, 150, &tree), 0u);
    script.Stop();
    EXPECT_TRUE(script.Finished());
    ::DestroyMenu(menu);
    tree.DestroyWindow();
    ribbon->DestroyWindow();
    ribbon->InternalRelease();
}

}  // namespace
