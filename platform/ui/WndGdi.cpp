// WndGdi.cpp: the CWnd members and handler signatures that hand out DC,
// font, region, menu and scroll-bar objects.
#include "platform/ui/Wnd.h"

#include "platform/core/Debug.h"
#include "platform/ui/DC.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ScrollBar.h"

namespace {

// Wraps Win32 calls on a window so that callers deal in CDC, CFont, CRgn and CMenu objects instead
// of raw handles. Handles that come back from the system go through the matching class's
// FromHandle(), and regions passed in are reduced to handles by RegionOf(). DispatchGdiEntry()
// works the other way: it builds such objects from a message's parameters and calls the handler
// named by a message-map entry.
HRGN RegionOf(CRgn* pRgn)
{
    return static_cast<HRGN>(pRgn->GetSafeHandle());
}

// Counts from the first of the consecutive WM_CTLCOLOR messages: WM_CTLCOLORSTATIC (0x0138) less
// WM_CTLCOLORMSGBOX (0x0132) gives 6, which is CTLCOLOR_STATIC. A message outside the range counts
// as CTLCOLOR_MSGBOX.
UINT CtlColorKind(UINT message)
{
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC
        ? message - WM_CTLCOLORMSGBOX : CTLCOLOR_MSGBOX;
}

} // namespace

// Pair this with EndPaint() on the same structure; ReleaseDC() is for the DCs of GetDC(),
// GetWindowDC() and GetDCEx().
CDC* CWnd::BeginPaint(LPPAINTSTRUCT lpPaint)
{
    ASSERT(::IsWindow(m_hWnd));
    return CDC::FromHandle(::BeginPaint(m_hWnd, lpPaint));
}

void CWnd::EndPaint(LPPAINTSTRUCT lpPaint)
{
    ::EndPaint(m_hWnd, lpPaint);
}

CDC* CWnd::GetDC()
{
    return CDC::FromHandle(::GetDC(m_hWnd));
}

CDC* CWnd::GetWindowDC()
{
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}

// With DCX_INTERSECTRGN or DCX_EXCLUDERGN the system takes over the region, so the caller must not
// use or delete it after a successful call.
CDC* CWnd::GetDCEx(CRgn* prgnClip, DWORD flags)
{
    return CDC::FromHandle(::GetDCEx(m_hWnd, RegionOf(prgnClip), flags));
}

int CWnd::ReleaseDC(CDC* pDC)
{
    return ::ReleaseDC(m_hWnd, pDC->GetSafeHdc());
}

int CWnd::GetUpdateRgn(CRgn* pRgn, BOOL bErase)
{
    return ::GetUpdateRgn(m_hWnd, RegionOf(pRgn), bErase);
}

void CWnd::InvalidateRgn(CRgn* pRgn, BOOL bErase)
{
    ::InvalidateRgn(m_hWnd, RegionOf(pRgn), bErase);
}

void CWnd::ValidateRgn(CRgn* pRgn)
{
    ::ValidateRgn(m_hWnd, RegionOf(pRgn));
}

// When a region is given, Windows ignores lpRectUpdate.
BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags)
{
    return ::RedrawWindow(m_hWnd, lpRectUpdate, RegionOf(prgnUpdate), flags);
}

int CWnd::ScrollWindowEx(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip,
    CRgn* prgnUpdate, LPRECT lpRectUpdate, UINT flags)
{
    return ::ScrollWindowEx(m_hWnd, dx, dy, lpRectScroll, lpRectClip, RegionOf(prgnUpdate),
        lpRectUpdate, flags);
}

// The window keeps the font's handle without owning it, so the font must outlive its use there.
void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    ASSERT(::IsWindow(m_hWnd));
    ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(pFont->GetSafeHandle()), bRedraw);
}

CFont* CWnd::GetFont() const
{
    ASSERT(::IsWindow(m_hWnd));
    return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)));
}

CMenu* CWnd::GetMenu() const
{
    ASSERT(::IsWindow(m_hWnd));
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

// A null pMenu takes the menu off the window. The menu replaced is not destroyed; that stays with
// the caller.
BOOL CWnd::SetMenu(CMenu* pMenu)
{
    ASSERT(::IsWindow(m_hWnd));
    return ::SetMenu(m_hWnd, pMenu != nullptr ? pMenu->m_hMenu : nullptr);
}

void CWnd::DrawMenuBar()
{
    ::DrawMenuBar(m_hWnd);
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const
{
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}

BOOL CWnd::DispatchGdiEntry(const AFX_MSGMAP_ENTRY* entry, UINT message, WPARAM wParam,
    LPARAM lParam, LRESULT* pResult)
{
    AFX_PMSG pfn = entry->pfn;
    auto hDC = reinterpret_cast<HDC>(wParam);
    // The entry stores its handler under one generic pointer type, so nSig alone tells which type
    // to cast back to; a wrong pairing would call the handler with the wrong arguments.
    switch (entry->nSig) {
    case AfxSigWm_b_D:
        *pResult = (this->*reinterpret_cast<BOOL (CWnd::*)(CDC*)>(pfn))(CDC::FromHandle(hDC));
        return TRUE;
    case AfxSigWm_hbr_D_W_u:
        *pResult = reinterpret_cast<LRESULT>(
            (this->*reinterpret_cast<HBRUSH (CWnd::*)(CDC*, CWnd*, UINT)>(pfn))(
                CDC::FromHandle(hDC), FromHandle(reinterpret_cast<HWND>(lParam)),
                CtlColorKind(message)));
        return TRUE;
    case AfxSigWm_hbr_D_u:
        *pResult = reinterpret_cast<LRESULT>(
            (this->*reinterpret_cast<HBRUSH (CWnd::*)(CDC*, UINT)>(pfn))(
                CDC::FromHandle(hDC), CtlColorKind(message)));
        return TRUE;
    // A wParam of 0x00320005 arrives as code 5 (SB_THUMBTRACK) and position 50; the position has
    // 16 bits at most.
    case AfxSigWm_v_u_u_Sb:
        // A scroll-bar control adds no data to CWnd, so whatever object
        // wraps the bar (a temporary CWnd for a plain one) serves as the
        // CScrollBar the handler expects.
        (this->*reinterpret_cast<void (CWnd::*)(UINT, UINT, CScrollBar*)>(pfn))(
            LOWORD(wParam), HIWORD(wParam),
            static_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam))));
        *pResult = 0;
        return TRUE;
    case AfxSigWm_v_M_u_b:
        (this->*reinterpret_cast<void (CWnd::*)(CMenu*, UINT, BOOL)>(pfn))(
            CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam), HIWORD(lParam));
        *pResult = 0;
        return TRUE;
    case AfxSigWm_v_M:
        (this->*reinterpret_cast<void (CWnd::*)(CMenu*)>(pfn))(
            CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)));
        *pResult = 0;
        return TRUE;
    default:
        // *pResult is left untouched for a signature not listed here.
        return FALSE;
    }
}
