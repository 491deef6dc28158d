// The menu bar: the frame's menu taken while the bar lives and given back,
// the Alt key alone (SC_KEYMENU) entering keyboard tracking, the maximised
// MDI child's window buttons and system menu, document menus switched by
// WM_MDISETMENU, reset (the site told only when the menu came back; a bar
// released while its confirmation shows), what
// saving needs, and how the bar looks.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/ui/Menu.h"
#include "tests/support/freed_memory_trap.h"
#include "tests/support/message_counter.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/commandbars/menu_bar_fixture.h"
#include "tests/toolkit/thread_message_box.h"
#include "toolkit/commandbars/KitStateExchange.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/PropExchange.h"

namespace {

using namespace menubartest;

std::vector<CString> Captions(CKitCommandBar* bar)
{
    std::vector<CString> captions;
    for (int i = 0; i < bar->GetControlCount(); ++i)
        captions.push_back(bar->GetControl(i)->GetCaption());
    return captions;
}

std::vector<int> Ids(CKitCommandBar* bar)
{
    std::vector<int> ids;
    for (int i = 0; i < bar->GetControlCount(); ++i)
        ids.push_back(bar->GetControl(i)->GetId());
    return ids;
}

TEST_F(MenuBarTest, IsAMenuBarOfTheMenuThatTakesTheFramesMenuWhileItLives)
{
    EXPECT_EQ(barTypeMenuBar, bar->GetType());
    EXPECT_EQ(1u, bar->GetBarID());
    EXPECT_EQ(0x5Fu, bar->GetFlags());
    EXPECT_FALSE(bar->IsCloseable());
    EXPECT_FALSE(bar->IsExpandButtonShown());
    Load();
    EXPECT_EQ(nullptr, ::GetMenu(frame->m_hWnd));
    EXPECT_EQ(frameMenu, bar->GetSavedFrameMenu());
    EXPECT_EQ((std::vector<CString>{L"&File", L"&Edit", L"&Window"}), Captions(bar));
    EXPECT_EQ(kFrameMenu, bar->GetDefaultMenuId());
    EXPECT_EQ(kFrameMenu, bar->GetCurrentMenuId());
    EXPECT_EQ(frame, bar->GetMdiFrame());
    // The system commands got their icons from the toolkit's bitmap.
    for (UINT command : {SC_RESTORE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE})
        EXPECT_NE(nullptr, site->GetImageManager()->GetImage(command, 16)) << command;

    // A second load keeps the frame's own menu as the one to give back.
    ASSERT_TRUE(bar->LoadMenuBar(kWallMenu));
    EXPECT_EQ(frameMenu, bar->GetSavedFrameMenu());

    bar->DestroyWindow();
    EXPECT_EQ(frameMenu, ::GetMenu(frame->m_hWnd));
}

TEST_F(MenuBarTest, ReleasingTheBarGivesTheMenuBackToo)
{
    Load();
    ReleaseBar();  // its window goes with it
    EXPECT_EQ(frameMenu, ::GetMenu(frame->m_hWnd));
}

TEST_F(MenuBarTest, AMissingMenuFailsAndLeavesTheFrameAlone)
{
    bar->GetControls()->Add(ControlTypeButton, 7);
    EXPECT_FALSE(bar->LoadMenuBar(48999));
    EXPECT_EQ(frameMenu, ::GetMenu(frame->m_hWnd));
    EXPECT_EQ((std::vector<int>{7}), Ids(bar));
    EXPECT_EQ(nullptr, bar->GetMdiFrame());
}

TEST_F(MenuBarTest, AltAlonePutsTheShownBarInTrackingWithItsFirstItemHot)
{
    Load();
    ::SendMessageW(frame->m_hWnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
    EXPECT_TRUE(bar->IsTrackingMode());
    EXPECT_EQ(0, bar->GetHotIndex());
    EXPECT_TRUE(frame->keyMenus.empty());  // eaten
    bar->ExitTracking();

    BYTE keys[256] = {};
    struct Case {
        const char* name;
        LPARAM lParam;
        BOOL hidden;
        BOOL shift;
        BOOL customize;
    };
    const Case cases[] = {
        {"Alt with a letter", 'f', FALSE, FALSE, FALSE},
        {"bar hidden", 0, TRUE, FALSE, FALSE},
        {"Shift held", 0, FALSE, TRUE, FALSE},
        {"customizing", 0, FALSE, FALSE, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->keyMenus.clear();
        bar->SetVisible(!c.hidden);
        site->SetCustomizeMode(c.customize);
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = c.shift ? 0x80 : 0;
        ::SetKeyboardState(keys);
        ::SendMessageW(frame->m_hWnd, WM_SYSCOMMAND, SC_KEYMENU, c.lParam);
        keys[VK_SHIFT] = 0;
        ::SetKeyboardState(keys);
        EXPECT_FALSE(bar->IsTrackingMode());
        EXPECT_EQ((std::vector<LPARAM>{c.lParam}), frame->keyMenus);  // passed on
    }
}

TEST_F(MenuBarTest, AnAccessKeyOpensTheMenuOfTheSitesMenuBar)
{
    Load();
    EXPECT_FALSE(site->OnSystemKey('E'));  // the site has no menu bar yet
    bar->InternalAddRef();
    site->AddBar(bar);
    ASSERT_EQ(bar, site->GetMenuBar());
    EXPECT_TRUE(site->OnSystemKey('E'));
    EXPECT_TRUE(bar->IsTrackingMode());
    EXPECT_EQ(1, bar->GetHotIndex());
    EXPECT_EQ(1, bar->GetPopupedIndex());
}

TEST_F(MenuBarTest, AMaximisedChildGetsTheButtonsItsStyleAllows)
{
    const DWORD full = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    struct Case {
        const char* name;
        DWORD style;
        DWORD barFlags;
        std::vector<int> buttons;
    };
    const Case cases[] = {
        {"all boxes", full, 0, {9153, 9152, 9151}},
        {"no minimise box", full & ~WS_MINIMIZEBOX, 0, {9152, 9151}},
        {"no maximise box", full & ~WS_MAXIMIZEBOX, 0, {9153, 9151}},
        {"no system menu", full & ~WS_SYSMENU, 0, {}},
        {"close button off", full, KIT_MENUBAR_NOCLOSE, {9153, 9152}},
        {"minimise and restore off", full, KIT_MENUBAR_NOMINIMIZE | KIT_MENUBAR_NORESTORE, {9151}},
    };
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->SetFlags(0, ~0x5Fu);
        bar->SetFlags(c.barFlags);
        HWND child = NewChild(c.style);
        ASSERT_NE(nullptr, child);
        Settle();
        EXPECT_EQ(3, bar->GetControlCount()) << "a restored child has no buttons";

        ::SendMessageW(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
        Settle();
        std::vector<int> ids = Ids(bar);
        EXPECT_EQ(c.buttons, std::vector<int>(ids.begin() + 3, ids.end()));
        for (int i = 3; i < bar->GetControlCount(); ++i) {
            CKitControl* button = bar->GetControl(i);
            EXPECT_TRUE(button->IsTemporary());
            EXPECT_EQ(0x1Bu, button->GetFlags());
        }

        // Restoring the child takes every button away at the next refresh.
        ::SendMessageW(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child), 0);
        Settle();
        EXPECT_EQ(3, bar->GetControlCount());
        ::SendMessageW(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
        Settle();
    }
}

TEST_F(MenuBarTest, ButtonsStandAtTheRightEndAndSendTheirCommandsToTheChild)
{
    Load();
    HWND child = NewMaximisedChild();
    ASSERT_EQ(6, bar->GetControlCount());
    CRect rcBar;
    bar->GetClientRect(&rcBar);
    CKitControl* close = bar->GetControls()->FindById(KIT_ID_MENUBAR_CLOSE);
    EXPECT_GE(close->GetRect().right, rcBar.right - 6);
    EXPECT_LT(bar->GetControl(2)->GetRect().right, bar->GetControl(3)->GetRect().left);
    EXPECT_EQ(CSize(16, 16), close->GetRect().Size());

    bar->GetControls()->FindById(KIT_ID_MENUBAR_RESTORE)->OnExecute();
    Settle();
    BOOL maximised = TRUE;
    EXPECT_EQ(child, bar->GetActiveMdiChild(&maximised));
    EXPECT_FALSE(maximised);
    EXPECT_EQ(3, bar->GetControlCount());

    ::SendMessageW(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
    Settle();
    bar->GetControls()->FindById(KIT_ID_MENUBAR_CLOSE)->OnExecute();
    Settle();
    EXPECT_FALSE(::IsWindow(child));
    EXPECT_EQ(3, bar->GetControlCount());

    // Without an MDI client the next refresh removes the buttons.
    child = NewMaximisedChild();
    ASSERT_EQ(6, bar->GetControlCount());
    ::DestroyWindow(client);
    ::PostMessageW(bar->m_hWnd, WM_TIMER, KIT_TIMER_MDIREFRESH, 0);
    Settle();
    EXPECT_EQ(3, bar->GetControlCount());
}

TEST_F(MenuBarTest, TheSystemMenuPopupShowsTheChildsOwnMenu)
{
    Load();
    bar->SetFlags(KIT_MENUBAR_SHOWSYSICON);
    HWND child = NewChild(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // A system menu of known items: a separator, a shortcut text, a
    // default, a disabled item and an application command.
    HMENU sys = ::GetSystemMenu(child, FALSE);
    ASSERT_NE(nullptr, sys);
    while (::GetMenuItemCount(sys) > 0)
        ::DeleteMenu(sys, 0, MF_BYPOSITION);
    ::AppendMenuW(sys, MF_STRING, SC_RESTORE, L"&Restore");
    ::AppendMenuW(sys, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(sys, MF_STRING, SC_CLOSE, L"&Close\tCtrl+F4");
    ::AppendMenuW(sys, MF_STRING | MF_GRAYED, SC_NEXTWINDOW, L"Nex&t");
    ::AppendMenuW(sys, MF_STRING, 48733, L"&Cascade");
    ::SetMenuDefaultItem(sys, SC_CLOSE, FALSE);

    ::SendMessageW(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
    Settle();
    CKitControl* first = bar->GetControl(0);
    ASSERT_EQ(KIT_ID_MENUBAR_SYSMENU, first->GetId());
    EXPECT_EQ(ControlTypePopup, first->GetType());
    EXPECT_TRUE(first->IsTemporary());
    auto* popup = static_cast<CKitMenuBar::CControlMDISysMenuPopup*>(first);
    EXPECT_NE(nullptr, popup->GetSmallIcon());
    CKitCommandBar* menu = first->GetCommandBar();
    ASSERT_NE(nullptr, menu);
    EXPECT_FALSE(menu->IsCustomizable());
    ASSERT_EQ((std::vector<int>{SC_RESTORE, SC_CLOSE, SC_NEXTWINDOW, 48733}), Ids(menu));
    EXPECT_STREQ(L"&Close", menu->GetControl(1)->GetCaption().GetString());
    EXPECT_STREQ(L"Ctrl+F4", menu->GetControl(1)->GetShortcutText().GetString());
    EXPECT_FALSE(menu->GetControl(0)->GetBeginGroup());
    EXPECT_TRUE(menu->GetControl(1)->GetBeginGroup());
    EXPECT_TRUE(menu->GetControl(1)->IsDefaultItem());
    EXPECT_FALSE(menu->GetControl(0)->IsDefaultItem());
    EXPECT_FALSE(menu->GetControl(2)->GetEnabled());
    EXPECT_TRUE(menu->GetControl(0)->GetEnabled());
    EXPECT_EQ(0x08u, menu->GetControl(0)->GetFlags());

    // Without the flag, or for a restored child, the popup goes.
    bar->SetFlags(0, KIT_MENUBAR_SHOWSYSICON);
    ::PostMessageW(bar->m_hWnd, WM_TIMER, KIT_TIMER_MDIREFRESH, 0);
    Settle();
    EXPECT_EQ(nullptr, bar->GetControls()->FindById(KIT_ID_MENUBAR_SYSMENU));
}

TEST_F(MenuBarTest, DocumentMenusSwitchTheWholeControlSet)
{
    Load();
    CMenu wallMenu;
    ASSERT_TRUE(wallMenu.LoadMenu(kWallMenu));
    const std::vector<CString> frameCaptions = Captions(bar);
    const std::vector<CString> wallCaptions{L"&File", L"W&all", L"&Scene", L"&Window"};

    site->SetCurrentDocTemplate(kWallMenu);
    ::SendMessageW(client, WM_MDISETMENU, reinterpret_cast<WPARAM>(wallMenu.GetSafeHmenu()), 0);
    EXPECT_EQ(wallCaptions, Captions(bar));
    EXPECT_EQ(kWallMenu, bar->GetCurrentMenuId());
    EXPECT_EQ(nullptr, ::GetMenu(frame->m_hWnd));
    ASSERT_EQ(2, bar->GetMDIMenus()->GetCount());
    CKitMenuBarMDIMenuInfo* defaultInfo = bar->GetMDIMenus()->Lookup(kFrameMenu);
    ASSERT_NE(nullptr, defaultInfo);
    EXPECT_NE(nullptr, bar->GetControls()->GetOriginalControls());

    // Back to the frame's own menu: its entry leaves the map...
    site->SetCurrentDocTemplate(0);
    ::SendMessageW(client, WM_MDISETMENU, 0, 0);
    EXPECT_EQ(frameCaptions, Captions(bar));
    EXPECT_EQ(kFrameMenu, bar->GetCurrentMenuId());
    EXPECT_EQ(nullptr, bar->GetMDIMenus()->Lookup(kFrameMenu));
    EXPECT_NE(nullptr, bar->GetMDIMenus()->Lookup(kWallMenu));

    // ...and the next switch away stores it again from the live controls,
    // the document menu's customization kept.
    bar->GetControls()->Remove(1);
    CKitControls* live = bar->GetControls();
    site->SetCurrentDocTemplate(kWallMenu);
    ::SendMessageW(client, WM_MDISETMENU, reinterpret_cast<WPARAM>(wallMenu.GetSafeHmenu()), 0);
    EXPECT_EQ(wallCaptions, Captions(bar));
    ASSERT_NE(nullptr, bar->GetMDIMenus()->Lookup(kFrameMenu));
    EXPECT_EQ(live, bar->GetMDIMenus()->Lookup(kFrameMenu)->m_pControls);
    EXPECT_EQ(2, live->GetCount());

    // The same menu again changes nothing; with the flag, menus are ignored.
    ::SendMessageW(client, WM_MDISETMENU, reinterpret_cast<WPARAM>(wallMenu.GetSafeHmenu()), 0);
    EXPECT_EQ(wallCaptions, Captions(bar));
    bar->SetFlags(KIT_MENUBAR_IGNORESETMENU);
    site->SetCurrentDocTemplate(0);
    ::SendMessageW(client, WM_MDISETMENU, 0, 0);
    EXPECT_EQ(kWallMenu, bar->GetCurrentMenuId());
    EXPECT_EQ(nullptr, ::GetMenu(frame->m_hWnd));

    // A hidden bar still keeps the frame without a menu of its own.
    bar->SetVisible(FALSE);
    ::SendMessageW(client, WM_MDISETMENU, reinterpret_cast<WPARAM>(wallMenu.GetSafeHmenu()), 0);
    EXPECT_EQ(nullptr, ::GetMenu(frame->m_hWnd));
}

TEST_F(MenuBarTest, ASwitchClosesThePopupOfTheControlsItTakesAway)
{
    Load();
    bar->InternalAddRef();
    site->AddBar(bar);
    ASSERT_TRUE(site->OnSystemKey('E'));
    CKitControl* edit = bar->GetControl(1);
    ASSERT_TRUE(edit->IsPopupOpen());
    CMenu wallMenu;
    ASSERT_TRUE(wallMenu.LoadMenu(kWallMenu));
    bar->SwitchMDIMenu(kWallMenu, &wallMenu);
    EXPECT_FALSE(edit->IsPopupOpen());
    EXPECT_EQ(-1, bar->GetPopupedIndex());
    EXPECT_EQ(-1, bar->GetHotIndex());
}

TEST_F(MenuBarTest, WithoutQuickCustomizeADocumentMenuReloadsTheBar)
{
    Load();
    site->EnableQuickCustomize(FALSE);
    CMenu wallMenu;
    ASSERT_TRUE(wallMenu.LoadMenu(kWallMenu));
    bar->SwitchMDIMenu(kWallMenu, &wallMenu);
    EXPECT_EQ(4, bar->GetControlCount());
    EXPECT_EQ(0, bar->GetMDIMenus()->GetCount());
    EXPECT_EQ(kWallMenu, bar->GetCurrentMenuId());
}

TEST_F(MenuBarTest, ACustomizedDefaultMenuIsWorthSavingBesideUnchangedDocumentMenus)
{
    Load();
    bar->GetControls()->CreateOriginalControls();
    CMenu wallMenu;
    ASSERT_TRUE(wallMenu.LoadMenu(kWallMenu));
    EXPECT_FALSE(bar->IsStateWorthSaving());

    // The frame's menu loses an entry; a document menu is visited and left.
    bar->GetControls()->Remove(2);
    bar->SwitchMDIMenu(kWallMenu, &wallMenu);
    bar->SwitchMDIMenu(kFrameMenu, nullptr);
    ASSERT_EQ(1, bar->GetMDIMenus()->GetCount());
    EXPECT_TRUE(bar->IsStateWorthSaving());
    EXPECT_FALSE(bar->GetMDIMenus()->Lookup(kWallMenu)->m_bChanged);

    // A changed document menu is marked; saving switches back to the default.
    bar->SwitchMDIMenu(kWallMenu, &wallMenu);
    bar->GetControls()->Remove(0);
    EXPECT_TRUE(bar->IsStateWorthSaving());
    EXPECT_EQ(kFrameMenu, bar->GetCurrentMenuId());
    EXPECT_TRUE(bar->IsDefaultMenuRestored());
    EXPECT_TRUE(bar->GetMDIMenus()->Lookup(kWallMenu)->m_bChanged);

    bar->SetCustomizable(FALSE);
    EXPECT_FALSE(bar->IsStateWorthSaving());
}

// The stored state brings the menu and a changed document menu back into a
// fresh bar; storing leaves the live bar on its default menu.
TEST_F(MenuBarTest, StoredStateBringsBackTheMenuAndItsChangedDocumentMenu)
{
    Load();
    CMenu wallMenu;
    ASSERT_TRUE(wallMenu.LoadMenu(kWallMenu));
    bar->SwitchMDIMenu(kWallMenu, &wallMenu);
    const int wallControls = bar->GetControlCount();
    bar->GetControls()->Remove(0);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CKitPropExchangeArchive px(ar);
        ASSERT_TRUE(KitSaveCommandBarState(bar, &px));
    }
    EXPECT_EQ(kFrameMenu, bar->GetCurrentMenuId());

    auto* fresh = new CKitMenuBar();
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        CKitPropExchangeArchive px(ar);
        EXPECT_TRUE(KitLoadCommandBarState(fresh, &px));
    }
    EXPECT_EQ(kFrameMenu, fresh->GetDefaultMenuId());
    CKitMenuBarMDIMenuInfo* wall = fresh->GetMDIMenus()->Lookup(kWallMenu);
    ASSERT_NE(nullptr, wall);
    EXPECT_EQ(wallControls - 1, wall->m_pControls->GetCount());
    fresh->InternalRelease();
}

TEST_F(MenuBarTest, ResetReloadsTheCurrentMenuAndKeepsTheChildButtons)
{
    Load();
    NewMaximisedChild();
    bar->GetControls()->Remove(0);
    bar->ResetToOriginal(FALSE);
    EXPECT_EQ(6, bar->GetControlCount());
    EXPECT_STREQ(L"&File", bar->GetControl(0)->GetCaption().GetString());
    EXPECT_EQ(KIT_ID_MENUBAR_CLOSE, bar->GetControl(5)->GetId());
}

// The site hears of a reset only when the current menu could be read again:
// with that menu missing from the module nothing was reset.
TEST_F(MenuBarTest, ResetTellsTheSiteOnlyWhenTheMenuCameBack)
{
    Load();
    testsupport::MessageCounter watch(frame->m_hWnd, WM_CMDBAR_BARRESET);
    bar->ResetToOriginal(FALSE);
    EXPECT_EQ(1, watch.Count());
    // Without quick customizing the bar simply shows another menu's items.
    site->EnableQuickCustomize(FALSE);
    CMenu wallMenu;
    ASSERT_TRUE(wallMenu.LoadMenu(kWallMenu));
    bar->SwitchMDIMenu(48999, &wallMenu);
    ASSERT_EQ(48999u, bar->GetCurrentMenuId());
    ASSERT_EQ(nullptr, bar->GetControls()->GetOriginalControls());
    const std::vector<int> before = Ids(bar);
    bar->ResetToOriginal(FALSE);
    EXPECT_EQ(1, watch.Count());
    EXPECT_EQ(before, Ids(bar));
}

CKitMenuBar* g_resetMenuBar = nullptr;
bool g_resetMenuBarReleased = false;
// Once the reset's confirmation shows, the bar's last reference goes; then
// the operator confirms.
void CALLBACK ReleaseTheMenuBarThenConfirm(HWND, UINT, UINT_PTR nId, DWORD)
{
    HWND box = toolkittest::ThreadMessageBox();
    if (box == nullptr)
        return;
    ::KillTimer(nullptr, nId);
    g_resetMenuBar->InternalRelease();
    g_resetMenuBarReleased = true;
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// A menu bar whose last reference goes while its reset's confirmation shows
// (the box runs a loop of its own) is neither read nor reset afterwards.
TEST(MenuBarReset, ABarReleasedWhileItsResetConfirmationShows)
{
    testsupport::FreedMemoryTrap trap;  // a read of the bar once gone ends the program
    auto* bar = static_cast<CKitMenuBar*>(RUNTIME_CLASS(CKitMenuBar)->CreateObject());
    ASSERT_TRUE(bar->LoadMenuBar(kFrameMenu));
    ASSERT_EQ(nullptr, bar->GetControls()->GetOriginalControls());  // the bar's own reset path
    g_resetMenuBar = bar;
    g_resetMenuBarReleased = false;
    ::SetTimer(nullptr, 0, 30, ReleaseTheMenuBarThenConfirm);
    bar->ResetToOriginal(TRUE);
    EXPECT_TRUE(g_resetMenuBarReleased);
}

TEST_F(MenuBarTest, ACloneCarriesTheDefaultMenuAndTheDocumentMenus)
{
    Load();
    CMenu wallMenu;
    ASSERT_TRUE(wallMenu.LoadMenu(kWallMenu));
    bar->SwitchMDIMenu(kWallMenu, &wallMenu);
    auto* clone = static_cast<CKitMenuBar*>(bar->Clone(TRUE));
    ASSERT_TRUE(clone->IsKindOf(RUNTIME_CLASS(CKitMenuBar)));
    EXPECT_EQ(kFrameMenu, clone->GetDefaultMenuId());
    EXPECT_EQ(2, clone->GetMDIMenus()->GetCount());
    EXPECT_EQ(bar->GetMDIMenus()->Lookup(kWallMenu), clone->GetMDIMenus()->Lookup(kWallMenu));
    clone->InternalRelease();
}

TEST_F(MenuBarTest, LooksLikeAMenuWithTheChildsIconAndButtons)
{
    Load();
    bar->SetFlags(KIT_MENUBAR_SHOWSYSICON);
    NewMaximisedChild(L"Lobby wall");
    ::RedrawWindow(frame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    testsupport::SaveScreenshot(frame->m_hWnd, "menu_bar_mdi");

    // The icon, three items, minimise, restore, close.
    ASSERT_EQ((std::vector<int>{KIT_ID_MENUBAR_SYSMENU, -1, -1, -1, 9153, 9152, 9151}).size(),
        static_cast<size_t>(bar->GetControlCount()));
    ASSERT_EQ(KIT_ID_MENUBAR_SYSMENU, bar->GetControl(0)->GetId());
    const CRect items(bar->GetControl(1)->GetRect().TopLeft(), bar->GetControl(3)->GetRect().BottomRight());
    const CRect buttons(bar->GetControl(4)->GetRect().TopLeft(), bar->GetControl(6)->GetRect().BottomRight());
    CRect rcBar;
    bar->GetClientRect(&rcBar);
    EXPECT_LE(bar->GetControl(0)->GetRect().right, items.left);
    EXPECT_GE(buttons.left, rcBar.right - 60);
    const CRect gap(items.right + 2, items.top, buttons.left - 2, items.bottom);
    ASSERT_GT(gap.Width(), 100);

    // Ink: whatever stands apart from the bar's face, sampled in the gap
    // between the last item and the buttons (the thin minimise bar is
    // smoothed to grey, the icon is in colour).
    const testsupport::WindowPixels pixels = testsupport::CaptureClient(bar->m_hWnd);
    const COLORREF face = pixels.ColorAt(gap.CenterPoint().x, gap.CenterPoint().y);
    auto ink = [&pixels, face](const CRect& area) {
        int n = 0;
        for (int y = std::max(0, static_cast<int>(area.top)); y < area.bottom && y < pixels.height; ++y)
            for (int x = std::max(0, static_cast<int>(area.left)); x < area.right && x < pixels.width; ++x) {
                const COLORREF c = pixels.ColorAt(x, y);
                n += std::abs(GetRValue(c) - GetRValue(face)) + std::abs(GetGValue(c) - GetGValue(face)) +
                    std::abs(GetBValue(c) - GetBValue(face)) > 120;
            }
        return n;
    };
    for (int i = 0; i < bar->GetControlCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(ink(bar->GetControl(i)->GetRect()), 6);
    }
    EXPECT_EQ(0, ink(gap));
}

TEST_F(MenuBarTest, TheSystemMenuOpensWithTheCommandsIcons)
{
    Load();
    bar->SetFlags(KIT_MENUBAR_SHOWSYSICON);
    NewMaximisedChild(L"Lobby wall");
    ASSERT_EQ(KIT_ID_MENUBAR_SYSMENU, bar->GetControl(0)->GetId());
    bar->SetTrackingMode(trackingOn, FALSE, TRUE);
    bar->SetPopupedIndex(0, TRUE);
    CKitCommandBar* menu = bar->GetControl(0)->GetCommandBar();
    ASSERT_TRUE(menu != nullptr && menu->GetSafeHwnd() != nullptr && menu->IsWindowVisible());
    testsupport::PumpMessages();
    testsupport::SaveScreenshot(menu->m_hWnd, "menu_bar_system_menu");

    // The restore and close rows show their icons from the toolkit's
    // bitmap: black ink in the icon column.
    const testsupport::WindowPixels pixels = testsupport::CaptureClient(menu->m_hWnd);
    for (int id : {SC_RESTORE, SC_CLOSE}) {
        SCOPED_TRACE(id);
        CKitControl* row = menu->GetControls()->FindById(id);
        ASSERT_NE(nullptr, row);
        CRect icon = row->GetRect();
        icon.right = icon.left + icon.Height();
        EXPECT_GE(pixels.CountColor(icon, RGB(0, 0, 0)), 10);
    }
}

} // namespace
