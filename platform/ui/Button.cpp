// Button.cpp: CButton creation and owner drawing.
#include "platform/ui/Button.h"

#include "platform/core/Debug.h"

// Creates the system's BUTTON control and turns a WM_DRAWITEM passed on to the button into a call
// of the virtual DrawItem.
IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                     UINT nID)
{
    return CWnd::Create(L"BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT)
{
    // An owner-drawn button's class must draw it.
    ASSERT(FALSE);
}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    // The caller may pass no result slot; the TRUE returned below marks the message as handled
    // either way.
    if (pResult)
        *pResult = TRUE;
    return TRUE;
}
