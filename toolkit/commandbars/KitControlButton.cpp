// KitControlButton.cpp: the button's click, release and press-and-track
// loop, and the custom control's hosted window.
#include "toolkit/commandbars/KitControlButton.h"

#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/drawing/PropExchange.h"

// A press is turned into a command here, and a window of the application can be placed inside a
// button. OnClick sorts the presses: customizing and the keyboard are dealt with at once, a plain
// menu button waits for OnLButtonUp, and the rest enter PressAndTrack, which runs its own message
// loop until release or loss of capture. The custom control moves its window under the bar in
// SetRect, and later changes of flags, orientation or action reach it through
// UpdateWindowVisibility. While that window is visible it covers the button's drawing and, outside
// customizing, its clicks; otherwise the button code takes over.
IMPLEMENT_KIT_CONTROL(CKitControlButton, CKitControl)
IMPLEMENT_KIT_CONTROL(CKitControlCustom, CKitControlButton)

namespace {
const int kNotifyExecuted = 100;
} // namespace

// ---- the button ----

CKitControlButton::CKitControlButton()
{
    m_controlType = ControlTypeButton;
}

void CKitControlButton::ExchangeProperties(CKitPropExchange* pPX)
{
    CKitControl::ExchangeProperties(pPX);
    // Older stores kept a button's style after the common keys.
    if (pPX != nullptr && pPX->GetSchema() < 18)
        ExchangeIntProperty(pPX, L"Style", m_nStyle, 0);
}

void CKitControlButton::Copy(CKitControl* pControl, BOOL bRecursive)
{
    CKitControl::Copy(pControl, bRecursive);
}

CKitControl* CKitControlButton::Clone(BOOL bRecursive)
{
    return CKitControl::Clone(bRecursive);
}

void CKitControlButton::OnClick(BOOL bKeyboard, CPoint pt)
{
    if (GetEnabled() == 0)
        return;
    if (IsCustomizeMode()) {
        if (m_pParent != nullptr) {
            m_pParent->SetPopupedIndex(-1);
            m_pParent->ClearHot();
        }
        OnCustomizeMouseDown(pt);
        return;
    }
    if (bKeyboard) {
        OnExecute();
        return;
    }
    // In a menu a plain button runs on release (OnLButtonUp).
    if (m_pParent == nullptr || m_pParent->GetType() != barTypePopup || m_nExecuteOnPressInterval > 0)
        PressAndTrack(CRect(0, 0, 0, 0));
}

// This does not run a command twice for a repeating menu button: PressAndTrack takes WM_LBUTTONUP
// out of the queue in its own loop and never dispatches it.
void CKitControlButton::OnLButtonUp(CPoint /*point*/)
{
    if (GetEnabled() != 0 && m_pParent != nullptr &&
        (m_pParent->GetType() == barTypePopup || m_pParent->GetPosition() == barPopup))
        OnExecute();
}

// The site gets a notification first. WM_COMMAND with the control's id follows only when
// NotifySite returns 0, so a site that answers non-zero replaces the plain command.
void CKitControlButton::SendRepeatCommand(CWnd* pSiteWindow)
{
    NMKITCONTROL nm = {};
    if (NotifySite(pSiteWindow, kNotifyExecuted, &nm) == 0 && pSiteWindow != nullptr &&
        pSiteWindow->GetSafeHwnd() != nullptr)
        pSiteWindow->SendMessage(WM_COMMAND, static_cast<WPARAM>(m_nId), 0);
}

void CKitControlButton::PressAndTrack(CRect rc)
{
    if (rc.IsRectEmpty())
        rc = m_rcControl;
    CKitCommandBar* pParent = m_pParent;
    if (pParent == nullptr || pParent->GetSafeHwnd() == nullptr)
        return;
    pParent->SetPopupedIndex(-1);
    pParent->SetHotIndex(m_nIndex, FALSE);
    // m_nPressed is 1 while the button is held, 2 for a moment after a release inside on a bar
    // that is not a popup, and 0 otherwise.
    m_nPressed = 1;
    RedrawParent(TRUE);
    // From here on every way out must call InternalRelease once; the return above comes before the
    // reference is taken.
    InternalAddRef();  // executing may remove the control from its bar

    CWnd* pSiteWindow = pParent->GetSiteWindow();
    // Kept in a local because dispatched messages may clear m_pParent, and the timer and the
    // capture must still be undone on this same window afterwards.
    HWND hWndParent = pParent->GetSafeHwnd();
    pParent->SetCapture();
    // (0, 0) stands for "no mouse move seen yet" and is tested as such at release.
    CPoint ptLast(0, 0);
    const BOOL bRepeat = m_nExecuteOnPressInterval > 0;
    // The first command goes out at once, not after the first interval: with an interval of 200, a
    // button held for 500 ms sends at about 0, 200 and 400 ms.
    if (bRepeat) {
        ::SetTimer(hWndParent, KIT_TIMER_REPEAT_BUTTON, static_cast<UINT>(m_nExecuteOnPressInterval), nullptr);
        SendRepeatCommand(pSiteWindow);
    }

    BOOL bReleasedInside = FALSE;
    // Losing the capture, for instance to a window opened by a command, ends the press without a
    // release, and so does the control's leaving its bar.
    while (::GetCapture() == hWndParent && m_pParent != nullptr) {
        MSG msg;
        const BOOL bGot = ::GetMessageW(&msg, nullptr, 0, 0);
        if (bGot == 0) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside
            break;
        }
        if (bGot == -1)
            break;
        if (msg.message == WM_LBUTTONUP) {
            // Without a move since the press the pointer is taken to be where it was, so the
            // button's selected state alone decides. After a move the last point must also lie in
            // rc.
            bReleasedInside = m_nSelected != 0 && (ptLast == CPoint(0, 0) || rc.PtInRect(ptLast));
            break;
        }
        // Dragging off the button clears m_nSelected, so the repeat pauses outside and goes on
        // when the pointer returns; the timer itself keeps running.
        if (msg.message == WM_TIMER && msg.hwnd == hWndParent && msg.wParam == KIT_TIMER_REPEAT_BUTTON &&
            m_nSelected != 0)
            SendRepeatCommand(pSiteWindow);
        if (msg.message == WM_MOUSEMOVE) {
            // The words are read as signed because captured moves can lie left of or above the
            // bar: a low word of 0xFFF6 is x = -10, not 65526.
            ptLast = CPoint(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
            if (OnSetSelected(rc.PtInRect(ptLast) ? 1 : 0))
                RedrawParent(TRUE);
            // Moves are not dispatched, so the bar cannot make another control hot while this one
            // is held.
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }

    if (bRepeat)
        ::KillTimer(hWndParent, KIT_TIMER_REPEAT_BUTTON);
    // A repeating button has sent its commands already, so it never gets the value 2 and skips the
    // execution at release.
    m_nPressed = (bReleasedInside && !bRepeat && (m_pParent == nullptr || m_pParent->GetPosition() != barPopup)) ? 2 : 0;
    if (::GetCapture() == hWndParent)
        ::ReleaseCapture();

    // The highlight is dropped before OnExecute, so the button is no longer hot or selected while
    // its command runs.
    if (!bRepeat && m_nSelected != 0 && m_pParent != nullptr) {
        m_pParent->ClearHot();
        m_nSelected = 0;
        m_pParent->SetLastExecutedIndex(m_nIndex);
    }
    if (bReleasedInside && !bRepeat) {
        OnExecute();
        // Zero here means a button on a popup-positioned bar, or one that was reset while the
        // command ran. Either way the final redraw is left out.
        if (m_nPressed == 0) {
            InternalRelease();
            return;
        }
        m_nPressed = 0;
    } else if (bReleasedInside && m_pParent != nullptr && m_pParent->GetType() == barTypePopup &&
        m_bCloseSubMenuOnClick) {
        // A repeating menu button has sent bare commands while held; this one OnExecute follows at
        // release when the control is set to close its menu on a click.
        m_nPressed = 0;
        OnExecute();
        InternalRelease();
        return;
    }
    RedrawParent(TRUE);
    InternalRelease();
}

// ---- the custom control ----

CKitControlCustom::CKitControlCustom()
    : m_hwndControl(nullptr), m_rcBorders(0, 0, 0, 0), m_bShowWindow(TRUE), m_szControl(0, 0),
      m_nVerticalOptions(0), m_nControlId(0)
{
    m_dwFlags = ControlFlagNoMovable;
}

// The hooks must go with the control, since the window belongs to the application and may live on
// with messages still arriving.
CKitControlCustom::~CKitControlCustom()
{
    CKitHookManager::Instance().RemoveAll(this);
}

// Only the old window's hook is handled here. The new window is hooked when SetRect moves it under
// the bar, so until then it stays where the application put it.
void CKitControlCustom::SetControl(HWND hWnd)
{
    if (m_hwndControl != nullptr && m_hwndControl != hWnd)
        CKitHookManager::Instance().RemoveHook(m_hwndControl, this);
    m_hwndControl = hWnd;
}

void CKitControlCustom::UpdateWindowVisibility()
{
    // The parent test leaves alone a window that has not been moved into this bar yet, or that a
    // copy of the control has since taken to another bar.
    if ((m_pControls != nullptr && m_pControls->IsOriginalControls()) || m_pParent == nullptr ||
        m_hwndControl == nullptr || !::IsWindow(m_hwndControl) ||
        ::GetParent(m_hwndControl) != m_pParent->GetSafeHwnd())
        return;
    // The bar's handle is tested again because a parentless window and a bar without a window both
    // give null above and compare as equal.
    const BOOL bShow = m_bShowWindow && IsVisible(0) && m_pParent->GetSafeHwnd() != nullptr;
    ::SetWindowPos(m_hwndControl, nullptr, 0, 0, 0, 0,
        SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void CKitControlCustom::SetRect(CRect rcControl)
{
    HWND hWndBar = m_pParent != nullptr ? m_pParent->GetSafeHwnd() : nullptr;
    // An unchanged rectangle is not enough to stop early: a window that still sits under another
    // parent has to be moved here even then.
    const BOOL bChild = m_hwndControl != nullptr && hWndBar != nullptr && ::GetParent(m_hwndControl) == hWndBar;
    if (rcControl == m_rcControl && (m_hwndControl == nullptr || bChild))
        return;
    m_rcControl = rcControl;
    // A handle that is no longer a window is left alone.
    if (m_hwndControl == nullptr || !::IsWindow(m_hwndControl) || hWndBar == nullptr)
        return;
    if (!bChild) {
        // WS_CHILD has to replace WS_POPUP by hand, because SetParent does not change these styles
        // itself.
        LONG_PTR style = ::GetWindowLongPtrW(m_hwndControl, GWL_STYLE);
        ::SetWindowLongPtrW(m_hwndControl, GWL_STYLE, (style & ~static_cast<LONG_PTR>(WS_POPUP)) | WS_CHILD);
        ::SetParent(m_hwndControl, hWndBar);
        CKitHookManager::Instance().SetHook(m_hwndControl, this);
    }
    ::MoveWindow(m_hwndControl, rcControl.left + m_rcBorders.left, rcControl.top + m_rcBorders.top,
        rcControl.Width() - m_rcBorders.left - m_rcBorders.right,
        rcControl.Height() - m_rcBorders.top - m_rcBorders.bottom, TRUE);
    // Comes last, since UpdateWindowVisibility ignores a window whose parent is not the bar.
    UpdateWindowVisibility();
}

// Adds back the borders that SetRect takes off: a 96 wide window with borders of 2 left and right
// asks for 100, and a rectangle of 100 gives the window 96 again.
CSize CKitControlCustom::GetSize(CDC* pDC)
{
    if (m_hwndControl != nullptr && m_bShowWindow)
        return CSize(m_szControl.cx + m_rcBorders.left + m_rcBorders.right,
            m_szControl.cy + m_rcBorders.top + m_rcBorders.bottom);
    return CKitControlButton::GetSize(pDC);
}

void CKitControlCustom::Draw(CDC* pDC)
{
    if (m_hwndControl == nullptr || !::IsWindowVisible(m_hwndControl))
        CKitControlButton::Draw(pDC);
}

void CKitControlCustom::OnClick(BOOL bKeyboard, CPoint pt)
{
    if (m_hwndControl == nullptr || !::IsWindowVisible(m_hwndControl) || IsCustomizeMode())
        CKitControlButton::OnClick(bKeyboard, pt);
}

void CKitControlCustom::OnEnabledChanged()
{
    if (m_hwndControl != nullptr && ::IsWindow(m_hwndControl))
        ::EnableWindow(m_hwndControl, GetEnabled() != 0);
}

void CKitControlCustom::SetHideFlags(DWORD dwFlags)
{
    if (dwFlags == m_dwHideFlags)
        return;
    m_dwHideFlags = dwFlags;
    UpdateWindowVisibility();
    DelayLayout();
}

void CKitControlCustom::OnCalcDynamicItems(DWORD dwMode)
{
    const BOOL bVertical = (dwMode & LM_VERTDOCK) != 0;
    if (m_nVerticalOptions == 0) {
        // The flags are set directly and not through SetHideFlags, so calculating the layout does
        // not ask for another one.
        const DWORD dwFlags = bVertical ? (m_dwHideFlags | HideFlagOrientation) : (m_dwHideFlags & ~HideFlagOrientation);
        if (dwFlags != m_dwHideFlags) {
            m_dwHideFlags = dwFlags;
            UpdateWindowVisibility();
        }
    } else if (m_nVerticalOptions == 2) {
        // With m_bShowWindow off, GetSize falls back to the button's size, and Draw and OnClick
        // follow once the window is hidden. Back in a horizontal bar the window returns.
        m_bShowWindow = !bVertical;
        UpdateWindowVisibility();
    }
}

void CKitControlCustom::OnActionChanged(int nProperty)
{
    CKitControlButton::OnActionChanged(nProperty);
    if (nProperty == kActionVisible && m_hwndControl != nullptr)
        UpdateWindowVisibility();
}

void CKitControlCustom::OnRemoved()
{
    // Cleared first so that UpdateWindowVisibility can only hide the window, and done before the
    // base class's handling because it needs m_pParent.
    m_bShowWindow = FALSE;
    UpdateWindowVisibility();
    CKitControlButton::OnRemoved();
}

BOOL CKitControlCustom::IsCustomizeDragOverAvail(CKitCommandBar* pCommandBar, CPoint /*point*/, DWORD* /*pdwEffect*/)
{
    return pCommandBar != nullptr && pCommandBar->GetType() == barTypePopup;
}

void CKitControlCustom::Copy(CKitControl* pControl, BOOL bRecursive)
{
    if (pControl != nullptr && pControl->IsKindOf(RUNTIME_CLASS(CKitControlCustom))) {
        CKitControlCustom* pSource = static_cast<CKitControlCustom*>(pControl);
        m_rcBorders = pSource->m_rcBorders;
        m_nVerticalOptions = pSource->m_nVerticalOptions;
        m_szControl = pSource->m_szControl;
        // Only the handle is copied, so source and copy name one window. It moves to the bar of
        // whichever control is laid out while the window sits under another parent.
        m_hwndControl = pSource->m_hwndControl;
        m_nControlId = pSource->m_nControlId;
    }
    CKitControlButton::Copy(pControl, bRecursive);
}

CKitControl* CKitControlCustom::Clone(BOOL bRecursive)
{
    return CKitControlButton::Clone(bRecursive);
}

void CKitControlCustom::ExchangeProperties(CKitPropExchange* pPX)
{
    CKitControlButton::ExchangeProperties(pPX);
    RECT rcBorders = m_rcBorders;
    ExchangeRectProperty(pPX, L"Borders", rcBorders, 0, 0, 0, 0);
    m_rcBorders = rcBorders;
    SIZE szControl = m_szControl;
    ExchangeSizeProperty(pPX, L"ControlSize", szControl, 0, 0);
    m_szControl = szControl;
    ExchangeIntProperty(pPX, L"VerticalOptions", m_nVerticalOptions, 0);
    if (pPX != nullptr && pPX->GetSchema() > 5)
        ExchangeIntProperty(pPX, L"ControlId", m_nControlId, 0);
    // A stored id finds the window again in the site the control is loaded
    // into; without one the control stays a plain button.
    if (pPX != nullptr && pPX->IsLoading() && m_nControlId != 0) {
        // The site of the whole load first: a loaded control joins its
        // collection only after reading.
        CKitCommandBarSite* pSite = pPX->m_pParam != nullptr ? pPX->m_pParam->pSite : nullptr;
        if (pSite == nullptr && m_pControls != nullptr)
            pSite = m_pControls->GetSite();
        if (pSite == nullptr && m_pParent != nullptr)
            pSite = m_pParent->GetSite();
        if (HWND hWnd = FindWindowById(pSite, m_nControlId))
            SetControl(hWnd);
    }
}

// GetDlgItem looks at direct children only. The bars are searched too because a window that is
// already hosted has left the frame for a bar; a match in the frame wins over one in a bar.
HWND AFXAPI CKitControlCustom::FindWindowById(CKitCommandBarSite* pSite, int nId)
{
    if (pSite == nullptr)
        return nullptr;
    CWnd* pFrame = pSite->GetSiteWindow();
    if (pFrame != nullptr && pFrame->GetSafeHwnd() != nullptr)
        if (HWND hWnd = ::GetDlgItem(pFrame->GetSafeHwnd(), nId))
            return hWnd;
    for (int i = 0; i < pSite->GetCount(); ++i) {
        CKitCommandBar* pBar = pSite->GetAt(i);
        if (pBar != nullptr && pBar->GetSafeHwnd() != nullptr)
            if (HWND hWnd = ::GetDlgItem(pBar->GetSafeHwnd(), nId))
                return hWnd;
    }
    return nullptr;
}

int CKitControlCustom::OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& /*lResult*/)
{
    // Hot tracking goes on over the hosted window.
    if (nMessage == WM_MOUSEMOVE && hWnd == m_hwndControl && m_pParent != nullptr &&
        m_pParent->GetSafeHwnd() != nullptr) {
        // The bar expects its own client coordinates: with the hosted window at (50, 4) in the
        // bar, a move at (3, 5) is passed on as (53, 9).
        POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ::MapWindowPoints(hWnd, m_pParent->GetSafeHwnd(), &pt, 1);
        m_pParent->SendMessage(WM_MOUSEMOVE, wParam, MAKELPARAM(pt.x, pt.y));
    }
    return 0;
}
