// RedrawGuard.h: CRedrawGuard, a scoped redraw lock on one window for the
// bulk changes of a list or tree: drawing is off from construction until
// the release, which repaints the whole window once.
#pragma once

#include <windows.h>

class CWnd;

class CRedrawGuard {
public:
    // A null window makes the guard do nothing.
    explicit CRedrawGuard(CWnd* window);
    explicit CRedrawGuard(HWND window);
    ~CRedrawGuard() { Release(); }
    CRedrawGuard(const CRedrawGuard&) = delete;
    CRedrawGuard& operator=(const CRedrawGuard&) = delete;

    // Drawing on again, the whole window repainted (invalidate, erase,
    // update now); the window is forgotten, so a second release does nothing.
    void Release();

private:
    HWND m_hWnd;
};
