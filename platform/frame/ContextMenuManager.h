// ContextMenuManager.h: the application's managers of the extended frame
// classes — CContextMenuManager (pop-up menus that return the chosen
// command), CKeyboardManager, CTooltipManager and CShellManager — made by
// CWinAppEx's Init… calls. Every pop-up menu of the frame layer (context
// menus, ribbon drop-downs, collapsed panels, the colour palette) is tracked
// through one replaceable tracker, so tests can choose an entry and the
// program can show them in the toolkit's look (it installs the toolkit's
// tracker at start; this layer cannot reach the toolkit).
#pragma once

#include <windows.h>

#include "platform/core/CString.h"
#include "platform/core/Map.h"

class CWnd;

// Tracks hMenu as a pop-up at the screen point for hWndOwner and returns the
// chosen command id, 0 when nothing was chosen (TPM_RETURNCMD semantics).
typedef UINT (*AFX_POPUP_TRACKER)(HMENU hMenu, UINT nFlags, int x, int y, HWND hWndOwner);

// The tracker in use (the real TrackPopupMenu unless replaced); returns the
// previous one. A null tracker puts the real one back.
AFX_POPUP_TRACKER AFXAPI AfxSetPopupTracker(AFX_POPUP_TRACKER pfnTracker);
// Tracks through the current tracker.
UINT AFXAPI AfxTrackPopupMenu(HMENU hMenu, UINT nFlags, int x, int y, HWND hWndOwner);

class CContextMenuManager {
public:
    CContextMenuManager() = default;
    ~CContextMenuManager();
    CContextMenuManager(const CContextMenuManager&) = delete;
    CContextMenuManager& operator=(const CContextMenuManager&) = delete;

    // Loads menu resource uiMenuResId and keeps its first pop-up under the name.
    BOOL AddMenu(LPCTSTR lpszName, UINT uiMenuResId);
    HMENU GetMenuById(UINT nMenuResId) const;
    HMENU GetMenuByName(LPCTSTR lpszName, UINT* puiOrigResID = nullptr) const;

    // Shows the pop-up and returns the chosen command without sending it.
    UINT TrackPopupMenu(HMENU hmenuPopup, int x, int y, CWnd* pWndOwner, BOOL bRightAlign = FALSE);
    // Shows the pop-up and posts the chosen command to the owner; FALSE when
    // nothing was chosen.
    BOOL ShowPopupMenu(HMENU hmenuPopup, int x, int y, CWnd* pWndOwner, BOOL bOwnMessage = FALSE,
                       BOOL bRightAlign = FALSE);
    BOOL ShowPopupMenu(UINT uiMenuResId, int x, int y, CWnd* pWndOwner, BOOL bOwnMessage = FALSE,
                       BOOL bRightAlign = FALSE);

private:
    struct Entry {
        CString name;
        UINT resId;
        HMENU hMenu;  // the loaded menu (destroyed with the manager)
    };
    Entry* m_pEntries = nullptr;
    int m_nEntries = 0;
};

// Keyboard customisation: the program keeps its accelerator tables as
// loaded, so the manager only answers that nothing was customised.
class CKeyboardManager {
public:
    BOOL IsKeyboardCustomized() const { return FALSE; }
};

// The look of the bars' tool tips, chosen once for all bars.
class CTooltipManager {
public:
    void SetTooltipParams(UINT nTypes, CRuntimeClass* pRTC = nullptr, void* pParams = nullptr);
    UINT GetTooltipTypes() const { return m_nTypes; }

private:
    UINT m_nTypes = 0xFFFF;
};

// Folder choosing for the shell.
class CShellManager {
public:
    // The folder dialog; FALSE when cancelled.
    BOOL BrowseForFolder(CString& strOutFolder, CWnd* pWndParent = nullptr, LPCTSTR lplszInitialFolder = nullptr,
                         LPCTSTR lpszTitle = nullptr, UINT ulFlags = 0x0041, LPINT piFolderImage = nullptr);
};
