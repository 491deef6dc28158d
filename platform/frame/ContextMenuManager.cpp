// ContextMenuManager.cpp: the pop-up tracker, the context-menu manager and
// the small managers (CWinAppEx makes them, WinAppEx.cpp).
#include "platform/frame/ContextMenuManager.h"

#include <commctrl.h>
#include <shlobj.h>

#include "platform/app/WinApp.h"
#include "platform/core/Resources.h"
#include "platform/ui/Wnd.h"

namespace {

// Runs pop-up menus through one function pointer that can be swapped, and returns the chosen
// command id to the caller. CContextMenuManager loads menu resources, keeps them by id and name,
// and hands out their first pop-up. Both ShowPopupMenu forms go through TrackPopupMenu and
// AfxTrackPopupMenu to the current tracker, and the result is then posted to the owner as
// WM_COMMAND. The folder dialog at the end stands apart and shares no state with the menus.
UINT RealTracker(HMENU hMenu, UINT nFlags, int x, int y, HWND hWndOwner)
{
    // The owner must be the foreground window for the menu to close when
    // the operator clicks elsewhere.
    if (hWndOwner != nullptr)
        ::SetForegroundWindow(::GetAncestor(hWndOwner, GA_ROOT));
    // TPM_RETURNCMD makes the call return the id instead of a success flag, and TPM_NONOTIFY keeps
    // the owner from being sent menu messages, so the caller alone decides what becomes of the
    // choice.
    UINT chosen = UINT(::TrackPopupMenu(hMenu, nFlags | TPM_RETURNCMD | TPM_NONOTIFY, x, y, 0,
        hWndOwner, nullptr));
    // An empty message makes the owner's queue turn once after the menu's modal loop, the usual
    // partner of the SetForegroundWindow call above.
    if (hWndOwner != nullptr)
        ::PostMessageW(hWndOwner, WM_NULL, 0, 0);
    return chosen;
}

// Never null: it starts at RealTracker and the setter puts that back for a null argument, so
// callers use it unchecked.
AFX_POPUP_TRACKER g_pfnTracker = &RealTracker;


}  // namespace

AFX_POPUP_TRACKER AFXAPI AfxSetPopupTracker(AFX_POPUP_TRACKER pfnTracker)
{
    // Handing back the old tracker lets a caller install its own for a while and restore this one
    // afterwards.
    AFX_POPUP_TRACKER previous = g_pfnTracker;
    g_pfnTracker = pfnTracker != nullptr ? pfnTracker : &RealTracker;
    return previous;
}

namespace {

// Called for each top-level window of the thread; returning TRUE keeps the enumeration going, so
// several visible tips are all closed.
BOOL CALLBACK PopToolTip(HWND hWnd, LPARAM)
{
    WCHAR name[32] = {};
    if (::GetClassNameW(hWnd, name, 32) > 0 && ::lstrcmpiW(name, TOOLTIPS_CLASSW) == 0 && ::IsWindowVisible(hWnd))
        ::SendMessageW(hWnd, TTM_POP, 0, 0);
    return TRUE;
}

}  // namespace

UINT AFXAPI AfxTrackPopupMenu(HMENU hMenu, UINT nFlags, int x, int y, HWND hWndOwner)
{
    if (hMenu == nullptr)
        return 0;
    // A tip shown before the menu opened would stay over its first items:
    // the menu takes the mouse, and the tip never hears it leave.
    ::EnumThreadWindows(::GetCurrentThreadId(), PopToolTip, 0);
    return g_pfnTracker(hMenu, nFlags, x, y, hWndOwner);
}

// ---- CContextMenuManager -------------------------------------------------------------

CContextMenuManager::~CContextMenuManager()
{
    // Destroying a loaded menu destroys its pop-ups too, so handles got from GetMenuById or
    // GetMenuByName die with the manager.
    for (int i = 0; i < m_nEntries; ++i)
        ::DestroyMenu(m_pEntries[i].hMenu);
    delete[] m_pEntries;
}

BOOL CContextMenuManager::AddMenu(LPCTSTR lpszName, UINT uiMenuResId)
{
    HMENU hMenu = AfxLoadMenu(MAKEINTRESOURCEW(uiMenuResId));
    if (hMenu == nullptr)
        return FALSE;
    // The array grows by exactly one entry per call. Menu handles are copied across and only the
    // old array is freed, so each menu keeps a single owner.
    auto* pEntries = new Entry[m_nEntries + 1];
    for (int i = 0; i < m_nEntries; ++i)
        pEntries[i] = m_pEntries[i];
    pEntries[m_nEntries] = Entry{lpszName, uiMenuResId, hMenu};
    delete[] m_pEntries;
    m_pEntries = pEntries;
    ++m_nEntries;
    return TRUE;
}

HMENU CContextMenuManager::GetMenuById(UINT nMenuResId) const
{
    for (int i = 0; i < m_nEntries; ++i) {
        // The resource is a menu bar; its first pop-up, at position 0, is what can be tracked. The
        // bar itself stays in the entry for the destructor.
        if (m_pEntries[i].resId == nMenuResId)
            return ::GetSubMenu(m_pEntries[i].hMenu, 0);
    }
    return nullptr;
}

HMENU CContextMenuManager::GetMenuByName(LPCTSTR lpszName, UINT* puiOrigResID) const
{
    for (int i = 0; i < m_nEntries; ++i) {
        if (m_pEntries[i].name == lpszName) {
            if (puiOrigResID != nullptr)
                *puiOrigResID = m_pEntries[i].resId;
            return ::GetSubMenu(m_pEntries[i].hMenu, 0);
        }
    }
    return nullptr;
}

UINT CContextMenuManager::TrackPopupMenu(HMENU hmenuPopup, int x, int y, CWnd* pWndOwner, BOOL bRightAlign)
{
    // With right alignment x is the menu's right edge: at x = 500 a menu 200 wide covers 300 to
    // 500 instead of 500 to 700.
    UINT nFlags = TPM_LEFTBUTTON | (bRightAlign ? TPM_RIGHTALIGN : TPM_LEFTALIGN);
    return AfxTrackPopupMenu(hmenuPopup, nFlags, x, y, pWndOwner->GetSafeHwnd());
}

BOOL CContextMenuManager::ShowPopupMenu(HMENU hmenuPopup, int x, int y, CWnd* pWndOwner, BOOL,
                                        BOOL bRightAlign)
{
    UINT nID = TrackPopupMenu(hmenuPopup, x, y, pWndOwner, bRightAlign);
    // Without an owner there is nobody to post to, so even a real choice is dropped and reported
    // as FALSE.
    if (nID == 0 || pWndOwner == nullptr)
        return FALSE;
    // Posted, not sent: the command is handled after this call has returned. The zero high word
    // and lParam mark it as coming from a menu.
    return pWndOwner->PostMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
}

BOOL CContextMenuManager::ShowPopupMenu(UINT uiMenuResId, int x, int y, CWnd* pWndOwner,
                                        BOOL bOwnMessage, BOOL bRightAlign)
{
    HMENU hMenu = GetMenuById(uiMenuResId);
    if (hMenu == nullptr) {
        // The first use of a resource loads it; later calls find it by id and load nothing.
        if (!AddMenu(L"", uiMenuResId))
            return FALSE;
        hMenu = GetMenuById(uiMenuResId);
    }
    return ShowPopupMenu(hMenu, x, y, pWndOwner, bOwnMessage, bRightAlign);
}

// ---- the small managers -----------------------------------------------------------------

void CTooltipManager::SetTooltipParams(UINT nTypes, CRuntimeClass*, void*)
{
    m_nTypes = nTypes;
}

BOOL CShellManager::BrowseForFolder(CString& strOutFolder, CWnd* pWndParent, LPCTSTR lplszInitialFolder,
                                    LPCTSTR lpszTitle, UINT ulFlags, LPINT)
{
    struct Start {
        static int CALLBACK Callback(HWND hwnd, UINT uMsg, LPARAM, LPARAM lpData)
        {
            // The start folder can be selected only once the dialog exists, so it travels in
            // lParam until this message arrives.
            if (uMsg == BFFM_INITIALIZED && lpData != 0)
                ::SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, lpData);
            return 0;
        }
    };
    wchar_t display[MAX_PATH] = {};
    BROWSEINFOW info = {};
    info.hwndOwner = pWndParent->GetSafeHwnd();
    info.pszDisplayName = display;
    info.lpszTitle = lpszTitle;
    info.ulFlags = ulFlags;
    info.lpfn = &Start::Callback;
    info.lParam = reinterpret_cast<LPARAM>(lplszInitialFolder);
    PIDLIST_ABSOLUTE pidl = ::SHBrowseForFolderW(&info);
    if (pidl == nullptr)
        return FALSE;
    wchar_t path[MAX_PATH] = {};
    // Fails for a shell item with no file system path; the caller's string is then left as it was.
    BOOL bOk = ::SHGetPathFromIDListW(pidl, path);
    ::CoTaskMemFree(pidl);
    if (bOk)
        strOutFolder = path;
    return bOk;
}
