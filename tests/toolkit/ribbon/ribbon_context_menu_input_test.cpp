// The ribbon with the real pointer: the right button on a group's control
// opens its context menu, whose "Add" item puts a copy on the quick access
// bar (in a minimized ribbon's tab popup too, which closes under the menu);
// the right button on a tab opens the tab row's menu, whose "Minimize"
// item minimizes the ribbon; the wheel over the ribbon switches tabs, and
// elsewhere only while the ribbon tracks. The tests move the pointer: they
// run alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "platform/app/FrameWnd.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/ribbon/tab_popup.h"
#include "toolkit/commandbars/CommandBarDefs.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitCustomizeDragManager.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonControlTab.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/KitRibbonQuickAccess.h"
#include "toolkit/ribbon/KitRibbonTab.h"

using namespace testsupport;

namespace {

// The frame remembers the menu about to show.
class MenuFrame : public CFrameWnd {
public:
    std::atomic<CKitCommandBar*> menu{nullptr};

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CMDBAR_CONTEXTMENU)
            menu = reinterpret_cast<CKitCommandBar*>(lParam);
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

class RibbonContextMenuInput : public testing::Test {
protected:
    void SetUp() override
    {
        site.SetPaintManager(CKitPaintManager::CreateTheme(0));
        site.GetOptions()->bDisableCommandIfNoHandler = FALSE;
        ASSERT_TRUE(frame->Create(nullptr, L"ribbon input", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
            CRect(40, 40, 840, 440)));
        site.SetSiteWindow(frame);
        ribbon->SetSite(&site);
        ribbon->SetPositionValue(barTop);
        CKitRibbonGroup* clipboard = ribbon->AddTab(L"&Home", 1)->GetGroups()->Add(L"Clipboard", 100);
        paste = clipboard->Add(ControlTypeButton, 5001, L"Paste");
        paste->SetStyle(ButtonStyleIconAndCaptionBelow);
        clipboard->Add(ControlTypeButton, 5002, L"Cut");
        ribbon->AddTab(L"&View", 2)->GetGroups()->Add(L"Zoom", 200)->Add(ControlTypeButton, 5101, L"Zoom");
        ribbon->AddTab(L"&Wall", 3)->GetGroups()->Add(L"Screens", 300)->Add(ControlTypeButton, 5201, L"Split");
        ribbon->GetQuickAccessControls()->Add(ControlTypeButton, 5301)->SetCaption(L"Save");
        ASSERT_TRUE(ribbon->CreateToolBarWindow(frame, FALSE));
        frame->RecalcLayout();
        PlacePointer(frame->m_hWnd, {700, 380});
        ::SetForegroundWindow(frame->m_hWnd);
        ::SetFocus(frame->m_hWnd);
        PumpMessages();
    }
    void TearDown() override
    {
        if (ribbon->GetSafeHwnd() != nullptr)
            ribbon->DestroyWindow();
        ribbon->InternalRelease();
        frame->DestroyWindow();
    }
    // Right-clicks a point of the ribbon and, once the menu shows, clicks
    // its item with the given id (from a second thread: the menu tracks in
    // a loop of its own on this one).
    bool RightClickAndChoose(CPoint point, int id, const char* shot)
    {
        return RightClickAndChooseIn(ribbon->GetSafeHwnd(), point, id, shot, [] {});
    }
    // The same in another window of the ribbon (a client point of it);
    // onMenu runs on the second thread once the menu shows.
    bool RightClickAndChooseIn(HWND target, CPoint point, int id, const char* shot,
        const std::function<void()>& onMenu)
    {
        frame->menu = nullptr;
        bool chosen = false;
        const bool ended = DriveBeside(
            [&] {
                QueueMouseClick(target, point, true);
                CKitCommandBar* menu = nullptr;
                if (!WaitFor([&] {
                        menu = frame->menu;
                        return menu != nullptr && menu->GetSafeHwnd() != nullptr
                            && ::IsWindowVisible(menu->GetSafeHwnd());
                    }))
                    return;
                ::Sleep(100);
                onMenu();
                CKitControl* item = menu->GetControls()->FindById(id);
                if (item == nullptr || !item->IsVisible())
                    return;
                SaveScreenshot(menu->GetSafeHwnd(), shot);
                QueueMouseClick(menu->GetSafeHwnd(), item->GetRect().CenterPoint());
                chosen = WaitFor([&] { return !::IsWindowVisible(menu->GetSafeHwnd()); });
            },
            [] {});
        return ended && chosen;
    }
    CKitRibbonTab* Selected() const { return ribbon->GetSelectedTab(); }

    CKitCommandBarSite site;
    MenuFrame* frame = new MenuFrame();
    CKitRibbonBar* ribbon = new CKitRibbonBar();
    CKitControl* paste = nullptr;
};

TEST_F(RibbonContextMenuInput, TheRightButtonOpensAControlsMenuAndATabsMenu)
{
    ASSERT_TRUE(RightClickAndChoose(paste->GetRect().CenterPoint(), 9606, "ribbon_context_menu_control"));
    EXPECT_TRUE(PumpUntil([&] { return ribbon->GetQuickAccessControls()->GetCount() == 2; }, 2000));
    EXPECT_EQ(ribbon->GetQuickAccessControls()->GetAt(1)->GetId(), 5001);
    EXPECT_EQ(ribbon->m_pContextMenuControl, paste);

    ASSERT_TRUE(RightClickAndChoose(ribbon->GetTab(1)->GetRect().CenterPoint(), 9612, "ribbon_context_menu_tab"));
    EXPECT_TRUE(PumpUntil([&] { return ribbon->IsRibbonMinimized() == TRUE; }, 2000));
    EXPECT_EQ(ribbon->m_pContextMenuControl, ribbon->GetControlTab());
}

// A right click in a minimized ribbon's tab popup closes the popup (its
// tracking ends) and shows the menu of the control under the pointer, whose
// "Add" puts a copy of that control on the quick access bar.
TEST_F(RibbonContextMenuInput, TheRightButtonInATabPopupClosesItAndOpensTheControlsMenu)
{
    CKitRibbonTabPopupToolBar* popup = ribbontest::OpenTabPopup(frame, ribbon);
    ASSERT_NE(popup, nullptr);
    const HWND hwndPopup = popup->GetSafeHwnd();
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(hwndPopup) != FALSE; }, 2000));
    CKitControl* copyOfPaste = popup->GetControls()->FindById(5001);
    ASSERT_NE(copyOfPaste, nullptr);
    ASSERT_NE(copyOfPaste, paste);
    std::atomic<bool> openUnderMenu{true};
    ASSERT_TRUE(RightClickAndChooseIn(hwndPopup, copyOfPaste->GetRect().CenterPoint(), 9606,
        "ribbon_context_menu_tab_popup",
        [&] { openUnderMenu = ::IsWindow(hwndPopup) && ::IsWindowVisible(hwndPopup); }));
    EXPECT_FALSE(openUnderMenu);
    EXPECT_FALSE(popup->IsTrackingMode());
    EXPECT_TRUE(PumpUntil([&] { return ribbon->GetQuickAccessControls()->GetCount() == 2; }, 2000));
    EXPECT_EQ(ribbon->GetQuickAccessControls()->GetAt(1)->GetId(), 5001);
}

TEST_F(RibbonContextMenuInput, TheWheelOverTheRibbonSwitchesTabsAndElsewhereOnlyWhileItTracks)
{
    const CPoint overTabs = ribbon->GetTab(0)->GetRect().CenterPoint();
    ASSERT_EQ(Selected(), ribbon->GetTab(0));
    // Towards the user: the next tab; away: the one before.
    MouseWheel(ribbon->GetSafeHwnd(), overTabs, -WHEEL_DELTA);
    EXPECT_TRUE(PumpUntil([&] { return Selected() == ribbon->GetTab(1); }, 2000));
    MouseWheel(ribbon->GetSafeHwnd(), overTabs, -WHEEL_DELTA);
    EXPECT_TRUE(PumpUntil([&] { return Selected() == ribbon->GetTab(2); }, 2000));
    MouseWheel(ribbon->GetSafeHwnd(), overTabs, WHEEL_DELTA);
    EXPECT_TRUE(PumpUntil([&] { return Selected() == ribbon->GetTab(1); }, 2000));

    // Over the frame below the ribbon the wheel is not the ribbon's.
    MouseWheel(frame->GetSafeHwnd(), CPoint(400, 350), -WHEEL_DELTA);
    PumpFor(200);
    EXPECT_EQ(Selected(), ribbon->GetTab(1));

    // While the ribbon tracks from the keyboard, it is, wherever it turns.
    PressKey(VK_MENU);
    ASSERT_TRUE(PumpUntil([&] { return ribbon->IsTrackingMode() == TRUE; }, 2000));
    MouseWheel(frame->GetSafeHwnd(), CPoint(400, 350), -WHEEL_DELTA);
    EXPECT_TRUE(PumpUntil([&] { return Selected() == ribbon->GetTab(2); }, 2000));
    PressKey(VK_ESCAPE);
    PumpFor(100);
}

TEST_F(RibbonContextMenuInput, ADraggedControlLandsInAGroupAndTheQuickAccessBarRefusesIt)
{
    // The drag manager holds the capture on the frame; the moves are posted
    // to it before its loop starts.
    site.SetCustomizeMode(TRUE);
    site.GetOptions()->bCustomizeNonCustomizable = TRUE;
    CKitCustomizeDragManager* manager = site.GetDragManager();
    ASSERT_TRUE(manager->IsRegistered(ribbon));
    CKitRibbonGroup* clipboard = paste->GetRibbonGroup();
    CKitControl* save = ribbon->GetQuickAccessControls()->GetAt(0);
    auto dragTo = [&](CKitControl* dragged, CPoint ribbonPoint) {
        CPoint start = dragged->GetRect().CenterPoint();
        ribbon->MapWindowPoints(frame, &start, 1);
        MouseMove(frame->GetSafeHwnd(), start);
        CPoint point = ribbonPoint;
        ribbon->MapWindowPoints(frame, &point, 1);
        frame->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(point.x - 2, point.y));
        frame->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        frame->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
        return manager->DoDrag(dragged, FALSE);
    };
    // The quick-access command onto the right half of Cut: a copy after it.
    CKitControl* cut = clipboard->GetAt(1);
    const CRect rcCut = cut->GetRect();
    EXPECT_EQ(dragTo(save, CPoint(rcCut.right - 2, rcCut.CenterPoint().y)), CKitCustomizeDragManager::dragMoved);
    ASSERT_EQ(clipboard->GetCount(), 3);
    EXPECT_EQ(clipboard->GetAt(2)->GetId(), 5301);
    EXPECT_EQ(site.GetCustomizeSelection(), clipboard->GetAt(2));
    // Paste onto the quick access bar: refused, nothing moves.
    EXPECT_EQ(dragTo(paste, save->GetRect().CenterPoint()), CKitCustomizeDragManager::dragNone);
    EXPECT_EQ(ribbon->GetQuickAccessControls()->GetCount(), 1);
    EXPECT_EQ(clipboard->GetCount(), 3);
    site.SetCustomizeMode(FALSE);
}

}  // namespace
