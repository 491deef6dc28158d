// RedrawGuard.cpp: CRedrawGuard (see RedrawGuard.h).
#include "ports/RedrawGuard.h"

#include "platform/ui/Wnd.h"

// Stops a window's painting with WM_SETREDRAW and turns it on again with one full repaint; a null
// handle, given or left by a release, makes every step a no-op.
CRedrawGuard::CRedrawGuard(CWnd* window) : CRedrawGuard(window ? window->m_hWnd : nullptr) {}

CRedrawGuard::CRedrawGuard(HWND window) : m_hWnd(window)
{
    if (m_hWnd)
        ::SendMessageW(m_hWnd, WM_SETREDRAW, FALSE, 0);
}

void CRedrawGuard::Release()
{
    if (!m_hWnd)
        return;
    ::SendMessageW(m_hWnd, WM_SETREDRAW, TRUE, 0);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    m_hWnd = nullptr;
}
