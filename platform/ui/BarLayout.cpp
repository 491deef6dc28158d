// BarLayout.cpp: control-bar layout with WM_SIZEPARENT (AfxRepositionBars,
// AfxRepositionWindow) and CWnd::RepositionBars over it.
#include "platform/ui/BarLayout.h"

#include "platform/core/Debug.h"
#include "platform/core/Geometry.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/Wnd.h"

// A layout pass sends one AFX_SIZEPARENTPARAMS to a window's bars in turn, then gives the
// remaining rectangle to the left-over pane. That structure is the shared state: bars take their
// room from its rect, and AfxRepositionWindow replaces its hDWP after each deferral. The collected
// moves take effect together at EndDeferWindowPos, while a query pass carries no hDWP and returns
// before that.
void AFXAPI AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect)
{
    // A layout without a deferral is a query (reposQuery): nothing moves.
    if (lpLayout != nullptr && lpLayout->hDWP == nullptr)
        return;
    HWND hWndParent = ::GetParent(hWnd);
    // GetWindowRect answers in screen coordinates but lpRect is in the parent's client
    // coordinates, so both corners are mapped before comparing.
    CRect current;
    ::GetWindowRect(hWnd, &current);
    ::MapWindowPoints(nullptr, hWndParent, reinterpret_cast<LPPOINT>(&current), 2);
    // Moving a window that is already there would only make it flicker.
    if (current == *lpRect)
        return;
    if (lpLayout != nullptr) {
        // DeferWindowPos may return a different handle, so the new one must be stored. If it fails
        // it returns null, and later calls in this pass then move nothing.
        lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, hWnd, nullptr, lpRect->left, lpRect->top,
            lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
            SWP_NOACTIVATE | SWP_NOZORDER);
    } else {
        ::SetWindowPos(hWnd, nullptr, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
            lpRect->bottom - lpRect->top, SWP_NOACTIVATE | SWP_NOZORDER);
    }
}

void AFXAPI AfxRepositionBars(CWnd* pWnd, UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver,
                              UINT nFlag, LPRECT lpRectParam, LPCRECT lpRectClient, BOOL bStretch)
{
    AFX_SIZEPARENTPARAMS layout = {};
    layout.bStretch = bStretch;
    if (lpRectClient != nullptr)
        layout.rect = *lpRectClient;
    else
        pWnd->GetClientRect(&layout.rect);
    // The 8 is only a starting capacity; the system enlarges the structure when more windows are
    // deferred.
    layout.hDWP = nFlag != reposQuery ? ::BeginDeferWindowPos(8) : nullptr;

    // Each bar takes its room from the rectangle, in z order.
    HWND hWndLeftOver = nullptr;
    for (HWND hWndChild = ::GetWindow(pWnd->GetSafeHwnd(), GW_CHILD); hWndChild != nullptr;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        UINT nIDC = UINT(::GetDlgCtrlID(hWndChild));
        // This test comes first, so the pane gets no WM_SIZEPARENT even when its id lies inside
        // the bar range.
        if (nIDC == nIDLeftOver)
            hWndLeftOver = hWndChild;
        else if (nIDC >= nIDFirst && nIDC <= nIDLast && CWnd::FromHandlePermanent(hWndChild) != nullptr)
            ::SendMessageW(hWndChild, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }

    if (nFlag == reposQuery) {
        ASSERT(lpRectParam != nullptr);
        if (lpRectParam == nullptr)
            return;
        // Stretched, the caller gets the rectangle left over; otherwise a size at the origin, so a
        // sizeTotal of 300 by 26 gives (0, 0, 300, 26).
        if (bStretch) {
            ::CopyRect(lpRectParam, &layout.rect);
        } else {
            lpRectParam->left = lpRectParam->top = 0;
            lpRectParam->right = layout.sizeTotal.cx;
            lpRectParam->bottom = layout.sizeTotal.cy;
        }
        return;
    }

    // What is left goes to the pane, less the extra borders.
    if (nIDLeftOver != 0 && hWndLeftOver != nullptr) {
        // All four members are border widths, not coordinates: (0, 0, 300, 200) with borders of 2
        // becomes (2, 2, 298, 198).
        if (nFlag == reposExtra && lpRectParam != nullptr) {
            layout.rect.left += lpRectParam->left;
            layout.rect.top += lpRectParam->top;
            layout.rect.right -= lpRectParam->right;
            layout.rect.bottom -= lpRectParam->bottom;
        }
        if (CWnd* pLeftOver = CWnd::FromHandle(hWndLeftOver))
            pLeftOver->CalcWindowRect(&layout.rect);
        AfxRepositionWindow(&layout, hWndLeftOver, &layout.rect);
    }
    // A null handle must not reach EndDeferWindowPos, so it is tested first.
    if (layout.hDWP == nullptr || !::EndDeferWindowPos(layout.hDWP))
        TRACE(L"AfxRepositionBars: the windows could not be moved\n");
}

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag,
                          LPRECT lpRectParam, LPCRECT lpRectClient, BOOL bStretch)
{
    AfxRepositionBars(this, nIDFirst, nIDLast, nIDLeftOver, nFlag, lpRectParam, lpRectClient,
        bStretch);
}
