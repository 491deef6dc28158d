// KitMenuBar.h: CKitMenuBar, the tool bar that stands in for a frame's menu:
// it loads a menu resource into controls, takes the menu away from the frame
// while it lives (and gives it back when it goes), turns the frame's menu
// changes (WM_MDISETMENU) into switches between per-document control sets,
// enters keyboard tracking on the Alt key alone (SC_KEYMENU), and shows the
// maximised MDI child's window buttons and, optionally, its system menu;
// CKitMenuBarMDIMenuInfo and CKitMenuBarMDIMenus, the document menus' control
// sets by menu id.
#pragma once
#include <windows.h>

#include "platform/core/Map.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/KitToolBar.h"

class CKitControls;
class CKitMenuBar;

// Ids of the MDI child's controls on a menu bar (temporary controls).
const int KIT_ID_MENUBAR_CLOSE = 9151;
const int KIT_ID_MENUBAR_RESTORE = 9152;
const int KIT_ID_MENUBAR_MINIMIZE = 9153;
const int KIT_ID_MENUBAR_SYSMENU = 9154;

// Menu-bar flags (GetFlags) read by the MDI support.
const DWORD KIT_MENUBAR_NOMINIMIZE = 0x100;   // no minimise button
const DWORD KIT_MENUBAR_NORESTORE = 0x200;    // no restore button
const DWORD KIT_MENUBAR_IGNORESETMENU = 0x400;  // WM_MDISETMENU loads nothing
const DWORD KIT_MENUBAR_NOCLOSE = 0x1000;     // no close button
const DWORD KIT_MENUBAR_SHOWSYSICON = 0x2000; // the child's system-menu icon

// The timer (posted, on the bar's window) that refreshes the MDI state once
// the MDI messages that changed it have settled.
const UINT_PTR KIT_TIMER_MDIREFRESH = 12223;

// Sent to an MDI child for the icon of its system-menu control (an HICON
// answer, 0 for none).
#ifndef WM_CMDBAR_GETWINDOWICON
#define WM_CMDBAR_GETWINDOWICON 0x2860
#endif

// The control set of one document menu: the document template of the same
// resource id names it, the module's icon of that id pictures it.
class CKitMenuBarMDIMenuInfo : public CCmdTarget {
public:
    CKitMenuBarMDIMenuInfo(CKitCommandBarSite* pSite, UINT nId);
    ~CKitMenuBarMDIMenuInfo() override;

    CKitControls* m_pControls;  // referenced
    CString m_strTitle;         // the template's document name
    CString m_strDescription;   // the template's file-type name
    HICON m_hIcon;
    UINT m_nId;
    BOOL m_bChanged;            // filled before storing: differs from the originals
};

// The document menus of a menu bar by menu id; each entry holds a reference.
class CKitMenuBarMDIMenus : public CCmdTarget {
public:
    explicit CKitMenuBarMDIMenus(CKitMenuBar* pMenuBar);
    ~CKitMenuBarMDIMenus() override;

    CKitMenuBarMDIMenuInfo* Lookup(UINT nId) const;
    // Takes a reference on the info (an entry it replaces is released).
    void SetAt(UINT nId, CKitMenuBarMDIMenuInfo* pInfo);
    void Remove(UINT nId);
    void RemoveAll();
    int GetCount() const { return static_cast<int>(m_map.GetCount()); }
    POSITION GetStartPosition() const { return m_map.GetStartPosition(); }
    CKitMenuBarMDIMenuInfo* GetNext(POSITION& rPosition) const;

protected:
    CMap<UINT, UINT, CKitMenuBarMDIMenuInfo*, CKitMenuBarMDIMenuInfo*> m_map;
    CKitMenuBar* m_pMenuBar;
};

class CKitMenuBar : public CKitToolBar {
    DECLARE_DYNCREATE(CKitMenuBar)
public:
    // One of the maximised child's buttons (minimise, restore, close), drawn
    // as a Marlett glyph at the right end of the bar.
    class CControlMDIButton : public CKitControlButton {
    public:
        CControlMDIButton();
        void SetBeginGroup(BOOL /*bBeginGroup*/) override {}
        void OnExecute() override;
        CSize GetSize(CDC* pDC) override;
        void Draw(CDC* pDC) override;
    };

    // The maximised child's icon, opening its system menu.
    class CControlMDISysMenuPopup : public CKitControlPopup {
    public:
        // The popup of the system menu: it keeps the menu's own shortcut texts.
        class CKitSysMenuPopupBar : public CKitPopupBar {
        public:
            void UpdateShortcutTexts() override {}
        };

        CControlMDISysMenuPopup(HWND hWndChild, HMENU hMenu);
        ~CControlMDISysMenuPopup() override;
        CSize GetSize(CDC* pDC) override;
        void Draw(CDC* pDC) override;
        void AdjustExcludeRect(CRect& rc, BOOL bVertical) override;
        void OnPopupShown() override {}

        // Fills the popup from the child's system menu and takes its icon.
        void SetSysMenu(HWND hWndChild, HMENU hMenu);
        HMENU GetSysMenu() const { return m_hSysMenu; }
        HICON GetSmallIcon() const { return m_hSmallIcon; }

    private:
        HMENU m_hSysMenu;
        HICON m_hSmallIcon;
    };

    CKitMenuBar();
    ~CKitMenuBar() override;

    // Overrides of the tool bar and the command bar.
    void CopyFrom(CKitCommandBar* pCommandBar, BOOL bRecursive = FALSE) override;
    CKitCommandBar* Clone(BOOL bRecursive = FALSE) override;
    void ResetToOriginal(BOOL bAskUser) override;
    BOOL IsStateWorthSaving() const override;
    int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;

    // New virtual operations, in slot order.
    // Loads the menu into the bar, sets up the MDI support and takes the
    // frame's menu away; FALSE when the menu cannot be loaded or filled.
    virtual BOOL LoadMenuBar(UINT nMenuId);
    // Shows the control set of another (document) menu.
    virtual void SwitchMDIMenu(UINT nMenuId, CMenu* pMenu = nullptr);
    // Adds or removes the maximised child's buttons and system-menu popup.
    virtual void UpdateMDIButtons();
    // The wheel over the bar: a menu bar does not scroll.
    virtual BOOL OnWheelOverBar(int /*nDelta*/) { return FALSE; }

    // The active MDI child of the frame (null without an MDI frame) and
    // whether it is maximised.
    HWND GetActiveMdiChild(BOOL* pbMaximized = nullptr) const;
    // Adds a temporary control to the bar.
    void AddMdiControl(CKitControlButton* pControl, UINT nId, LPCWSTR lpszCaption, int nBefore);

    CWnd* GetMdiFrame() const { return m_pMdiFrame; }
    HWND GetMdiClient() const { return m_hWndMdiClient; }
    HMENU GetSavedFrameMenu() const { return m_hSavedFrameMenu; }
    UINT GetDefaultMenuId() const { return m_nDefaultMenuId; }
    void SetDefaultMenuId(UINT nId) { m_nDefaultMenuId = nId; }
    UINT GetCurrentMenuId() const { return m_nCurrentMenuId; }
    CKitMenuBarMDIMenus* GetMDIMenus() const { return m_pMdiMenus; }
    BOOL IsDefaultMenuRestored() const { return m_bDefaultMenuRestored; }
    void SetDefaultMenuRestored(BOOL bRestored) { m_bDefaultMenuRestored = bRestored; }

protected:
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

    // The MDI frame (the site window when it has an MDI client) is found
    // and the site window and its MDI client are watched.
    void HookSiteWindows();
    // A new frame menu (WM_MDISETMENU): the active document's menu id
    // chooses the control set.
    void OnFrameSetMenu(HMENU hMenu);
    // The hook follows the active child; then the buttons are refreshed.
    void RefreshMDIState();
    void HookActiveChild();
    // Puts the frame's own menu back.
    void RestoreFrameMenu();
    // Alt alone: tracking from the keyboard when the bar is shown.
    BOOL OnKeyMenu(WPARAM wParam, LPARAM lParam);
    BOOL OnMdiSetMenu(WPARAM& wParam);
    // Replaces the bar's controls by another collection (one reference taken).
    void AttachControls(CKitControls* pControls);

    CWnd* m_pMdiFrame;
    HWND m_hWndMdiClient;
    HWND m_hWndHookedChild;
    HMENU m_hSavedFrameMenu;
    UINT m_nDefaultMenuId;
    UINT m_nCurrentMenuId;
    CKitMenuBarMDIMenus* m_pMdiMenus;
    BOOL m_bDefaultMenuRestored;
};
