// A shown top-level window whose command-bar site (of a class the test may
// choose) draws its frame (the frame hook), with a paint manager of a given
// theme. The window records the system commands it gets and carries none of
// them out (a close button test must not close it).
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

// The window of a frame fixture: made once per fixture, it records the
// system commands it gets.
class FrameWindowBase {
public:
    static std::vector<WPARAM>& Commands()
    {
        static std::vector<WPARAM> commands;
        return commands;
    }
    static constexpr COLORREF kClient = RGB(236, 240, 226);

    HWND hwnd = nullptr;
    CWnd wnd;

protected:
    void CreateFrameWindow(DWORD style, RECT rc)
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
    }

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

// Site: the command-bar site (a test site may make its own frame hook).
template <class Site = CKitCommandBarSite>
class FrameWindowOf : public FrameWindowBase {
public:
    explicit FrameWindowOf(int nTheme, DWORD style = WS_OVERLAPPEDWINDOW, RECT rc = {60, 60, 420, 300})
    {
        CreateFrameWindow(style, rc);
        site.SetSiteWindow(&wnd);
        CKitPaintManager* pPaintManager = CKitPaintManager::CreateTheme(nTheme);
        site.SetPaintManager(pPaintManager);
        ::ShowWindow(hwnd, SW_SHOWNORMAL);
        ::UpdateWindow(hwnd);
        site.EnableFrameTheme(TRUE);
        testsupport::PumpMessages();
    }
    ~FrameWindowOf()
    {
        site.EnableFrameTheme(FALSE);
        wnd.Detach();
        ::DestroyWindow(hwnd);
        testsupport::PumpMessages();
    }
    FrameWindowOf(const FrameWindowOf&) = delete;
    FrameWindowOf& operator=(const FrameWindowOf&) = delete;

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

    Site site;
};

using FrameWindow = FrameWindowOf<>;

} // namespace toolkittest
