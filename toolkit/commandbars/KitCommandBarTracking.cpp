// KitCommandBarTracking.cpp: how a command bar moves its hot control and
// opens popups under the mouse and the keyboard — tracking (menu) mode, in
// which the bar joins the thread's keyboard and mouse managers, the hover
// timers, the nested loop of a tracking popup, navigation keys, the
// access-key search and the keys typed while keyboard tips show.
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarAnimation.h"

#include <algorithm>

#include "platform/ui/WindowMessages.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlButton.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitInputManagers.h"
#include "toolkit/controls/KitMaskEdit.h"
#include "toolkit/drawing/DrawHelpers.h"

namespace {

// Both periods are in milliseconds. The first runs from the moment a control becomes hot under the
// mouse, the second is set in SetPopupedIndex after a popup was opened.
const UINT kHoverPopupPeriod = 300;
const UINT kExpandPopupPeriod = 5000;
// The expand button of a popup that hides rarely used controls: running it
// shows them.
const int kPopupExpandButtonId = 9150;

BOOL IsKeyDown(int nVirtualKey)
{
    // The high bit marks a key that is down, which makes the SHORT negative. GetKeyState tells the
    // state as of the last message taken from the queue, so it fits the key or click being
    // handled.
    return ::GetKeyState(nVirtualKey) < 0;
}

// The navigation code of an arrow, Home or End key; -1 for other keys.
int NavigationCodeFor(UINT nChar, BOOL bHorizontal, BOOL bRightToLeft)
{
    // Arrows along the bar move between controls, arrows across it open or close. Left on a
    // horizontal bar gives navPreviousHorz, on a vertical one navCollapse; in a right-to-left
    // layout these turn into navNextHorz and navExpand. Up and Down don't depend on the reading
    // direction.
    switch (nChar) {
    case VK_END:
        return navEnd;
    case VK_HOME:
        return navHome;
    case VK_LEFT:
        if (bHorizontal)
            return bRightToLeft ? navNextHorz : navPreviousHorz;
        return bRightToLeft ? navExpand : navCollapse;
    case VK_UP:
        return bHorizontal ? navCollapse : navPrevious;
    case VK_RIGHT:
        if (bHorizontal)
            return bRightToLeft ? navPreviousHorz : navNextHorz;
        return bRightToLeft ? navCollapse : navExpand;
    case VK_DOWN:
        return bHorizontal ? navExpand : navNext;
    default:
        return -1;
    }
}

BOOL IsPopupControl(const CKitControl* pControl)
{
    const int type = pControl->GetType();
    return type == ControlTypePopup || type == ControlTypeButtonPopup || type == ControlTypeSplitButtonPopup;
}

} // namespace

void CKitCommandBar::LeaveManagers()
{
    // Only takes the bar out of both managers. Closing the popup, showing the caret again and
    // telling the site are left to SetTrackingMode(trackingOff).
    CKitMouseManager::ForgetBar(this);
    CKitKeyboardManager::ForgetClient(this);
}

// ---- tracking mode ----

BOOL CKitCommandBar::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard)
{
    // A change between two tracking modes, say from trackingOn to trackingPopupsDropped, just
    // stores the new value: the bar is in the managers already and the caret is dealt with. FALSE
    // means that tracking was neither started nor ended, and bSelectFirst and bKeyboard are
    // ignored.
    if ((m_bTracking != trackingOff && bMode != trackingOff) || m_bTracking == bMode) {
        m_bTracking = bMode;
        return FALSE;
    }
    CKitMouseManager* pMouse = CKitMouseManager::GetInstance();
    CKitKeyboardManager* pKeyboard = CKitKeyboardManager::GetInstance();
    // Stored before any message or callback below, so code they run sees the new mode, and a
    // nested call for the same mode returns at the test above.
    m_bTracking = bMode;
    if (bMode != trackingOff) {
        CWnd* pSiteWindow = GetSiteWindow();
        if (m_barType != barTypeMenuBar && pSiteWindow != nullptr && pSiteWindow->GetSafeHwnd() != nullptr)
            pSiteWindow->SendMessage(WM_CMDBAR_TRACKINGMODE, reinterpret_cast<WPARAM>(this), 0);
        m_bTrackByMouse = !bSelectFirst && !bKeyboard;
        m_bKeyboardSelect = bKeyboard;
        // HideCaret counts its calls, so each needs one ShowCaret. m_hwndFocus is both the window
        // to restore and the mark that the caret is hidden; while it is set the caret isn't hidden
        // a second time.
        if (m_bHideCaret && m_hwndFocus == nullptr) {
            m_hwndFocus = ::GetFocus();
            if (m_hwndFocus == nullptr && pSiteWindow != nullptr)
                m_hwndFocus = pSiteWindow->GetSafeHwnd();
            if (m_hwndFocus != nullptr)
                ::HideCaret(m_hwndFocus);
        }
        pMouse->AddTrackedBar(this);
        pKeyboard->AddClient(this);
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        if (bSelectFirst)
            SetHotIndex(m_pControls->GetNext(-1, +1, TRUE, FALSE, TRUE), TRUE);
    } else {
        // Tips of a bar that no longer takes keys would stay on the screen.
        if (CKitCommandBarSite* pSite = GetSite(); pSite != nullptr && pSite->GetKeyboardTipBar() == this)
            pSite->HideKeyboardTips();
        m_bTrackByMouse = FALSE;
        m_bKeyboardSelect = 0;
        pMouse->RemoveTrackedBar(this);
        pKeyboard->RemoveClient(this);
        // With -1 this only closes the open popup and returns before it would start tracking
        // again, so it can't bring back the mode just left.
        SetPopupedIndex(-1);
        // When tracking ends, bSelectFirst means the reverse of its name: the hot control is
        // cleared. With FALSE it stays hot.
        if (bSelectFirst)
            SetHotIndex(-1, 0);
        if (m_hwndFocus != nullptr) {
            ::ShowCaret(m_hwndFocus);
            m_hwndFocus = nullptr;
        }
        Redraw();
        // The manager's pending state (last point, swallowed release) goes
        // with the last tracked bar (RemoveTrackedBar).
        if (GetSafeHwnd() != nullptr && ::GetFocus() == m_hWnd && GetParent() != nullptr) {
            // A bar that holds the focus itself would go on taking keys after tracking, so the
            // focus moves to the next tab stop of its parent, if there is one.
            CWnd* pNext = GetParent()->GetNextDlgTabItem(this);
            if (pNext != nullptr)
                pNext->SetFocus();
        }
        m_nModalDepth = 0;
    }
    // Told last in both directions, when managers, caret and popup are settled, so the site may
    // start or end tracking from here.
    if (CKitCommandBarSite* pSite = GetSite())
        pSite->OnTrackingModeChanged(this, bMode);
    return TRUE;
}

BOOL CKitCommandBar::SetHotIndex(int nIndex, int bKeyboard)
{
    if (nIndex == m_nHotControl)
        return FALSE;
    // bKeyboard is more than a flag: 0 is the mouse, other values come from keys, and 2 or 3 also
    // carry the direction. Asking for the index that is already hot returns earlier and leaves
    // this value as it was.
    m_bKeyboardSelect = bKeyboard;
    if (GetSafeHwnd() == nullptr)
        return FALSE;
    if (CKitControl* pOld = GetControl(m_nHotControl)) {
        // Cleared before the old control is told, so a call back into the bar finds no hot control
        // and doesn't deselect the same one twice. The point (-1, -1) stands for a mouse that is
        // outside the control.
        m_nHotControl = -1;
        pOld->OnMouseMove(CPoint(-1, -1));
        pOld->OnSetSelected(0);
    }
    m_nHotControl = -1;
    if (nIndex == -1) {
        KillTimer(KIT_TIMER_HOVERPOPUP);
        return TRUE;
    }
    CKitControl* pNew = GetControl(nIndex);
    if (pNew == nullptr)
        return FALSE;
    m_nHotControl = nIndex;
    int nState = 1;
    if (bKeyboard) {
        EnsureControlVisible(pNew);
        // The mouse gives state 1. A plain TRUE from the keyboard is raised to 2, while 3 stays 3,
        // so the control can tell key selection from hovering.
        nState = std::max(bKeyboard, 2);
    }
    pNew->OnSetSelected(nState);
    // Child ids in accessibility events start at 1, because 0 means the window itself; the control
    // at index 0 is therefore reported as 1.
    if (m_bTracking != trackingOff)
        NotifyWinEvent(EVENT_OBJECT_FOCUS, m_hWnd, OBJID_MENU, nIndex + 1);
    CKitMouseManager::GetInstance()->SetClearHotBar(this);
    // Setting a timer with an id in use starts it anew, so a mouse that sweeps over several
    // controls opens nothing until one of them has stayed hot for the whole period.
    if (!bKeyboard && m_bHoverPopup)
        SetTimer(KIT_TIMER_HOVERPOPUP, kHoverPopupPeriod, nullptr);
    return TRUE;
}

// At most one popup of a bar is open: the old one is closed first, and -1 asks for just that. If
// the new control is missing or disabled the answer is FALSE, but the old popup is closed all the
// same.
BOOL CKitCommandBar::SetPopupedIndex(int nPopuped, BOOL bKeyboard)
{
    if (nPopuped == m_nPopuped)
        return TRUE;
    if (m_nPopuped != -1) {
        CKitControl* pOld = GetControl(m_nPopuped);
        // Cleared before the popup closes, so a nested call made while it closes doesn't try to
        // close it again.
        m_nPopuped = -1;
        if (pOld != nullptr) {
            // Closing tells the site, whose answer may remove the item.
            pOld->InternalAddRef();
            pOld->SetPopupOpen(FALSE);
            pOld->InternalRelease();
        }
    }
    if (nPopuped == -1)
        return TRUE;
    CKitControl* pNew = GetControl(nPopuped);
    if (pNew == nullptr || pNew->GetEnabled() == 0)
        return FALSE;
    m_nPopuped = nPopuped;
    SetTrackingMode(trackingPopupsDropped, FALSE, bKeyboard);
    SetHotIndex(nPopuped, bKeyboard);
    // Starting to track sends a message to the site window, and its handler may end tracking at
    // once. Then nothing may open, so the index and the hot control set above are taken back.
    if (m_bTracking == trackingOff) {
        SetHotIndex(-1, 0);
        m_nPopuped = -1;
        return FALSE;
    }
    // Opening runs the popup's own loop, in which anything may release the
    // bar: it stays alive until the popup returns.
    InternalAddRef();
    BOOL bOpened = pNew->SetPopupOpen(TRUE);
    // A popup that didn't open leaves no index behind; otherwise the next request for it would
    // return TRUE at the top without opening anything.
    if (!bOpened) {
        m_nPopuped = -1;
    } else {
        CKitCommandBarSite* pSite = GetSite();
        if (pSite != nullptr && pSite->GetOptions()->bShowFullAfterDelay && GetSafeHwnd() != nullptr)
            SetTimer(KIT_TIMER_EXPANDPOPUP, kExpandPopupPeriod, nullptr);
    }
    InternalRelease();
    return bOpened;
}

void CKitCommandBar::PumpWhileTracking()
{
    CKitMouseManager* pMouse = CKitMouseManager::GetInstance();
    while (m_bTracking != trackingOff) {
        MSG msg;
        // The message is only looked at here, so that a closing click can stay in the queue. With
        // an empty queue the loop waits instead of spinning.
        if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            ::WaitMessage();
            continue;
        }
        // A press outside every tracking bar ends tracking; the press itself
        // stays queued for the window it was meant for.
        if (pMouse->ShouldCloseOnClick(this, &msg)) {
            SetTrackingMode(trackingOff, TRUE, FALSE);
            break;
        }
        // Looking at the queue also delivers messages sent by other threads, so the queue may have
        // changed since the first look. If nothing is left to take, the loop starts over and tests
        // m_bTracking again.
        if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            continue;
        if (msg.message == WM_QUIT) {
            // Posted again, so that the thread's own loop still ends.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (m_bTracking == trackingOff) {
            // Tracking ended while the message was taken: it goes back to the
            // window it was meant for (the popup's own may be gone already).
            ::PostMessageW(msg.hwnd, msg.message, msg.wParam, msg.lParam);
            break;
        }
        // The framework's own idle message means nothing inside this loop and is dropped without
        // being dispatched.
        if (msg.message == WM_KICKIDLE)
            continue;
        if (!AfxInternalPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

// ---- the mouse ----

BOOL CKitCommandBar::IsMouseLocked() const
{
    // A lock count above zero stops every bar, whichever one took the lock; IsLocked asks about
    // this bar alone.
    const CKitMouseManager* pMouse = CKitMouseManager::GetInstance();
    return pMouse->IsLocked(this) || pMouse->GetLockCount() > 0;
}

void CKitCommandBar::OnMouseMove(UINT /*nFlags*/, CPoint point)
{
    if (GetSafeHwnd() == nullptr)
        return;
    CKitMouseManager* pMouse = CKitMouseManager::GetInstance();
    // Another tracking bar owns the mouse, or a modal loop runs.
    if (IsMouseLocked())
        return;
    // A bar that isn't tracking lights up only while its root owner is the active window. Popups
    // are let through without that test.
    if (m_bTracking == trackingOff && !IsPopupBar() && !IsRootOwnerActiveWindow(m_hWnd))
        return;
    CKitCommandBarSite* pSite = GetSite();
    // In customize mode nothing becomes hot. Only the bar that holds the selected control sets the
    // cursor for it.
    if (pSite != nullptr && pSite->IsCustomizeMode()) {
        CKitControl* pSelected = pSite->GetCustomizeSelection();
        if (pSelected != nullptr && pSelected->GetParent() == this)
            pSelected->OnCustomizeSetCursor(point);
        return;
    }
    // While a popup is open on a bar that doesn't open popups on hovering, the hot control stays
    // on the item that owns it.
    if (m_nPopuped != -1 && !m_bHoverPopup)
        return;
    // Over a gap between controls the result depends on the mode. Without tracking it stays -1 and
    // the highlight goes. A tracking bar keeps its hot control, except for a popup without an open
    // sub-menu whose selection came from the mouse: there the highlight goes too.
    int nHot = -1;
    if (CKitControl* pControl = m_pControls->HitTest(point)) {
        pControl->OnMouseMove(point);
        pMouse->TrackMouseLeave(m_hWnd);
        nHot = pControl->GetIndex();
    } else if (m_bTracking != trackingOff && !(IsPopupBar() && m_nPopuped == -1 && !m_bKeyboardSelect)) {
        nHot = m_nHotControl;
    }
    SetHotIndex(nHot, 0);
}

void CKitCommandBar::OnMouseLeave()
{
    if (CKitMouseManager::GetInstance()->GetLockCount() > 0 || m_nModalDepth > 0)
        return;
    // A tracking bar keeps its hot control when the mouse leaves, since keys still act on it. A
    // popup without an open sub-menu is the exception.
    if (m_bTracking != trackingOff && (!IsPopupBar() || m_nPopuped != -1))
        return;
    ClearHot();
}

void CKitCommandBar::OnNcMouseMove(UINT nHitTest, CPoint point)
{
    // Client mouse moves stop once the pointer is over the border or caption, so this counts as
    // leaving the client area.
    OnMouseLeave();
    CWnd::OnNcMouseMove(nHitTest, point);
}

void CKitCommandBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    // On a popup tool bar a press outside the control whose popup is open closes that popup. The
    // press isn't used up by this: it goes on to the control under it below.
    if (m_barPosition == barPopup && m_barType == barTypeNormal && m_nPopuped != -1) {
        CKitControl* pPopuped = GetControl(m_nPopuped);
        if (pPopuped != nullptr && !pPopuped->GetRect().PtInRect(point)) {
            if (m_nHotControl == m_nPopuped)
                ClearHot();
            SetPopupedIndex(-1);
        }
    }
    CKitControl* pControl = m_pControls->HitTest(point);
    if (pControl == nullptr) {
        CWnd::OnLButtonDown(nFlags, point);
        return;
    }
    CKitCommandBarSite* pSite = GetSite();
    // Alt with a press on a tool-bar control drags it without full customize mode. Quick mode
    // lasts just for the OnCustomizeMouseDown call, and open popups are closed before it. The
    // frame is laid out afterwards because the control may have moved.
    if (pSite != nullptr && !pSite->IsCustomizeMode() && m_barType == barTypeNormal && IsKeyDown(VK_MENU) &&
        pControl->IsCustomizeDragAllowed() && pSite->IsQuickCustomizeAllowed()) {
        pSite->SetQuickCustomizeMode(TRUE);
        SetPopupedIndex(-1);
        ClearHot();
        pControl->OnCustomizeMouseDown(point);
        pSite->SetQuickCustomizeMode(FALSE);
        pSite->RecalcFrameLayout();
        pSite->CloseAllTracking();
        return;
    }
    pControl->OnLButtonDown(point);
}

void CKitCommandBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    // In customize mode the press was used to select or drag, so its release mustn't run a
    // command.
    if (IsCustomizeMode())
        return;
    if (CKitControl* pControl = m_pControls->HitTest(point))
        pControl->OnLButtonUp(point);
    else
        CWnd::OnLButtonUp(nFlags, point);
}

void CKitCommandBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (IsCustomizeMode())
        return;
    if (CKitControl* pControl = m_pControls->HitTest(point))
        pControl->OnLButtonDblClk(point);
    else
        CWnd::OnLButtonDblClk(nFlags, point);
}

void CKitCommandBar::OnRButtonDown(UINT nFlags, CPoint point)
{
    CKitControl* pControl = m_pControls->HitTest(point);
    // The control is asked first, and only if it declines may the press select it for customizing.
    if (pControl != nullptr && pControl->OnRButtonDown(point))
        return;
    CKitCommandBarSite* pSite = GetSite();
    if (pSite != nullptr && pSite->IsCustomizeMode() && IsCustomizable() && pControl != nullptr &&
        pControl->IsVisible(0) && pControl->IsCustomizeDragAllowed()) {
        SetPopupedIndex(-1);
        ClearHot();
        pSite->SetCustomizeSelection(pControl);
        CPoint ptScreen = point;
        ClientToScreen(&ptScreen);
        pSite->ShowCustomizeContextMenu(ptScreen);
        return;
    }
    CWnd::OnRButtonDown(nFlags, point);
}

void CKitCommandBar::OnRButtonUp(UINT /*nFlags*/, CPoint point)
{
    if (IsCustomizeMode())
        return;
    CKitCommandBar* pTopLevel = GetTopLevelBar();
    if (CKitControl* pControl = m_pControls->HitTest(point)) {
        CWnd* pSiteWindow = GetSiteWindow();
        POINT pt = point;
        if (pSiteWindow != nullptr && pSiteWindow->GetSafeHwnd() != nullptr) {
            // The site may answer the click; it may also remove the control
            // or release this bar or its top-level bar meanwhile.
            const HWND hBefore = m_hWnd;
            const HWND hTopBefore = pTopLevel->m_hWnd;
            InternalAddRef();
            if (pTopLevel != this)
                pTopLevel->InternalAddRef();
            pControl->InternalAddRef();
            const LRESULT lAnswer = pSiteWindow->SendMessage(WM_CMDBAR_CONTROLRBUTTONUP,
                reinterpret_cast<WPARAM>(&pt), reinterpret_cast<LPARAM>(pControl));
            // The references added above keep the objects in memory during the message. A count of
            // 1 or less means that ours is the last one, so everyone else has let go; a window
            // handle that became null means the window was destroyed. This is read before the
            // releases below, which may delete the objects.
            const BOOL bGone = m_dwRef <= 1 || (hBefore != nullptr && m_hWnd == nullptr) ||
                (pTopLevel != this &&
                    (pTopLevel->m_dwRef <= 1 || (hTopBefore != nullptr && pTopLevel->m_hWnd == nullptr)));
            const BOOL bControlGone = pControl->m_dwRef <= 1 || pControl->GetParent() != this;
            pControl->InternalRelease();
            if (pTopLevel != this)
                pTopLevel->InternalRelease();
            InternalRelease();
            // Answer 1 means that the site dealt with the click. In the other case the bar no
            // longer exists for its users, and no member may be touched after the release.
            if (lAnswer == 1 || bGone)
                return;
            // A control the site removed gets no release of its own.
            if (bControlGone)
                pControl = nullptr;
        }
        if (pControl != nullptr) {
            // While the top-level bar tracks the right button, its release works like a left click
            // and runs the item.
            if (pTopLevel->m_bRightButtonTracking)
                pControl->OnLButtonUp(point);
            else if (pControl->OnRButtonUp(point))
                return;
        }
    }
    // Reached when no control took the click. Only a bar below another one passes it on, in screen
    // coordinates, because the top-level bar has a different client area.
    if (pTopLevel != this && GetSafeHwnd() != nullptr) {
        CPoint ptScreen = point;
        ClientToScreen(&ptScreen);
        pTopLevel->ShowContextMenuFor(this, ptScreen);
    }
}

void CKitCommandBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == CKitCommandBarAnimation::kStepTimerId) {
        m_pAnimation->OnStepTimer();
        return;
    }
    if (nIDEvent == KIT_TIMER_HOVERPOPUP || nIDEvent == KIT_TIMER_EXPANDPOPUP) {
        // Returning before KillTimer keeps the timer alive: it fires again each period and takes
        // effect once the modal loop has ended. Otherwise both timers are used once.
        if (m_nModalDepth > 0)
            return;
        KillTimer(nIDEvent);
    }
    if (nIDEvent == KIT_TIMER_HOVERPOPUP) {
        if (CKitControl* pHot = GetControl(m_nHotControl))
            pHot->OnMouseHover();
        return;
    }
    if (nIDEvent == KIT_TIMER_EXPANDPOPUP) {
        // The popup expands only if its item is still the hot one when the time is up; if the
        // selection has moved on, nothing happens.
        CKitControl* pPopuped = m_nPopuped == m_nHotControl ? GetControl(m_nPopuped) : nullptr;
        CKitCommandBar* pPopup = pPopuped != nullptr ? pPopuped->GetCommandBar() : nullptr;
        if (pPopuped == nullptr || pPopuped->GetType() != ControlTypePopup || pPopup == nullptr ||
            !pPopup->IsPopupBar() || !pPopup->IsVisible())
            return;
        // The popup hides its rarely used controls behind its expand button
        // (present only then): running it shows them.
        CKitControl* pExpand = pPopup->GetControls()->FindById(kPopupExpandButtonId);
        if (pExpand != nullptr && pExpand->IsVisible(0))
            pExpand->OnExecute();
        return;
    }
    if (nIDEvent == KIT_TIMER_SHOWKEYBOARDTIPS) {
        // Posted by a popup that moved (or was opened by a chosen tip): the
        // innermost tracking bar shows its tips again.
        CKitCommandBarSite* pSite = GetSite();
        const auto& tracked = CKitMouseManager::GetInstance()->GetTrackedBars();
        // Level 0 is required so that tips already on show, perhaps at a deeper level, aren't set
        // back to level 1.
        if (pSite != nullptr && !tracked.empty() && tracked.back() == this && pSite->GetKeyboardTipLevel(this) == 0)
            pSite->ShowKeyboardTips(this, 1);
        return;
    }
    CWnd::OnTimer(nIDEvent);
}

// ---- the keyboard ----

int CKitCommandBar::OnHookMessage(HWND /*hWnd*/, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& /*lResult*/)
{
    if (m_bTracking == trackingOff)
        return 0;
    if (nMessage == WM_KEYDOWN)
        return OnHookKeyDown(static_cast<UINT>(wParam), lParam);
    if (nMessage == WM_MOUSEWHEEL) {
        CKitControl* pHot = GetControl(m_nHotControl);
        if (pHot != nullptr && pHot->IsFocused()) {
            // The coordinates are signed, as a screen left of or above the main one has negative
            // values. 0xFFF6 has to become -10; without the cast to short it would be 65526.
            pHot->HandleMouseWheel(GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam),
                CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
            return 1;
        }
        const HWND hFocus = ::GetFocus();
        if (GetSafeHwnd() != nullptr && hFocus != nullptr && ::IsChild(m_hWnd, hFocus))
            return 2;
        return 1;
    }
    return 0;
}

int CKitCommandBar::OnHookKeyDown(UINT nChar, LPARAM lParam)
{
    CKitCommandBarSite* pSite = GetSite();
    // Tested before anything else, so neither the site window nor the bar's controls see keys in
    // these modes.
    if ((pSite != nullptr && pSite->IsCustomizeMode()) || IsInContextHelpMode())
        return 2;
    if (m_nModalDepth > 0)
        return 1;

    // The site may answer the key; it may also release the bar meanwhile.
    CWnd* pSiteWindow = GetSiteWindow();
    if (pSiteWindow != nullptr && pSiteWindow->GetSafeHwnd() != nullptr) {
        MSG key = {m_hWnd, WM_KEYDOWN, nChar, lParam};
        const HWND hBefore = m_hWnd;
        InternalAddRef();
        pSiteWindow->SendMessage(WM_CMDBAR_BARKEYDOWN, reinterpret_cast<WPARAM>(&key), reinterpret_cast<LPARAM>(this));
        const BOOL bGone = m_dwRef <= 1 || (hBefore != nullptr && m_hWnd == nullptr);
        InternalRelease();
        if (bGone)
            return 1;
    }

    // Fetched only after the message to the site, whose handler may have changed the hot control
    // or removed it.
    CKitControl* pHot = GetControl(m_nHotControl);
    if (pHot != nullptr && pHot->IsFocused()) {
        // A focused control, such as an edit field, sees the key before the bar does. Answers
        // other than 1 and 2 let the bar treat it as a navigation or access key.
        const int nAnswer = pHot->HandleKeyDown(nChar, lParam);
        if (nAnswer == 1 || nAnswer == 2)
            return nAnswer;
    }
    // The control's handler may have destroyed the window, and the focus test and GetExStyle below
    // need it.
    if (GetSafeHwnd() == nullptr)
        return 1;
    const HWND hFocus = ::GetFocus();
    const BOOL bFocusInBar = hFocus != nullptr && ::IsChild(m_hWnd, hFocus);
    const BOOL bShift = IsKeyDown(VK_SHIFT);
    const BOOL bCtrl = IsKeyDown(VK_CONTROL);

    switch (nChar) {
    case VK_TAB:
        if (pHot != nullptr && pHot->IsKindOf(RUNTIME_CLASS(CKitControlCustom)) && bFocusInBar)
            return 2;
        // Ctrl+Tab goes to the next tool bar and Ctrl+Shift+Tab to the one before. On other kinds
        // of bars Ctrl makes no difference and Tab moves between the controls.
        if (bCtrl && pSite != nullptr && GetTopLevelBar()->GetType() == barTypeNormal) {
            pSite->TrackBarFromKeyboard(GetTopLevelBar(), bShift ? -1 : +1);
            return 1;
        }
        ProcessNavigationKey(bShift ? navPrevious : navNext);
        if (pHot != nullptr && pHot->IsFocusable())
            pHot->SetFocused(TRUE);
        return 1;
    case VK_RETURN:
        ProcessNavigationKey(navEnter);
        return 1;
    case VK_ESCAPE:
        ProcessNavigationKey(navEscape);
        return 1;
    case VK_SPACE:
        // Only a menu bar takes Space for the system menu. On other bars the answer is FALSE, and
        // Space goes on as a possible access key.
        if (ProcessNavigationKey(navSystemMenu))
            return 1;
        break;
    default:
        break;
    }

    if (bFocusInBar)
        return 2;
    // Floating bars and popup tool bars count as horizontal, popup menus as vertical. So Down
    // opens the hot item's popup on a menu bar docked at the top, but moves to the next entry in a
    // menu.
    const BOOL bHorizontal = m_barPosition == barTop || m_barPosition == barBottom ||
        m_barPosition == barFloating || (m_barPosition == barPopup && m_barType == barTypeNormal);
    const int nCode = NavigationCodeFor(nChar, bHorizontal, (GetExStyle() & WS_EX_LAYOUTRTL) != 0);
    // The BOOL serves directly as the hook's answer: FALSE becomes 0, which lets the key go on to
    // the next bar.
    if (nCode != -1)
        return ProcessNavigationKey(nCode);
    OnAccessKey(nChar, bCtrl);
    return 1;
}

void CKitCommandBar::OnAccessKey(UINT nChar, BOOL bCtrl)
{
    // Across the site's bars for a tool bar, else this bar's own.
    CKitCommandBarSite* pSite = GetSite();
    // Keyboard tips on show take the key first, then the site for a tool bar, and the bar's own
    // captions last. Ctrl skips the tips and the captions.
    if (!bCtrl && pSite != nullptr && pSite->GetKeyboardTipLevel(this) > 0) {
        FilterKeyboardTips(nChar);
        return;
    }
    if (m_barType == barTypeNormal && pSite != nullptr && pSite->OnSystemKey(nChar))
        return;
    BOOL bDuplicate = FALSE;
    const int nFound = bCtrl ? -1 : FindAccelerator(nChar, &bDuplicate);
    if (nFound != -1) {
        CKitControl* pFound = GetControl(nFound);
        // The control becomes hot even if several share the key. As the search starts after the
        // hot control, pressing the key again can reach another of them.
        SetHotIndex(nFound, TRUE);
        // Only a key that names one control runs it.
        if (!bDuplicate && pFound != nullptr)
            pFound->OnMnemonicKey();
    } else if (nChar != VK_SHIFT && nChar != VK_CONTROL) {
        KitMessageBeep(0);
    }
}

BOOL CKitCommandBar::ProcessNavigationKey(int nCode)
{
    if (nCode == navSystemMenu) {
        if (m_barType != barTypeMenuBar)
            return FALSE;
        CWnd* pSiteWindow = GetSiteWindow();
        if (CKitCommandBarSite* pSite = GetSite())
            pSite->CloseAllTracking();
        else
            ExitTracking();
        // Posted and not sent, so the system menu opens only after the tracking loops have ended.
        // The window is fetched before tracking is closed. SC_KEYMENU with a space is what
        // Alt+Space sends.
        if (pSiteWindow != nullptr && pSiteWindow->GetSafeHwnd() != nullptr)
            pSiteWindow->PostMessage(WM_SYSCOMMAND, SC_KEYMENU, L' ');
        return TRUE;
    }
    // From here on it makes no difference whether Next or Previous came from an arrow or from Tab.
    if (nCode == navPreviousHorz)
        nCode = navPrevious;
    else if (nCode == navNextHorz)
        nCode = navNext;
    CKitCommandBarSite* pSite = GetSite();
    if ((nCode == navNext || nCode == navPrevious) && pSite != nullptr)
        pSite->HideKeyboardTips();

    const BOOL bPopupToolBar = m_barPosition == barPopup && m_barType == barTypeNormal;
    CKitControl* pHot = GetControl(m_nHotControl);
    // While the hot item's popup is open, Next is used up without effect and Previous closes the
    // popup, so the hot control doesn't move away from under it.
    if (bPopupToolBar && pHot != nullptr && pHot->IsPopupOpen()) {
        if (nCode == navNext)
            return TRUE;
        if (nCode == navPrevious)
            nCode = navCollapse;
    }
    const BOOL bHotOpens = pHot != nullptr && pHot->GetEnabled() != 0 && IsPopupControl(pHot);
    // With nothing open, Up has nothing to close on a bar without a parent, so it opens the hot
    // item just as Down does. A sub-menu is left out: there Left must stay a collapse so that the
    // parent can close it.
    if (nCode == navCollapse && m_nPopuped == -1 && pHot != nullptr &&
        (bPopupToolBar || GetParentCommandBar() == nullptr) && bHotOpens)
        nCode = navExpand;
    // If the hot control has nothing to open, Up and Down move between the rows of a popup or
    // floating bar.
    if ((nCode == navCollapse || nCode == navExpand) && (bPopupToolBar || m_barPosition == barFloating) &&
        m_nPopuped == -1 && !bHotOpens)
        return NavigateRows(nCode);

    switch (nCode) {
    case navNext:
        // Going forward passes 2 and going back 3. Both pass through SetHotIndex unchanged, so the
        // control learns from which side it was entered.
        SetHotIndex(m_pControls->GetNext(m_nHotControl, +1), 2);
        return TRUE;
    case navPrevious:
        SetHotIndex(m_pControls->GetNext(m_nHotControl, -1), 3);
        return TRUE;
    // Collapse and expand answer FALSE when they change nothing, so that the
    // key goes on to the bar below (Left in a sub-menu closes it in its
    // parent; Right on a plain entry moves the menu bar to the next menu).
    case navCollapse:
        if (m_nPopuped == -1)
            return FALSE;
        SetPopupedIndex(-1);
        // Tracking goes on without an open popup. The bar was tracking before, so this only
        // changes the stored mode.
        SetTrackingMode(trackingOn, FALSE, FALSE);
        return TRUE;
    case navExpand:
        if (pHot == nullptr || m_nHotControl == m_nPopuped || !bHotOpens)
            return FALSE;
        pHot->OnSetSelected(2);
        // SetHotIndex finds the same index inside this call and returns at once, so the keyboard
        // state 2 given just above isn't replaced by the mouse's.
        return SetPopupedIndex(m_nHotControl, 0);
    case navEscape:
        // Escape goes back one level of tips at a time: from 3 to 2, then to 1. At level 1 or 0 it
        // ends this bar's tracking.
        if (const int nLevel = pSite != nullptr ? pSite->GetKeyboardTipLevel(this) : 0; nLevel >= 2) {
            pSite->ShowKeyboardTips(this, nLevel - 1);
            return TRUE;
        }
        // The parent returns to plain tracking before this bar leaves, so Escape closes one menu
        // level and the next key goes to the parent.
        if (CKitCommandBar* pParent = GetParentCommandBar())
            pParent->SetTrackingMode(trackingOn, FALSE, FALSE);
        SetTrackingMode(trackingOff, TRUE, FALSE);
        return TRUE;
    case navEnter:
        if (pHot != nullptr) {
            pHot->OnSetSelected(2);
            pHot->OnClick(TRUE, CPoint(0, 0));
        }
        return TRUE;
    case navHome:
        SetHotIndex(m_pControls->GetNext(-1, +1), 2);
        return TRUE;
    case navEnd:
        // Starting from -1, a step of -1 comes in from the end and finds the last control that can
        // be selected.
        SetHotIndex(m_pControls->GetNext(-1, -1), 3);
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CKitCommandBar::NavigateRows(int nCode)
{
    const int nStep = nCode == navExpand ? +1 : -1;
    const int nState = nCode == navExpand ? 3 : 2;
    CKitControl* pHot = GetControl(m_nHotControl);
    // Without a hot control there is no row to start from, so the first control is taken going
    // down and the last going up.
    if (pHot == nullptr) {
        SetHotIndex(m_pControls->GetNext(-1, nStep), nState);
        return TRUE;
    }
    // The control on the next (previous) row nearest below (above) the hot
    // one: the rightmost of that row whose left edge is not right of the
    // hot control's.
    // With no other row nothing changes: the answer is FALSE, as for any
    // collapse or expand that changes nothing, so the key goes on.
    const CRect rcHotRow = pHot->GetRowRect();
    const int nHotLeft = pHot->GetRect().left;
    CKitControl* pCandidate = nullptr;
    int nIndex = m_nHotControl;
    // The guard ends the walk after one visit more than there are controls, even if GetNext never
    // comes back to the hot one.
    for (int guard = 0; guard <= GetControlCount(); ++guard) {
        nIndex = m_pControls->GetNext(nIndex, nStep);
        CKitControl* pControl = nIndex != m_nHotControl ? GetControl(nIndex) : nullptr;
        // The end of the visit, or of the candidate's row. (Coming back to
        // the hot row also ends that row: Up from the second of two rows
        // wraps there after the first.)
        if (pControl == nullptr || (pCandidate != nullptr && pControl->GetRowRect() != pCandidate->GetRowRect())) {
            if (pCandidate == nullptr)
                return FALSE;
            SetHotIndex(pCandidate->GetIndex(), nState);
            return TRUE;
        }
        const CRect rcRow = pControl->GetRowRect();
        // The first control met on another row is taken whatever its left edge, so a row further
        // right still gives an answer. Going down from a control at 50 to a row with left edges 0,
        // 23, 46 and 69, the candidate moves from 0 to 23 to 46; 69 is past 50 and is passed over.
        if (pCandidate == nullptr) {
            if (rcRow != rcHotRow && !rcRow.IsRectEmpty())
                pCandidate = pControl;
        } else if (pControl->GetRect().left <= nHotLeft && pControl->GetRect().left > pCandidate->GetRect().left) {
            pCandidate = pControl;
        }
    }
    return FALSE;
}

int CKitCommandBar::FindAccelerator(UINT chAccel, BOOL* pbDuplicate) const
{
    if (pbDuplicate != nullptr)
        *pbDuplicate = FALSE;
    // Starting after the hot control puts that one last in the round, so it is found again only if
    // no other control answers first. If nothing can be selected this is -1, the loop is skipped
    // and the result is -1.
    const int nFirst = m_pControls->GetNext(m_nHotControl, +1);
    CKitAccessKeyMatch match;
    int nIndex = nFirst;
    // Once around the collection, from the control after the hot one.
    for (int guard = 0; nIndex != -1 && guard <= GetControlCount(); ++guard) {
        CKitControl* pControl = GetControl(nIndex);
        const CString strCaption = pControl->GetCaption();
        // Disabled controls and those without a caption can't answer a key, nor do they make
        // another control's key a duplicate.
        if (pControl->GetEnabled() != 0 && !strCaption.IsEmpty()) {
            BOOL bMarked = FALSE;
            const wchar_t ch = CKitAccessKeyMatch::GetAccessCharacter(strCaption, &bMarked);
            // match gathers the hits and is told whether the character was marked in the caption.
            // Once Add answers TRUE, further controls can't change the result and the search
            // stops.
            if (CKitCommandBarSite::IsAccessKey(chAccel, ch) && match.Add(pControl, bMarked))
                break;
        }
        nIndex = m_pControls->GetNext(nIndex, +1);
        if (nIndex == nFirst)
            break;
    }
    CKitControl* pFound = match.GetResult(pbDuplicate);
    return pFound != nullptr ? pFound->GetIndex() : -1;
}
