// KitCustomizeDragManager.cpp: the modal drag of a control between the
// site's bars while customizing (see the header).
#include "toolkit/commandbars/KitCustomizeDragManager.h"

#include <algorithm>

#include "platform/ui/Wnd.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"

CKitCustomizeDragManager::CKitCustomizeDragManager(CKitCommandBarSite* pSite) : m_pSite(pSite)
{
    m_hCursorNoDrop = ::LoadCursorW(nullptr, IDC_NO);
    m_hCursorMove = ::LoadCursorW(nullptr, IDC_ARROW);
    m_hCursorCopy = ::LoadCursorW(nullptr, IDC_UPARROW);
}

CKitCustomizeDragManager::~CKitCustomizeDragManager() = default;

void CKitCustomizeDragManager::SetCursors(HCURSOR hNoDrop, HCURSOR hMove, HCURSOR hCopy)
{
    m_hCursorNoDrop = hNoDrop;
    m_hCursorMove = hMove;
    m_hCursorCopy = hCopy;
}

void CKitCustomizeDragManager::RegisterBar(CKitCommandBar* pBar)
{
    if (pBar != nullptr && !IsRegistered(pBar))
        m_arrBars.push_back(pBar);
}

void CKitCustomizeDragManager::UnregisterBar(CKitCommandBar* pBar)
{
    m_arrBars.erase(std::remove(m_arrBars.begin(), m_arrBars.end(), pBar), m_arrBars.end());
    if (m_pTarget == pBar)
        m_pTarget = nullptr;  // a target destroyed during the drag gets no more calls
}

BOOL CKitCustomizeDragManager::IsRegistered(const CKitCommandBar* pBar) const
{
    return std::find(m_arrBars.begin(), m_arrBars.end(), pBar) != m_arrBars.end();
}

CPoint CKitCustomizeDragManager::ToClient(CKitCommandBar* pBar, CPoint ptScreen) const
{
    if (pBar != nullptr && pBar->GetSafeHwnd() != nullptr)
        ::ScreenToClient(pBar->GetSafeHwnd(), &ptScreen);
    return ptScreen;
}

void CKitCustomizeDragManager::LeaveTarget()
{
    CKitCommandBar* pTarget = m_pTarget;
    m_pTarget = nullptr;
    if (pTarget != nullptr)
        pTarget->OnCustomizeDragLeave();
}

void CKitCustomizeDragManager::UpdateCursor()
{
    if (m_pTarget == nullptr)
        m_hCursorShown = m_hCursorNoDrop;
    else
        m_hCursorShown = (!m_bMove || m_bFromOutside) ? m_hCursorCopy : m_hCursorMove;
    ::SetCursor(m_hCursorShown);
}

void CKitCustomizeDragManager::DragOver(CPoint ptScreen)
{
    const HWND hWndAt = ::WindowFromPoint(ptScreen);
    CKitCommandBar* pHit = nullptr;
    for (auto it = m_arrBars.rbegin(); it != m_arrBars.rend() && pHit == nullptr; ++it) {
        const HWND hBar = (*it)->GetSafeHwnd();
        RECT rc;
        if (hBar != nullptr && ::IsWindowVisible(hBar) && ::GetWindowRect(hBar, &rc) && ::PtInRect(&rc, ptScreen) &&
            (hWndAt == hBar || ::IsChild(hBar, hWndAt)))
            pHit = *it;
    }
    if (pHit == nullptr) {
        LeaveTarget();
    } else if (pHit == m_pTarget) {
        pHit->OnCustomizeDragOver(m_pControl, ToClient(pHit, ptScreen));
    } else {
        LeaveTarget();
        // The bar takes the drop only when it offers an effect: it refuses
        // a control that may not go there (a popup into its own submenu).
        // Bars that may not be customized take no drops unless the site
        // lets every bar be customized.
        const DWORD dwEffect = pHit->OnCustomizeDragEnter(m_pControl, ToClient(pHit, ptScreen));
        const BOOL bAccepts = dwEffect != DROPEFFECT_NONE &&
            (pHit->IsCustomizable() || (m_pSite != nullptr && m_pSite->GetOptions()->bCustomizeNonCustomizable));
        if (bAccepts && IsRegistered(pHit))
            m_pTarget = pHit;
    }
    UpdateCursor();
}

int CKitCustomizeDragManager::DoDrag(CKitControl* pControl, BOOL bFromOutside)
{
    if (m_pSite == nullptr || pControl == nullptr)
        return dragNone;
    CWnd* pCapture = m_pCaptureWnd != nullptr ? m_pCaptureWnd : m_pSite->GetSiteWindow();
    const HWND hCapture = pCapture != nullptr ? pCapture->GetSafeHwnd() : nullptr;
    if (hCapture == nullptr)
        return dragNone;
    m_pControl = pControl;
    m_bFromOutside = bFromOutside;
    m_hwndCapture = hCapture;
    m_bMove = FALSE;
    m_pTarget = nullptr;
    ::GetCursorPos(&m_ptStart);
    CPoint ptLast = m_ptStart;
    ::SetCapture(hCapture);

    int nResult = dragCancelled;
    BOOL bMoved = FALSE;
    BOOL bDrop = FALSE;
    BOOL bEnded = FALSE;
    while (!bEnded && ::GetCapture() == hCapture) {
        MSG msg;
        const BOOL bGot = ::GetMessageW(&msg, nullptr, 0, 0);
        if (bGot <= 0) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));  // the application still quits
            nResult = dragCancelled;
            break;
        }
        switch (msg.message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
            if (msg.wParam == VK_ESCAPE) {
                if (msg.message == WM_KEYDOWN) {
                    nResult = dragCancelled;
                    bEnded = TRUE;
                }
            } else if (msg.wParam == VK_CONTROL) {
                m_bMove = msg.message == WM_KEYUP;
                UpdateCursor();
            }
            break;
        case WM_MOUSEMOVE: {
            CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
            ::ClientToScreen(msg.hwnd, &pt);
            ptLast = pt;
            if (!bMoved) {
                bMoved = TRUE;
                // The control's own bar closes its popups and clears its hot control.
                DWORD dwEffect = 0;
                m_pControl->OnCustomizeDragOver(m_pControl, ToClient(m_pControl->GetParent(), pt), &dwEffect);
            }
            m_bMove = ::GetKeyState(VK_CONTROL) >= 0;
            DragOver(pt);
            nResult = dragNone;
            if ((msg.wParam & MK_LBUTTON) == 0) {
                bDrop = TRUE;
                bEnded = TRUE;
            }
            break;
        }
        case WM_LBUTTONUP: {
            // The drop lands where the button went up, which may lie past
            // the last move, and on the bar that lies there (if it takes it).
            CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
            if (msg.hwnd != nullptr && ::ClientToScreen(msg.hwnd, &pt)) {
                // Past the last move and off the bar it found, the bar there
                // is asked (a release before any move stays a cancel).
                RECT rcTarget;
                const HWND hTarget = m_pTarget != nullptr ? m_pTarget->GetSafeHwnd() : nullptr;
                if (bMoved && pt != ptLast &&
                    (hTarget == nullptr || !::GetWindowRect(hTarget, &rcTarget) || !::PtInRect(&rcTarget, pt)))
                    DragOver(pt);
                ptLast = pt;
            }
            bDrop = TRUE;
            bEnded = TRUE;
            break;
        }
        case WM_RBUTTONDOWN:
            nResult = dragCancelled;
            bEnded = TRUE;
            break;
        default:
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
            break;
        }
    }
    if (!bEnded)
        nResult = dragCancelled;  // the capture was lost (or the application quits)

    if (bDrop && m_pTarget != nullptr) {
        CKitCommandBar* pTarget = m_pTarget;
        DWORD dwEffect = (m_bMove && !m_bFromOutside) ? dragMoved : dragCopied;
        pTarget->OnCustomizeDrop(m_pControl, dwEffect, ToClient(pTarget, ptLast), ToClient(pTarget, m_ptStart));
        nResult = static_cast<int>(dwEffect);
        m_pTarget = nullptr;
    }
    LeaveTarget();
    if (::GetCapture() == hCapture)
        ::ReleaseCapture();
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    m_hCursorShown = nullptr;
    m_pControl = nullptr;
    m_hwndCapture = nullptr;
    return nResult;
}
