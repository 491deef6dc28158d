// KitInputManagers.h: the per-thread keyboard and mouse managers that let
// tracking command bars see keys and clicks first, whichever window has the
// focus, and the access-key matching the bars' accelerator search uses.
// CKitKeyboardManager hands key presses to its clients (newest first) with a
// WH_KEYBOARD hook while it has clients, and closes the menus when the
// application loses activation (WH_CALLWNDPROC). CKitMouseManager keeps the
// bars in tracking mode and the trusted windows, closes the menus on a click
// outside them (WH_MOUSE, for the manager's life), drops repeated moves and
// emulates mouse-leave notifications with a timer.
#pragma once
#include <windows.h>

#include <vector>

#include "platform/core/Object.h"

class CKitCommandBar;
class CKitHookManagerHookAble;

class CKitKeyboardManager : public CNoTrackObject {
public:
    CKitKeyboardManager() = default;
    ~CKitKeyboardManager() override;

    // The calling thread's manager (made on first use).
    static CKitKeyboardManager* AFXAPI GetInstance();
    // A client that goes away leaves the calling thread's manager (if any).
    static void AFXAPI ForgetClient(CKitHookManagerHookAble* pClient);

    void AddClient(CKitHookManagerHookAble* pClient);
    void RemoveClient(CKitHookManagerHookAble* pClient);
    void HookKeyboard(BOOL bSetup);
    void HookCallWndProc(BOOL bSetup);
    // TRUE when the key is swallowed.
    BOOL DispatchKey(UINT nMessage, WPARAM wParam, LPARAM lParam);
    // Whether a key-down message now reaching a window of the calling thread
    // is the one its manager offered to the clients already: the key being
    // dispatched (a client may hand it to a window itself), or the one just
    // let through to the focused window, which is recognised once. A window
    // that offers its own messages to a bar asks this, so that a key coming
    // through the hook is not handled twice.
    static BOOL AFXAPI IsKeyAlreadyDispatched(WPARAM wParam, LPARAM lParam);

    BOOL HasClients() const { return !m_arrClients.empty(); }
    BOOL IsKeyboardHooked() const { return m_hHookKeyboard != nullptr; }
    BOOL IsCallWndProcHooked() const { return m_hHookCallWndProc != nullptr; }

    static LRESULT CALLBACK KeyboardProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CallWndProc(int nCode, WPARAM wParam, LPARAM lParam);

private:
    HHOOK m_hHookKeyboard = nullptr;
    HHOOK m_hHookCallWndProc = nullptr;
    void* m_pReserved = nullptr;
    std::vector<CKitHookManagerHookAble*> m_arrClients;
    // The key the hook offered last: none, being dispatched, or let through
    // and not yet seen by a window.
    enum class KeyOffer { None, Dispatching, LetThrough };
    KeyOffer m_keyOffer = KeyOffer::None;
    WPARAM m_keyOfferWParam = 0;
    LPARAM m_keyOfferLParam = 0;
};

class CKitMouseManager : public CNoTrackObject {
public:
    typedef std::vector<CKitCommandBar*> CTrackArray;
    typedef std::vector<HWND> CTrustedArray;

    // Installs the mouse hook.
    CKitMouseManager();
    ~CKitMouseManager() override;

    static CKitMouseManager* AFXAPI GetInstance();
    // The calling thread's manager when it has one (null otherwise).
    static CKitMouseManager* AFXAPI GetExistingInstance();
    // A bar that goes away leaves the calling thread's manager (if any).
    static void AFXAPI ForgetBar(CKitCommandBar* pBar);

    void AddTrackedBar(CKitCommandBar* pBar);
    void RemoveTrackedBar(CKitCommandBar* pBar);
    void CloseAllTracked();
    void CloseUnlocked();
    void LockTrackedBars(BOOL bLock);
    BOOL IsLocked(const CKitCommandBar* pBar) const;
    BOOL IsTrackedBar(const CKitCommandBar* pBar) const;
    const CTrackArray& GetTrackedBars() const { return m_arrTracked; }
    BOOL IsTrackedEmpty() const { return m_arrTracked.empty(); }

    void AddTrustedWindow(HWND hWnd);
    void RemoveTrustedWindow(HWND hWnd);

    CKitCommandBar* FindTrackedBarAt(POINT ptScreen) const;
    BOOL ShouldCloseOnClick(CKitCommandBar* pBar, const MSG* pMsg) const;
    void TrackMouseLeave(HWND hWnd);
    HWND GetMouseLeaveWindow() const { return m_hwndMouseLeave; }
    void ResetLastPoint();
    void SetupMouseHook(BOOL bSetup);
    BOOL IsMouseHooked() const { return m_hHookMouse != nullptr; }

    // While above 0: releases outside the tracked bars keep them open, bars
    // show no tooltips and Alt goes to the keyboard clients.
    void LockMouseMove() { ++m_nLock; }
    void UnlockMouseMove() { --m_nLock; }
    int GetLockCount() const { return m_nLock; }
    void SetClearHotBar(CKitCommandBar* pBar) { m_pClearHotBar = pBar; }
    void SetIgnoreNextButtonUp(BOOL bIgnore) { m_bIgnoreNextButtonUp = bIgnore; }
    BOOL IsIgnoreNextButtonUp() const { return m_bIgnoreNextButtonUp; }
    // A popup was expanded: later popups open expanded until tracking ends.
    void SetMenusExpanded(BOOL bExpanded) { m_bMenusExpanded = bExpanded; }
    BOOL IsMenusExpanded() const { return m_bMenusExpanded; }

    // The thread's last mouse position ((-1, -1) after a reset).
    static POINT AFXAPI GetLastPoint();

    static LRESULT CALLBACK MouseProc(int nCode, WPARAM wParam, LPARAM lParam);
    static void CALLBACK MouseLeaveTimerProc(HWND hWnd, UINT nMsg, UINT_PTR nIDEvent, DWORD dwTime);

    static const UINT_PTR TimerMouseLeave = 113341;

private:
    void OnMouseEvent(UINT nMessage, POINT ptScreen);
    void ForwardMouse(CKitCommandBar* pBar, UINT nMessage, POINT ptScreen);
    // Inside a visible trusted window, or over a window whose class is an
    // input method's: clicks there leave the menus open.
    BOOL IsSpared(POINT ptScreen, HWND hWndAt) const;

    int m_nLock = 0;
    CTrackArray m_arrTracked;
    HHOOK m_hHookMouse = nullptr;
    CKitCommandBar* m_pClearHotBar = nullptr;
    HWND m_hwndMouseLeave = nullptr;
    BOOL m_bReserved = FALSE;
    CTrustedArray m_arrTrusted;
    BOOL m_bMenusExpanded = FALSE;
    BOOL m_bIgnoreNextButtonUp = FALSE;
};

// Access keys: the index of the first '&' not doubled ("&&" pairs are
// skipped), -1 when none.
int AFXAPI FindMnemonicIndex(const wchar_t* lpszText);
// A caption character against a pressed virtual key: keypad digits, the key
// itself or its upper case, else every installed keyboard layout.
BOOL AFXAPI CharMatchesVirtualKey(wchar_t ch, UINT nVirtualKey);
wchar_t AFXAPI CharUpperOne(wchar_t ch);
