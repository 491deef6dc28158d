// The frame layer's pop-up menus on the toolkit's popup bars: a menu built
// as the port trees and the wall view build theirs, tracked through the
// context-menu manager with the toolkit tracker installed, shows its default
// item bold (flag and ink probe), its disabled item grey, its checked item's
// check mark (pixel probe) and its sub-menu as a popup; ShowPopupMenu posts
// the chosen command once to the owner and nothing when the menu is
// dismissed; the popups draw with the paint manager of the owner's ribbon; a
// menu with owner-drawn items shows as the platform's menu, an empty one
// nothing; a scripted tracker still replaces the toolkit one. Under real input (SendInput and
// the real pointer): a click on a disabled item and Enter on it choose
// nothing and the menu stays open; a click on an enabled item answers its
// command without sending it; the keyboard reaches the checked item and
// Enter answers it. A tracking menu closes when its window loses the
// activation, which other window tests on the display take: the program runs
// alone and places the pointer itself.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/app/FrameWnd.h"
#include "platform/frame/ContextMenuManager.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/popup_script.h"
#include "toolkit/commandbars/CommandBarServices.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitInputManagers.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/KitPopupMenuTracker.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/ribbon/KitRibbonBar.h"

using namespace toolkittest;

namespace {

// Where the pointer rests: outside the owner and every popup of these tests.
const POINT kRestingPointer = {1500, 900};

enum : UINT { kOpen = 101, kOpenPlain = 102, kRefresh = 103, kLock = 104, kUnlock = 105, kUp = 106, kDown = 107 };

// The owner records every command it gets. Its map handles none: were the
// menu's entries updated through it (no TPM_NONOTIFY), each would be
// disabled for want of a handler.
class MenuOwnerFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

// A menu as the port trees and the wall view make theirs: the current
// choice the default, an entry that does not apply greyed, a state checked,
// a sub-menu with its own default.
HMENU PortLikeMenu()
{
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING, kOpen, L"Open wall");
    ::SetMenuDefaultItem(menu, kOpen, FALSE);
    ::AppendMenuW(menu, MF_STRING, kOpenPlain, L"Open wall");
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING | MF_GRAYED, kRefresh, L"Refresh");
    ::AppendMenuW(menu, MF_STRING | MF_CHECKED, kLock, L"Lock");
    ::AppendMenuW(menu, MF_STRING, kUnlock, L"Unlock");
    HMENU layer = ::CreatePopupMenu();
    ::AppendMenuW(layer, MF_STRING, kUp, L"Up");
    ::AppendMenuW(layer, MF_STRING, kDown, L"Down");
    ::SetMenuDefaultItem(layer, kDown, FALSE);
    ::AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(layer), L"Layer");
    return menu;
}

CKitPopupBar* ShownPopup(size_t index = 0)
{
    std::vector<HWND> popups = VisiblePopups();
    if (popups.size() <= index)
        return nullptr;
    return dynamic_cast<CKitPopupBar*>(CWnd::FromHandlePermanent(popups[index]));
}

// A real click on a control of a shown popup, queued for the popup's loop.
void ClickControl(CKitPopupBar* popup, int index)
{
    testsupport::QueueMouseClick(popup->GetSafeHwnd(), popup->GetControl(index)->GetRect().CenterPoint());
}

// Dark pixels (text and marks) in a rectangle of the captured popup.
int Ink(const testsupport::WindowPixels& pixels, const CRect& rc)
{
    int n = 0;
    for (int y = std::max(0L, rc.top); y < rc.bottom && y < pixels.height; ++y)
        for (int x = std::max(0L, rc.left); x < rc.right && x < pixels.width; ++x) {
            const COLORREF c = pixels.ColorAt(x, y);
            n += GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 110;
        }
    return n;
}

class PopupMenuTrackerTest : public testing::Test {
protected:
    void SetUp() override
    {
        InstallToolkitPopupTracker();
        ASSERT_TRUE(frame->Create(nullptr, L"owner", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(20, 20, 620, 420)));
        ::SetForegroundWindow(frame->GetSafeHwnd());
        testsupport::PlacePointer(kRestingPointer);
        testsupport::PumpMessages();
    }
    void TearDown() override
    {
        AfxSetPopupTracker(nullptr);
        frame->DestroyWindow();
        SetPopupBarFactory(nullptr);
        testsupport::ParkPointer();
    }

    // Tracks the menu through the manager while the script runs.
    UINT Track(HMENU menu, PopupScript& script)
    {
        script.Start();
        const UINT chosen = manager.TrackPopupMenu(menu, 200, 150, frame);
        script.Stop();
        EXPECT_FALSE(script.TimedOut()) << "waiting in step " << script.Next();
        EXPECT_TRUE(script.Finished());
        EXPECT_TRUE(VisiblePopups().empty());
        return chosen;
    }

    CContextMenuManager manager;
    MenuOwnerFrame* frame = new MenuOwnerFrame();
};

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
                ClickControl(popup, 1);
            else
                CKitMouseManager::GetInstance()->CloseAllTracked();
            return true;
        });
        script.Start();
        const BOOL posted = manager.ShowPopupMenu(menu, 200, 150, frame);
        script.Stop();
        EXPECT_TRUE(script.Finished());
        EXPECT_TRUE(VisiblePopups().empty());
        EXPECT_EQ(posted, choose ? TRUE : FALSE);
        testsupport::PumpMessages();
        EXPECT_EQ(frame->commands, choose ? std::vector<UINT>{kOpenPlain} : std::vector<UINT>{});
    }
    ::DestroyMenu(menu);
}

TEST_F(PopupMenuTrackerTest, AMenuWithOwnerDrawnItemsShowsAsThePlatformsMenu)
{
    // The colour palette's swatches are drawn by its button: a popup bar
    // would show them blank.
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_OWNERDRAW, kOpen, reinterpret_cast<LPCWSTR>(INT_PTR(0)));
    ::AppendMenuW(menu, MF_STRING, kOpenPlain, L"Other...");
    bool platformMenuShown = false;
    PopupScript script;
    script.Add([&] {
        HWND shown = ::FindWindowW(L"#32768", nullptr);
        if (shown == nullptr || !::IsWindowVisible(shown))
            return false;
        platformMenuShown = true;
        EXPECT_TRUE(VisiblePopups().empty());
        ::EndMenu();
        return true;
    });
    EXPECT_EQ(Track(menu, script), 0u);
    EXPECT_TRUE(platformMenuShown);
    ::DestroyMenu(menu);
}

TEST_F(PopupMenuTrackerTest, AnEmptyMenuShowsNothingAndAnswersNothing)
{
    HMENU menu = ::CreatePopupMenu();
    bool shown = false;
    PopupScript script;  // its watchdog ends a menu that would wait for a click
    script.Add([&] {
        if (VisiblePopups().empty())
            return false;
        shown = true;
        CKitMouseManager::GetInstance()->CloseAllTracked();
        return true;
    });
    script.Start();
    EXPECT_EQ(manager.TrackPopupMenu(menu, 200, 150, frame), 0u);
    script.Stop();
    EXPECT_FALSE(shown);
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
        testsupport::SaveScreenshot(popup->GetSafeHwnd(), "popup_menu_tracker_ribbon_look");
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

TEST_F(PopupMenuTrackerTest, ADisabledItemRefusesClickAndEnterAndAnEnabledOneIsAnswered)
{
    HMENU menu = PortLikeMenu();
    CKitPopupBar* popup = nullptr;
    DWORD since = 0;
    PopupScript script;
    script.Add([&] { return (popup = ShownPopup()) != nullptr && popup->GetControlCount() == 6; });
    script.Add([&] {
        ClickControl(popup, 2);
        since = ::GetTickCount();
        return true;
    });
    // The hover makes the disabled item hot; Enter on it chooses nothing either.
    script.Add([&] {
        if (::GetTickCount() - since < 300)
            return false;
        EXPECT_EQ(ShownPopup(), popup) << "the click on the disabled item closed the menu";
        if (ShownPopup() != popup)
            return true;
        EXPECT_EQ(popup->GetHotIndex(), 2);
        testsupport::PressKey(VK_RETURN);
        since = ::GetTickCount();
        return true;
    });
    script.Add([&] {
        if (::GetTickCount() - since < 300)
            return false;
        EXPECT_EQ(ShownPopup(), popup) << "Enter on the disabled item closed the menu";
        if (ShownPopup() == popup)
            ClickControl(popup, 4);
        return true;
    });
    EXPECT_EQ(Track(menu, script), kUnlock);
    testsupport::PumpMessages();
    EXPECT_TRUE(frame->commands.empty()) << "the tracker answers the command, it does not send it";
    ::DestroyMenu(menu);
}

TEST_F(PopupMenuTrackerTest, TheKeyboardReachesTheCheckedItemAndEnterAnswersIt)
{
    HMENU menu = PortLikeMenu();
    CKitPopupBar* popup = nullptr;
    std::vector<int> walked;
    PopupScript script;
    script.Add([&] { return (popup = ShownPopup()) != nullptr && popup->GetControlCount() == 6; });
    script.Add([&] {
        if (popup->GetHotIndex() == 3) {
            testsupport::PressKey(VK_RETURN);
            return true;
        }
        walked.push_back(popup->GetHotIndex());
        if (walked.size() > 8)
            return true;
        testsupport::PressKey(VK_DOWN);
        return false;
    });
    EXPECT_EQ(Track(menu, script), kLock);
    EXPECT_LE(walked.size(), 8u) << "Down never reached the checked item";
    ::DestroyMenu(menu);
}

}  // namespace
