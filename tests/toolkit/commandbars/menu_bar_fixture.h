// menu_bar_fixture.h: what the menu-bar tests share — a frame with its own
// menu, an MDI client below the bars, a site and a menu bar docked at the top.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/app/FrameIds.h"
#include "tests/support/message_pump.h"
#include "tests/toolkit/commandbars/tracking_fixture.h"
#include "toolkit/commandbars/KitMenuBar.h"

namespace menubartest {

const UINT kFrameMenu = 48730;
const UINT kWallMenu = 48740;

inline LRESULT CALLBACK MdiChildProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefMDIChildProcW(hWnd, message, wParam, lParam);
}

// The tracking fixture's frame, site and clean-up, with the frame's own
// menu, an MDI client and a menu bar (the fixture's bar) at the top.
class MenuBarTest : public trackingtest::TrackingFixture {
protected:
    void SetUp() override
    {
        InstallPopupBarFactory();  // sub-menus open popup bars
        TrackingFixture::SetUp();
        ::MoveWindow(frame->m_hWnd, 40, 40, 640, 400, TRUE);
        frameMenu = ::CreateMenu();
        ::AppendMenuW(frameMenu, MF_STRING, 1, L"&Old");
        ::SetMenu(frame->m_hWnd, frameMenu);
        CLIENTCREATESTRUCT create = {nullptr, 0xFF00};
        client = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
            WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | MDIS_ALLCHILDSTYLES, 0, 0, 100, 100, frame->m_hWnd,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(AFX_IDW_PANE_FIRST)), ::GetModuleHandleW(nullptr), &create);
        ASSERT_NE(nullptr, client);
        WNDCLASSW wc = {};
        wc.lpfnWndProc = MdiChildProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = L"MenuBarMdiChild";
        ::RegisterClassW(&wc);
        bar = static_cast<CKitMenuBar*>(RUNTIME_CLASS(CKitMenuBar)->CreateObject());
        TrackingFixture::bar = bar;  // released by the fixture
        bar->SetSite(site);
        bar->SetPositionValue(barTop);
        ASSERT_TRUE(bar->CreateToolBarWindow(frame, FALSE));
    }
    // The bar goes before the fixture's clean-up.
    void ReleaseBar()
    {
        bar->InternalRelease();
        bar = nullptr;
        TrackingFixture::bar = nullptr;
    }
    void Load()
    {
        ASSERT_TRUE(bar->LoadMenuBar(kFrameMenu));
        frame->RecalcLayout();
    }
    HWND NewChild(DWORD style, const wchar_t* title = L"Wall 1")
    {
        MDICREATESTRUCTW create = {L"MenuBarMdiChild", title, ::GetModuleHandleW(nullptr), 10, 10, 240, 160,
            style, 0};
        return reinterpret_cast<HWND>(::SendMessageW(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
    }
    // A child with every box, maximised, the refresh run.
    HWND NewMaximisedChild(const wchar_t* title = L"Wall 1")
    {
        HWND child = NewChild(WS_OVERLAPPEDWINDOW | WS_VISIBLE, title);
        ::SendMessageW(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
        Settle();
        return child;
    }
    // Runs the refresh the MDI messages posted, then the frame's layout
    // (the site leaves it to the frame until bars dock in dock bars).
    void Settle()
    {
        testsupport::PumpMessages();
        frame->RecalcLayout();
    }

    HMENU frameMenu = nullptr;
    HWND client = nullptr;
    CKitMenuBar* bar = nullptr;
};

} // namespace menubartest
