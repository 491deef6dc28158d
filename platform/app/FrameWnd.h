// FrameWnd.h: CFrameWnd, the main window of a document/view application —
// built by LoadFrame from one resource id (menu, icon, caption, accelerators),
// laying out its control bars and view (RecalcLayout through
// CWnd::RepositionBars, see BarLayout.h), routing commands (active view →
// its document → this frame → the application), updating menu items as
// their popup opens, showing message strings in the status bar, and closing
// its documents. The extended frame (CFrameWndEx) is in platform/frame.
#pragma once
#include <windows.h>

#include "platform/app/CreateContext.h"
#include "platform/app/FrameIds.h"
#include "platform/core/CString.h"
#include "platform/ui/Wnd.h"

class CDocument;
class CMenu;
class CView;

// The face of one menu item asked for its state as its popup opens.
class CMenuCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetRadio(BOOL bOn = TRUE) override;
    void SetText(LPCTSTR lpszText) override;
};

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    static const CRect rectDefault;

    // ---- Construction -----------------------------------------------------------
    CFrameWnd();
    ~CFrameWnd() override;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                DWORD dwStyle = WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr, DWORD dwExStyle = 0,
                CCreateContext* pContext = nullptr);
    // Everything named nIDResource in the UI language: the menu, the icon,
    // the caption (string nIDResource up to its first '\n') and the
    // accelerators; FWS_ styles are kept by the frame.
    virtual BOOL LoadFrame(UINT nIDResource,
                           DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    // Creates the view of the context as child nID (default pane).
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);

    // ---- Attributes -----------------------------------------------------------------
    virtual CDocument* GetActiveDocument();
    CView* GetActiveView() const { return m_pViewActive; }
    // Makes pViewNew the active view (told through OnActivateView when
    // bNotify) and gives it the focus.
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }
    CString GetTitle() const { return m_strTitle; }
    BOOL IsFrameWnd() const override { return TRUE; }

    BOOL m_bAutoMenuEnable;  // items without a handler are disabled
    // Non-zero while the frame is in context-help mode (a click asks for
    // help on what it hits instead of acting); nothing sets it yet, the
    // windows inside read it.
    BOOL m_bHelpMode;
    CRect m_rectBorder;  // room kept around the view

    // ---- Operations -----------------------------------------------------------------
    // Lays out the control bars and the view in the client area.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    virtual void ActivateFrame(int nCmdShow = -1);
    // Sends WM_INITIALUPDATE to the views, makes one active, shows the
    // frame when bMakeVisible and updates the caption.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    // Shows the text (or string nID's message part) in the status bar.
    void SetMessageText(LPCTSTR lpszText);
    void SetMessageText(UINT nID);
    // The status-bar child (AFX_IDW_STATUS_BAR), or null.
    CWnd* GetMessageBar();
    // The status text of a command: string nID up to its first '\n'.
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    // Calls the update handlers of every item of the menu (see
    // OnInitMenuPopup).
    void UpdateMenuItems(CMenu* pMenu, BOOL bAutoMenuEnable);

    // ---- Overridables ----------------------------------------------------------------
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Frames are made with new and delete themselves.
    void PostNcDestroy() override;

    // ---- Implementation ------------------------------------------------------------
    CView* m_pViewActive;
    CString m_strTitle;
    UINT m_nIDHelp;  // the resource id LoadFrame was given
    UINT m_nIDTracking;  // the string shown for the tracked menu item
    UINT m_nIDLastMessage;
    HACCEL m_hAccelTable;
    LONG m_nIdleFlags;
    DWORD m_dwFrameStyle;  // FWS_ styles

    enum IdleFlags { idleMenu = 1, idleTitle = 2, idleNotify = 4, idleLayout = 8 };
    void DelayUpdateFrameTitle() { m_nIdleFlags |= idleTitle; }
    void DelayRecalcLayout(BOOL bNotify = TRUE) { m_nIdleFlags |= idleLayout | (bNotify ? idleNotify : 0); }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    // Runs every item's update handler: a submenu stands for its first item,
    // a command below 0xF000 without a handler is disabled.
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPopMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The caption "doc - app" (FWS_PREFIXTITLE) or "app - doc".
    void UpdateFrameTitleForDocument(LPCTSTR lpszDocName);

private:
    BOOL m_bInRecalcLayout;
    // The status bar GetMessageBar found last (checked again at each use).
    HWND m_hWndMessageBar = nullptr;
};
