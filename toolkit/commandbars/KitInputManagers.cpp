// KitInputManagers.cpp: the keyboard and mouse managers' hooks and the
// access-key matching (see the header).
#include "toolkit/commandbars/KitInputManagers.h"

#include <algorithm>

#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitHookManager.h"
#include "toolkit/drawing/DrawHelpers.h"

namespace {

// Routes a thread's keyboard and mouse input to its open menus through thread hooks, with one
// keyboard and one mouse manager per thread, created by GetData and merely looked up by GetDataNA.
// Key presses go to the keyboard clients, newest first, and their answers decide whether the
// focused window still gets the key. Mouse events go through the list of tracked bars, which
// decides whether a popup sees a move, a click closes the menus or the event passes untouched.
// Deactivating the application or pressing Alt closes the tracked bars. The functions at the end
// find a text's access key and match a character to a virtual key.
THREAD_LOCAL(CKitKeyboardManager, t_keyboardManager)
THREAD_LOCAL(CKitMouseManager, t_mouseManager)

thread_local POINT t_ptLast = {-1, -1};

// Double-click messages are not listed, so they count neither as a press nor as a release.
BOOL IsButtonPress(UINT nMessage)
{
    switch (nMessage) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        return TRUE;
    default:
        return FALSE;
    }
}

// The presses a tracking bar's own loop may close its menus on; a middle
// press on a frame reaches the menus through the mouse hook instead.
BOOL IsClosingPress(UINT nMessage)
{
    return nMessage != WM_NCMBUTTONDOWN && IsButtonPress(nMessage);
}

BOOL IsMove(UINT nMessage)
{
    return nMessage == WM_MOUSEMOVE || nMessage == WM_NCMOUSEMOVE;
}

BOOL IsLeftRelease(UINT nMessage)
{
    return nMessage == WM_LBUTTONUP || nMessage == WM_NCLBUTTONUP;
}

BOOL IsTrackedIn(const CKitMouseManager::CTrackArray& bars, const CKitCommandBar* pBar)
{
    // Compares addresses without touching the bar, so it may be asked about a bar that has already
    // been destroyed.
    return std::find(bars.begin(), bars.end(), pBar) != bars.end();
}

// The bar's hit test: -2 ignore the bar, 1 inside, 0 decide by windows.
int HitBar(const CKitCommandBar* pBar, POINT ptScreen)
{
    return static_cast<int>(pBar->IsPointInBar(CPoint(ptScreen)));
}

BOOL IsDescendant(const CKitCommandBar* pBar, HWND hWndAt)
{
    // IsChild holds for descendants at every depth but not for the bar's own window; a point on
    // the bar itself counts only when HitBar answers 1.
    return hWndAt != nullptr && ::IsChild(pBar->GetSafeHwnd(), hWndAt);
}

// Installs (once) or removes a hook of the calling thread; a hook that
// cannot be installed stays null and sees nothing.
void SetThreadHook(HHOOK& hHook, int idHook, HOOKPROC pfnProc, HINSTANCE hModule, BOOL bSetup)
{
    // The handle doubles as the installed flag, so repeated calls with the same bSetup do nothing.
    if (bSetup && hHook == nullptr) {
        hHook = ::SetWindowsHookExW(idHook, pfnProc, hModule, ::GetCurrentThreadId());
    } else if (!bSetup && hHook != nullptr) {
        ::UnhookWindowsHookEx(hHook);
        hHook = nullptr;
    }
}

} // namespace

// ---- keyboard manager ----

CKitKeyboardManager::~CKitKeyboardManager()
{
    HookKeyboard(FALSE);
    HookCallWndProc(FALSE);
}

CKitKeyboardManager* AFXAPI CKitKeyboardManager::GetInstance()
{
    return t_keyboardManager.GetData();
}

void AFXAPI CKitKeyboardManager::ForgetClient(CKitHookManagerHookAble* pClient)
{
    // GetDataNA keeps a thread that never had a manager from getting one just to forget a client.
    if (CKitKeyboardManager* pManager = t_keyboardManager.GetDataNA())
        pManager->RemoveClient(pClient);
}

void CKitKeyboardManager::AddClient(CKitHookManagerHookAble* pClient)
{
    if (pClient == nullptr)
        return;
    HookKeyboard(TRUE);
    HookCallWndProc(TRUE);
    // A client added twice keeps its first place, and that place decides when DispatchKey asks it.
    if (std::find(m_arrClients.begin(), m_arrClients.end(), pClient) == m_arrClients.end())
        m_arrClients.push_back(pClient);
}

void CKitKeyboardManager::RemoveClient(CKitHookManagerHookAble* pClient)
{
    m_arrClients.erase(std::remove(m_arrClients.begin(), m_arrClients.end(), pClient), m_arrClients.end());
    if (m_arrClients.empty()) {
        HookKeyboard(FALSE);
        HookCallWndProc(FALSE);
    }
}

void CKitKeyboardManager::HookKeyboard(BOOL bSetup)
{
    SetThreadHook(m_hHookKeyboard, WH_KEYBOARD, &KeyboardProc, ::GetModuleHandleW(nullptr), bSetup);
}

void CKitKeyboardManager::HookCallWndProc(BOOL bSetup)
{
    SetThreadHook(m_hHookCallWndProc, WH_CALLWNDPROC, &CallWndProc, ::GetModuleHandleW(nullptr), bSetup);
}

BOOL CKitKeyboardManager::DispatchKey(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    // A client may leave (or add others) while it handles the key: the
    // visit runs over a copy and skips clients that left meanwhile.
    const std::vector<CKitHookManagerHookAble*> clients = m_arrClients;
    // A key is swallowed unless a client answers 2, even when every client answers 0. With A, B
    // and C added in that order, C answering 0 and B answering 2, A is not asked and the key goes
    // on to the window.
    BOOL bSwallow = TRUE;
    for (auto it = clients.rbegin(); it != clients.rend(); ++it) {
        if (std::find(m_arrClients.begin(), m_arrClients.end(), *it) == m_arrClients.end())
            continue;
        // Set again before each client: a client's handling may dispatch
        // another key meanwhile.
        m_keyOffer = KeyOffer::Dispatching;
        m_keyOfferWParam = wParam;
        m_keyOfferLParam = lParam;
        LRESULT lResult = 0;
        // The parameters are passed by reference: a client's changes reach the clients after it
        // and the record kept for IsKeyAlreadyDispatched, but not KeyboardProc, which passes its
        // own values on. lResult is dropped.
        const int nAnswer = (*it)->OnHookMessage(nullptr, nMessage, wParam, lParam, lResult);
        if (nAnswer == 1)
            break;
        if (nAnswer == 2) {
            bSwallow = FALSE;
            break;
        }
    }
    // A key let through now goes on to the focused window.
    m_keyOffer = bSwallow ? KeyOffer::None : KeyOffer::LetThrough;
    m_keyOfferWParam = wParam;
    m_keyOfferLParam = lParam;
    return bSwallow;
}

BOOL AFXAPI CKitKeyboardManager::IsKeyAlreadyDispatched(WPARAM wParam, LPARAM lParam)
{
    CKitKeyboardManager* pManager = t_keyboardManager.GetDataNA();
    if (pManager == nullptr || pManager->m_keyOffer == KeyOffer::None || pManager->m_keyOfferWParam != wParam ||
        pManager->m_keyOfferLParam != lParam)
        return FALSE;
    // A key let through is claimed once, so an identical later message is not mistaken for it.
    // While clients are still being asked the state stays, and the question may be repeated.
    if (pManager->m_keyOffer == KeyOffer::LetThrough)
        pManager->m_keyOffer = KeyOffer::None;
    return TRUE;
}

LRESULT CALLBACK CKitKeyboardManager::KeyboardProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    CKitKeyboardManager* pManager = t_keyboardManager.GetDataNA();
    HHOOK hHook = pManager != nullptr ? pManager->m_hHookKeyboard : nullptr;
    // Bit 31 is clear for a press and set for a release; releases are not offered to clients.
    const BOOL bDown = (lParam & 0x80000000) == 0;
    // A key let through earlier that no window claimed is forgotten when the
    // next key comes.
    if (nCode == HC_ACTION && pManager != nullptr)
        pManager->m_keyOffer = KeyOffer::None;
    // A peek that leaves the key in the queue comes with another code than HC_ACTION; skipping it
    // keeps one key from being dispatched twice.
    if (nCode == HC_ACTION && pManager != nullptr && pManager->HasClients() && bDown) {
        const BOOL bAltHeld = (lParam & 0x20000000) != 0;
        if (bAltHeld && wParam == VK_MENU) {
            CKitMouseManager* pMouse = CKitMouseManager::GetInstance();
            // With a lock held, Alt is offered to the clients like other keys. Otherwise bit 30,
            // the previous key state, picks out the first press: that one closes the menus, while
            // the auto-repeats of a held Alt have the bit set and pass on.
            if (pMouse->GetLockCount() > 0) {
                if (pManager->DispatchKey(WM_KEYDOWN, wParam, lParam))
                    return 1;
            } else if ((lParam & 0x40000000) == 0) {
                // Alt pressed while a menu is open closes every menu.
                pMouse->CloseAllTracked();
                // A non-zero answer from the hook keeps the key from the focused window.
                return 1;
            }
        } else if (pManager->DispatchKey(WM_KEYDOWN, wParam, lParam)) {
            return 1;
        }
    }
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

LRESULT CALLBACK CKitKeyboardManager::CallWndProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    CKitKeyboardManager* pManager = t_keyboardManager.GetDataNA();
    HHOOK hHook = pManager != nullptr ? pManager->m_hHookCallWndProc : nullptr;
    if (nCode == HC_ACTION) {
        const CWPSTRUCT* pMsg = reinterpret_cast<const CWPSTRUCT*>(lParam);
        // wParam is FALSE when another application is being activated. The hook sees the sent
        // message before the window's procedure does, so the menus close first.
        if (pMsg != nullptr && pMsg->message == WM_ACTIVATEAPP && pMsg->wParam == FALSE) {
            if (CKitMouseManager* pMouse = t_mouseManager.GetDataNA())
                pMouse->CloseAllTracked();
        }
    }
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

// ---- mouse manager ----

CKitMouseManager::CKitMouseManager()
{
    // The mouse hook lives as long as the manager, whether or not bars are tracked.
    SetupMouseHook(TRUE);
}

CKitMouseManager::~CKitMouseManager()
{
    SetupMouseHook(FALSE);
    if (m_hwndMouseLeave != nullptr && ::IsWindow(m_hwndMouseLeave))
        ::KillTimer(m_hwndMouseLeave, TimerMouseLeave);
}

// The first call on a thread also installs its mouse hook, through the constructor;
// GetExistingInstance has no such effect.
CKitMouseManager* AFXAPI CKitMouseManager::GetInstance()
{
    return t_mouseManager.GetData();
}

CKitMouseManager* AFXAPI CKitMouseManager::GetExistingInstance()
{
    return t_mouseManager.GetDataNA();
}

void AFXAPI CKitMouseManager::ForgetBar(CKitCommandBar* pBar)
{
    CKitMouseManager* pManager = t_mouseManager.GetDataNA();
    if (pManager == nullptr)
        return;
    // Both places where the manager keeps the bar's address are cleared, so no later mouse event
    // or ClearHot call reaches it from here.
    pManager->RemoveTrackedBar(pBar);
    if (pManager->m_pClearHotBar == pBar)
        pManager->m_pClearHotBar = nullptr;
}

void CKitMouseManager::SetupMouseHook(BOOL bSetup)
{
    SetThreadHook(m_hHookMouse, WH_MOUSE, &MouseProc, nullptr, bSetup);
}

POINT AFXAPI CKitMouseManager::GetLastPoint()
{
    return t_ptLast;
}

void CKitMouseManager::ResetLastPoint()
{
    // MouseProc drops a move that repeats this point while bars track, so the old point must not
    // linger into the next tracking.
    t_ptLast = {-1, -1};
    // Setting the cursor where it is makes the system report the next move.
    POINT pt;
    if (::GetCursorPos(&pt))
        ::SetCursorPos(pt.x, pt.y);
}

BOOL CKitMouseManager::IsTrackedBar(const CKitCommandBar* pBar) const
{
    return IsTrackedIn(m_arrTracked, pBar);
}

void CKitMouseManager::AddTrackedBar(CKitCommandBar* pBar)
{
    if (pBar == nullptr)
        return;
    // Runs only for the first bar to start tracking; a hot bar that starts tracking itself keeps
    // its state.
    if (m_arrTracked.empty() && m_pClearHotBar != nullptr && m_pClearHotBar != pBar)
        m_pClearHotBar->ClearHot();
    if (!IsTrackedBar(pBar))
        m_arrTracked.push_back(pBar);
}

void CKitMouseManager::RemoveTrackedBar(CKitCommandBar* pBar)
{
    // An unlisted bar returns early, so a second removal does not cancel a release that is to be
    // swallowed.
    const auto it = std::find(m_arrTracked.begin(), m_arrTracked.end(), pBar);
    if (it == m_arrTracked.end())
        return;
    m_arrTracked.erase(it);
    // A bar that stops tracking ends any release it was to swallow, though
    // others still track.
    m_bIgnoreNextButtonUp = FALSE;
    if (m_arrTracked.empty()) {
        ResetLastPoint();
        m_bMenusExpanded = FALSE;
    }
}

void CKitMouseManager::CloseAllTracked()
{
    while (!m_arrTracked.empty()) {
        // The front is read afresh each round, because ExitTracking may change the list and
        // invalidate an iterator.
        CKitCommandBar* pBar = m_arrTracked.front();
        pBar->ExitTracking();
        // Leaving tracking takes a bar off the list; one that stays listed
        // is taken off here, so that the loop ends.
        if (!m_arrTracked.empty() && m_arrTracked.front() == pBar)
            RemoveTrackedBar(pBar);
    }
}

void CKitMouseManager::CloseUnlocked()
{
    // Does nothing unless the oldest bar is locked. With depths 1, 1, 0, 0 the last two bars are
    // closed and the first two stay.
    if (m_arrTracked.empty() || m_arrTracked.front()->m_nModalDepth < 1)
        return;
    const CTrackArray bars = m_arrTracked;
    for (CKitCommandBar* pBar : bars) {
        // The list is checked before the depth is read: closing an earlier bar may have destroyed
        // this one.
        if (!IsTrackedBar(pBar) || pBar->m_nModalDepth != 0)
            continue;
        pBar->ExitTracking();
        RemoveTrackedBar(pBar);
    }
}

void CKitMouseManager::LockTrackedBars(BOOL bLock)
{
    // Locks nest: two of them take a bar from 0 to 2, and it counts as locked until two unlocks
    // bring it back to 0. The bars listed at the time of the call are changed.
    for (CKitCommandBar* pBar : m_arrTracked)
        pBar->m_nModalDepth += bLock ? 1 : -1;
}

BOOL CKitMouseManager::IsLocked(const CKitCommandBar* pBar) const
{
    if (m_arrTracked.empty())
        return FALSE;
    // While bars track, a null or unlisted bar counts as locked; a listed one only with a depth
    // above 0.
    return pBar == nullptr || pBar->m_nModalDepth > 0 || !IsTrackedBar(pBar);
}

void CKitMouseManager::AddTrustedWindow(HWND hWnd)
{
    if (hWnd != nullptr && std::find(m_arrTrusted.begin(), m_arrTrusted.end(), hWnd) == m_arrTrusted.end())
        m_arrTrusted.push_back(hWnd);
}

void CKitMouseManager::RemoveTrustedWindow(HWND hWnd)
{
    m_arrTrusted.erase(std::remove(m_arrTrusted.begin(), m_arrTrusted.end(), hWnd), m_arrTrusted.end());
}

BOOL CKitMouseManager::IsSpared(POINT ptScreen, HWND hWndAt) const
{
    for (HWND hWnd : m_arrTrusted) {
        RECT rc;
        // Tests the window's rectangle, not which window is on top, so a covered part of it is
        // spared too. IsWindow skips handles whose window has gone.
        if (::IsWindow(hWnd) && ::IsWindowVisible(hWnd) && ::GetWindowRect(hWnd, &rc) && ::PtInRect(&rc, ptScreen))
            return TRUE;
    }
    // CS_IME marks the windows of input methods; a click in one must not close the menu being
    // typed into.
    return hWndAt != nullptr && (::GetClassLongPtrW(hWndAt, GCL_STYLE) & CS_IME) != 0;
}

CKitCommandBar* CKitMouseManager::FindTrackedBarAt(POINT ptScreen) const
{
    const HWND hWndAt = ::WindowFromPoint(ptScreen);
    // Where bars overlap, the one added last wins; a hit of -2 lets an older bar beneath it
    // answer.
    for (auto it = m_arrTracked.rbegin(); it != m_arrTracked.rend(); ++it) {
        CKitCommandBar* pBar = *it;
        if (pBar->GetSafeHwnd() == nullptr)
            continue;
        const int nHit = HitBar(pBar, ptScreen);
        if (nHit == -2)
            continue;
        if (nHit == 1 || IsDescendant(pBar, hWndAt))
            return pBar;
    }
    return nullptr;
}

BOOL CKitMouseManager::ShouldCloseOnClick(CKitCommandBar* pBar, const MSG* pMsg) const
{
    if (pMsg == nullptr || !IsClosingPress(pMsg->message))
        return FALSE;
    POINT pt;
    ::GetCursorPos(&pt);
    const CKitCommandBar* pAt = FindTrackedBarAt(pt);
    // A press on a tracked bar closes nothing when that bar is unlocked, or when pBar is locked
    // itself. With the bar under the cursor at depth 1 and pBar at 0, the test goes on and the
    // press closes unless the point is spared.
    if (pAt != nullptr && (pAt->m_nModalDepth == 0 || (pBar != nullptr && pBar->m_nModalDepth > 0)))
        return FALSE;
    if (m_arrTracked.empty())
        return TRUE;
    return !IsSpared(pt, ::WindowFromPoint(pt));
}

void CKitMouseManager::OnMouseEvent(UINT nMessage, POINT ptScreen)
{
    if (CKitCommandBar* pBar = FindTrackedBarAt(ptScreen)) {
        // Over a bar: a click on a locked (modal) bar closes the popups
        // opened above it; the bar itself handles the rest.
        if (pBar->m_nModalDepth > 0 && !IsMove(nMessage) && !m_bIgnoreNextButtonUp) {
            CloseUnlocked();
            // MouseProc has just stored this click's point; replacing it lets a move reported at
            // the same spot get through once the popups are gone.
            t_ptLast = {0, 0};
        }
        return;
    }
    const HWND hWndAt = ::WindowFromPoint(ptScreen);
    if (IsSpared(ptScreen, hWndAt))
        return;
    const CTrackArray bars = m_arrTracked;
    for (CKitCommandBar* pBar : bars) {
        // A click closes every bar; those after it are no longer tracked
        // (and may be gone).
        if (IsTrackedBar(pBar))
            ForwardMouse(pBar, nMessage, ptScreen);
    }
}

void CKitMouseManager::ForwardMouse(CKitCommandBar* pBar, UINT nMessage, POINT ptScreen)
{
    if (IsMove(nMessage)) {
        // Locked bars get no moves from outside themselves.
        if (pBar->m_nModalDepth == 0 && pBar->GetSafeHwnd() != nullptr) {
            POINT pt = ptScreen;
            ::ScreenToClient(pBar->GetSafeHwnd(), &pt);
            // The point lies outside the bar, so coordinates may be negative: with the client area
            // starting at screen x 300 and the cursor at 280, x is -20. The receiver must read
            // them as signed 16-bit values.
            pBar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
        }
    } else if (IsLeftRelease(nMessage)) {
        // A release outside the bars respects the lock count, whereas a press closes them
        // regardless of it.
        if (m_nLock <= 0)
            CloseAllTracked();
    } else if (IsButtonPress(nMessage)) {
        CloseAllTracked();
    }
}

LRESULT CALLBACK CKitMouseManager::MouseProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    CKitMouseManager* pManager = t_mouseManager.GetDataNA();
    HHOOK hHook = pManager != nullptr ? pManager->m_hHookMouse : nullptr;
    const MOUSEHOOKSTRUCT* pInfo = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
    if (nCode == HC_ACTION && pManager != nullptr && pInfo != nullptr) {
        const UINT nMessage = static_cast<UINT>(wParam);
        const POINT pt = pInfo->pt;
        if (nMessage == WM_LBUTTONDOWN || nMessage == WM_RBUTTONDOWN || nMessage == WM_NCLBUTTONDOWN ||
            nMessage == WM_NCRBUTTONDOWN)
            pManager->m_bIgnoreNextButtonUp = FALSE;
        // Swallows one left release and then disarms; a new left or right press disarms it as
        // well, so a later click keeps its release.
        if (IsLeftRelease(nMessage) && pManager->m_bIgnoreNextButtonUp) {
            pManager->m_bIgnoreNextButtonUp = FALSE;
            return 1;
        }
        const BOOL bTracking = !pManager->m_arrTracked.empty();
        // Windows also reports moves when the cursor has not moved, for instance when a window
        // appears beneath it; these must not change a menu's selection.
        if (bTracking && IsMove(nMessage) && pt.x == t_ptLast.x && pt.y == t_ptLast.y)
            return 1;
        // Stored before OnMouseEvent, which may reset the point itself; storing it afterwards
        // would undo that.
        t_ptLast = pt;
        if (bTracking)
            pManager->OnMouseEvent(nMessage, pt);
    }
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

void CKitMouseManager::TrackMouseLeave(HWND hWnd)
{
    if (hWnd == m_hwndMouseLeave)
        return;
    const HWND hWndOld = m_hwndMouseLeave;
    // Recorded before the old window is told, so code run by its WM_MOUSELEAVE already finds the
    // new window here. A null window just ends the tracking.
    m_hwndMouseLeave = hWnd;
    if (hWndOld != nullptr && ::IsWindow(hWndOld)) {
        ::KillTimer(hWndOld, TimerMouseLeave);
        ::SendMessageW(hWndOld, WM_MOUSELEAVE, 0, 0);
    }
    if (hWnd != nullptr)
        ::SetTimer(hWnd, TimerMouseLeave, 50, &MouseLeaveTimerProc);
}

void CALLBACK CKitMouseManager::MouseLeaveTimerProc(HWND hWnd, UINT /*nMsg*/, UINT_PTR /*nIDEvent*/, DWORD /*dwTime*/)
{
    CKitMouseManager* pManager = t_mouseManager.GetDataNA();
    // A timer whose window is no longer the recorded one, or whose manager has gone, stops itself
    // without reporting a leave.
    if (pManager == nullptr || pManager->m_hwndMouseLeave != hWnd || !::IsWindow(hWnd)) {
        ::KillTimer(hWnd, TimerMouseLeave);
        if (pManager != nullptr && pManager->m_hwndMouseLeave == hWnd)
            pManager->m_hwndMouseLeave = nullptr;
        return;
    }
    POINT pt;
    RECT rc;
    BOOL bInside = ::GetCursorPos(&pt) && ::GetWindowRect(hWnd, &rc) && ::PtInRect(&rc, pt);
    if (bInside) {
        const LONG_PTR style = ::GetWindowLongPtrW(hWnd, GWL_STYLE);
        // For a plain child window the cursor position is not enough: it must also pass
        // IsRootOwnerActiveWindow, or it counts as left.
        bInside = (style & WS_CHILD) == 0 || (style & WS_POPUP) != 0 ||
            IsRootOwnerActiveWindow(hWnd);
    }
    if (bInside)
        return;
    ::KillTimer(hWnd, TimerMouseLeave);
    // Without this, TrackMouseLeave for the same window would return at its first test and start
    // no new timer.
    pManager->m_hwndMouseLeave = nullptr;
    ::PostMessageW(hWnd, WM_MOUSELEAVE, 0, 0);
}

// ---- access keys ----

int AFXAPI FindMnemonicIndex(const wchar_t* lpszText)
{
    if (lpszText == nullptr)
        return -1;
    for (int i = 0; lpszText[i] != 0; ++i) {
        if (lpszText[i] != L'&')
            continue;
        // Answers the index of the ampersand, not of the letter: "Save && E&xit" gives 9. A lone
        // ampersand at the end is reported too, so the character after the index may be the
        // terminating zero.
        if (lpszText[i + 1] != L'&')
            return i;
        ++i;  // "&&" is a literal ampersand
    }
    return -1;
}

wchar_t AFXAPI CharUpperOne(wchar_t ch)
{
    // CharUpperW takes a value with a zero high part as a single character instead of a string
    // pointer, and returns the character the same way.
    return static_cast<wchar_t>(
        reinterpret_cast<UINT_PTR>(::CharUpperW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(ch)))));
}

BOOL AFXAPI CharMatchesVirtualKey(wchar_t ch, UINT nVirtualKey)
{
    // The digit codes lie 48 below the numeric pad's keys: '5' is 53, and 53 + 48 = 101 is
    // VK_NUMPAD5.
    if (nVirtualKey >= VK_NUMPAD0 && nVirtualKey <= VK_NUMPAD9)
        return nVirtualKey == static_cast<UINT>(ch) + 48;
    // Keys that type nothing must go before codes are compared: VK_F1 is 0x70, which is also the
    // code of 'p'.
    if (::MapVirtualKeyW(nVirtualKey, MAPVK_VK_TO_CHAR) == 0)
        return FALSE;
    const wchar_t upper = CharUpperOne(ch);
    if (nVirtualKey == ch || nVirtualKey == upper)
        return TRUE;
    BYTE state[256];
    if (!::GetKeyboardState(state))
        return FALSE;
    HKL layouts[32];
    const int nLayouts = ::GetKeyboardLayoutList(32, layouts);
    for (int i = 0; i < nLayouts; ++i) {
        // The scan code is looked up per layout, since the same virtual key may sit elsewhere in
        // another one.
        const UINT nScan = ::MapVirtualKeyExW(nVirtualKey, MAPVK_VK_TO_VSC, layouts[i]);
        for (int pass = 0; pass < 2; ++pass) {
            BYTE keys[256];
            // Each pass starts from a fresh copy, so the forced Shift does not leak into the next
            // layout. The second pass finds shifted characters: on a US layout VK_OEM_2 gives '/'
            // plain and '?' with Shift.
            std::copy(state, state + 256, keys);
            if (pass == 1)
                keys[VK_SHIFT] = 0x81;
            wchar_t buffer[4] = {};
            // Exactly 1 means one finished character; dead keys give a negative result and are
            // passed over.
            if (::ToUnicodeEx(nVirtualKey, nScan, keys, buffer, 4, 0, layouts[i]) == 1 &&
                (buffer[0] == ch || buffer[0] == upper))
                return TRUE;
        }
    }
    return FALSE;
}
