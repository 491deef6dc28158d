// popup_menu_fixture.h: the fixture of the toolkit tracker's tests — an
// owner frame that records its commands, a menu built as the port trees and
// the wall view build theirs, the toolkit tracker installed, and tracking
// through the context-menu manager while a script drives the popup. Include
// it in one file per test program: it defines the frame's message map.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/app/FrameWnd.h"
#include "platform/frame/ContextMenuManager.h"
#include "platform/ui/MessageMap.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/popup_script.h"
#include "toolkit/commandbars/CommandBarServices.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/KitPopupMenuTracker.h"

namespace toolkittest {

enum : UINT { kOpen = 101, kOpenPlain = 102, kRefresh = 103, kLock = 104, kUnlock = 105, kUp = 106, kDown = 107 };

class MenuOwnerFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;

protected:
    void OnCommandAny(UINT nID) { commands.push_back(nID); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MenuOwnerFrame, CFrameWnd)
    ON_COMMAND_RANGE(100, 199, OnCommandAny)
END_MESSAGE_MAP()

// A menu as the port trees and the wall view make theirs: the current
// choice the default, an entry that does not apply greyed, a state checked,
// a sub-menu with its own default.
inline HMENU PortLikeMenu()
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

inline CKitPopupBar* ShownPopup(size_t index = 0)
{
    std::vector<HWND> popups = VisiblePopups();
    if (popups.size() <= index)
        return nullptr;
    return dynamic_cast<CKitPopupBar*>(CWnd::FromHandlePermanent(popups[index]));
}

// Dark pixels (text and marks) in a rectangle of the captured popup.
inline int Ink(const testsupport::WindowPixels& pixels, const CRect& rc)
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
        testsupport::PumpMessages();
    }
    void TearDown() override
    {
        AfxSetPopupTracker(nullptr);
        frame->DestroyWindow();
        SetPopupBarFactory(nullptr);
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

}  // namespace toolkittest
