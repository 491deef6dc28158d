// A shown top-level window whose command-bar site draws its frame (the
// frame hook), with a paint manager of a given theme. The window records
// the system commands it gets and carries none of them out (a close button
// test must not close it).
#pragma once
#include <windows.h>

#include <vector>

#include "platform/ui/Wnd.h"
#include "tests/support/message_pump.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitCommandBarsFrameHook.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/themes/FramePaintManager.h"
#include "toolkit/commandbars/themes/PaintManager.h"

namespace toolkittest {

class FrameWindow {
public:
    explicit FrameWindow(int nTheme, DWORD style = WS_OVERLAPPEDWINDOW, RECT rc = {60, 60, 420, 300})
    {
        Commands().clear();
        static ATOM atom = 0;
        if (atom == 0) {
            WNDCLASSEXW wc = {};
            wc.cbSize = sizeof(wc);
            wc.lpfnWndProc = &Proc;
            wc.hInstance = ::GetModuleHandleW(nullptr);
            wc.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
            wc.hIconSm = ::LoadIconW(nullptr, IDI_APPLICATION);
            wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
            wc.hbrBackground = ::CreateSolidBrush(kClient);
            wc.lpszClassName = L"FrameHookTestWindow";
            atom = ::RegisterClassExW(&wc);
        }
        hwnd = ::CreateWindowExW(0, L"FrameHookTestWindow", L"Wall 1 - Orvanta", style, rc.left, rc.top,
            rc.right - rc.left, rc.bottom - rc.top, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        wnd.Attach(hwnd);
        site.SetSiteWindow(&wnd);
        CKitPaintManager* pPaintManager = CKitPaintManager::CreateTheme(nTheme);
        site.SetPaintManager(pPaintManager);
        ::ShowWindow(hwnd, SW_SHOWNORMAL);
        ::UpdateWindow(hwnd);
        site.EnableFrameTheme(TRUE);
        testsupport::PumpMessages();
    }
    ~FrameWindow()
    {
        site.EnableFrameTheme(FALSE);
        wnd.Detach();
        ::DestroyWindow(hwnd);
        testsupport::PumpMessages();
    }
    FrameWindow(const FrameWindow&) = delete;
    FrameWindow& operator=(const FrameWindow&) = delete;

    CKitCommandBarsFrameHook* Hook() const { return site.GetFrameHook(); }
    CKitFramePaintManager* Painter() const { return site.GetPaintManager()->GetFramePaintManager(); }
    // A caption button of the hook by its system command.
    CKitControl* Button(int nId) const { return Hook()->GetCaptionButtons()->FindById(nId); }
    // A point of the window (frame included) on the screen.
    POINT ScreenPoint(POINT window) const
    {
        RECT rc;
        ::GetWindowRect(hwnd, &rc);
        return POINT{rc.left + window.x, rc.top + window.y};
    }
    // The same point in client coordinates (negative above the client area).
    POINT ClientPoint(POINT window) const
    {
        POINT pt = ScreenPoint(window);
        ::ScreenToClient(hwnd, &pt);
        return pt;
    }
    LRESULT HitTest(POINT window) const
    {
        const POINT pt = ScreenPoint(window);
        return ::SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    }

    static std::vector<WPARAM>& Commands()
    {
        static std::vector<WPARAM> commands;
        return commands;
    }
    static constexpr COLORREF kClient = RGB(236, 240, 226);

    HWND hwnd = nullptr;
    CWnd wnd;
    CKitCommandBarSite site;

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
    {
        if (nMessage == WM_SYSCOMMAND) {
            Commands().push_back(wParam & 0xFFF0);
            return 0;
        }
        return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
    }
};

} // namespace toolkittest
