// ScrollBar.h: CScrollBar, the scroll-bar control (SB_CTL). Each member is
// the call it stands for and returns its answer.
#pragma once
#include <windows.h>

#include "platform/ui/Wnd.h"

// Wraps a stand-alone scroll bar, passing SB_CTL so that the handle itself is taken as the bar,
// not as a window with bars on its edges. Range, page and position are kept by the control, not
// here. The usual order is to set range and page, then the position, which Windows clamps to them.
class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    CScrollBar() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The leading :: is needed in these members: without it the name would resolve to the member
    // itself.
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }
    void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const { ::GetScrollRange(m_hWnd, SB_CTL, lpMinPos, lpMaxPos); }
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE)
    { ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw); }
    void ShowScrollBar(BOOL bShow = TRUE) { ::ShowScrollBar(m_hWnd, SB_CTL, bShow); }
    BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH) { return ::EnableScrollBar(m_hWnd, SB_CTL, nArrowFlags); }
    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE)
    {
        // Filled in here because Windows rejects a structure of unknown size; fMask stays the
        // caller's and picks the fields to apply.
        lpScrollInfo->cbSize = sizeof(SCROLLINFO);
        ::SetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo, bRedraw);
        return TRUE;
    }
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL)
    {
        lpScrollInfo->cbSize = sizeof(SCROLLINFO);
        // Fields outside the mask are not filled in.
        lpScrollInfo->fMask = nMask;
        return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo);
    }
    // The highest position the thumb can take: nMax - max(nPage - 1, 0).
    int GetScrollLimit();
    BOOL GetScrollBarInfo(PSCROLLBARINFO pScrollInfo) const
    {
        pScrollInfo->cbSize = sizeof(SCROLLBARINFO);
        return BOOL(SendMessage(SBM_GETSCROLLBARINFO, 0, reinterpret_cast<LPARAM>(pScrollInfo)));
    }
};
