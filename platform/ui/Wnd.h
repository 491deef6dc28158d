// Wnd.h: CWnd, the window object of the class library — handle maps,
// creation with PreCreateWindow and the creation hook, subclassing, message
// dispatch through the message map, reflection, pre-translation, modal loops
// and the thin wrappers over the user32 calls on one window.
//
// Dispatch: every window a CWnd owns runs AfxWndProc, which finds the object
// in the permanent map and calls WindowProc → OnWndMsg → the message map; a
// message without an entry goes to DefWindowProc, i.e. the window's ORIGINAL
// procedure (m_pfnSuper) for subclassed and superclassed windows, else
// ::DefWindowProc. Default() does the same for the message being handled.
//
// Handle maps: the permanent map (windows created, attached or subclassed by
// a CWnd) is one for the whole process, so FromHandle on any thread finds the
// object that owns a window. Temporary objects made by FromHandle for foreign
// windows belong to the calling thread and are deleted by DeleteTempMap
// (which the thread's idle processing calls); do not keep their pointers.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "platform/core/CString.h"
#include "platform/core/CmdTarget.h"
#include "platform/core/Geometry.h"
#include "platform/ui/BarLayout.h"
#include "platform/ui/MessageMap.h"

// A function-like macro of winuser.h that would rename CWnd::GetNextWindow;
// use ::GetWindow for the plain call.
#ifdef GetNextWindow
#undef GetNextWindow
#endif

class CDataExchange;
class CDC;
class CFont;
class CFrameWnd;
class CMenu;
class CRgn;
class CScrollBar;
class CWinThread;
struct CCreateContext;

// m_nFlags of a window.
#define WF_TOOLTIPS 0x0001  // window is enabled for tool tips
#define WF_TEMPHIDE 0x0002  // window is temporarily hidden
#define WF_STAYDISABLED 0x0004  // window should stay disabled
#define WF_MODALLOOP 0x0008  // currently in a modal loop
#define WF_CONTINUEMODAL 0x0010  // modal loop should continue running
#define WF_STAYACTIVE 0x0020  // look active even though not active
#define WF_NOPOPMSG 0x0040  // ignore WM_POPMESSAGESTRING calls
#define WF_MODALDISABLE 0x0080  // window is disabled
#define WF_KEEPMINIACTIVE 0x0200  // stay activate even though you are deactivated

// OnToolHitTest's mark on a tool that is not a button (its tip is centred
// below it); the tool-tip control ignores this bit.
#ifndef TTF_NOTBUTTON
#define TTF_NOTBUTTON 0x80000000L
#endif

// Flags of RunModalLoop.
#define MLF_NOIDLEMSG 0x0001  // don't send WM_ENTERIDLE messages
#define MLF_NOKICKIDLE 0x0002  // don't send WM_KICKIDLE messages
#define MLF_SHOWONIDLE 0x0004  // show window if not visible at idle time

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    // ---- Construction -------------------------------------------------------
    CWnd();
    ~CWnd() override;

    // The permanent object of a window, else a temporary one of the calling
    // thread (null only for a null handle).
    static CWnd* PASCAL FromHandle(HWND hWnd);
    // The permanent object of a window, or null.
    static CWnd* PASCAL FromHandlePermanent(HWND hWnd);
    // Deletes the calling thread's temporary objects.
    static void PASCAL DeleteTempMap();

    // Makes this object the permanent one of hWndNew (no subclassing).
    BOOL Attach(HWND hWndNew);
    // Leaves the window; returns its handle.
    HWND Detach();

    // Attaches and routes the window's messages through this object; calls
    // PreSubclassWindow first. The window's own procedure stays reachable
    // through Default().
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // Puts the original procedure back and detaches; returns the handle.
    HWND UnsubclassWindow();

    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
        const RECT& rect, CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
    virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
        DWORD dwStyle, int x, int y, int nWidth, int nHeight, HWND hWndParent,
        HMENU nIDorHMenu, LPVOID lpParam = nullptr);
    virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
        DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    virtual BOOL DestroyWindow();

    // Called with the creation parameters before the window exists; FALSE
    // cancels the creation. The default supplies a class when there is none.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Called by SubclassWindow (and for windows created by Create) before
    // the window's messages reach this object.
    virtual void PreSubclassWindow();
    // Called after the window's last message; self-deleting windows delete
    // themselves here.
    virtual void PostNcDestroy();

    enum AdjustType { adjustBorder = 0, adjustOutside = 1 };
    virtual void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = adjustBorder);
    // Lays out the control bars among the children (ids nIDFirst to
    // nIDLast, each told by WM_SIZEPARENT) and gives the rest of the client
    // area to child nIDLeftOver; see AfxRepositionBars.
    void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag = reposDefault,
        LPRECT lpRectParam = nullptr, LPCRECT lpRectClient = nullptr, BOOL bStretch = TRUE);

    // ---- Attributes -----------------------------------------------------------
    HWND m_hWnd;
    // Pseudo windows for SetWindowPos's z order.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    // Both are safe to call on a null pointer (null then).
    operator HWND() const;
    HWND GetSafeHwnd() const;
    bool operator==(const CWnd& wnd) const { return m_hWnd == wnd.m_hWnd; }
    bool operator!=(const CWnd& wnd) const { return m_hWnd != wnd.m_hWnd; }

    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    // Change the style bits; with nFlags a SetWindowPos(nFlags | SWP_NOSIZE |
    // SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) follows. FALSE when nothing
    // changed.
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    static BOOL PASCAL ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);
    static BOOL PASCAL ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);

    // The owner set with SetOwner, else the parent.
    CWnd* GetOwner() const;
    void SetOwner(CWnd* pOwnerWnd);

    void SetWindowText(LPCTSTR lpszString);
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;

    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* pMenu);
    void DrawMenuBar();
    CMenu* GetSystemMenu(BOOL bRevert) const;

    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);

    // ---- Size and position ----------------------------------------------------
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void BringWindowToTop();
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const;
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl);
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
    void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const;
    // Centres the window on its owner (or pAlternateOwner), or on the work
    // area of its monitor when it has none; kept inside that work area.
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    int SetWindowRgn(HRGN hRgn, BOOL bRedraw);
    int GetWindowRgn(HRGN hRgn) const;

    // ---- Painting ---------------------------------------------------------------
    CDC* BeginPaint(LPPAINTSTRUCT lpPaint);
    void EndPaint(LPPAINTSTRUCT lpPaint);
    CDC* GetDC();
    CDC* GetWindowDC();
    CDC* GetDCEx(CRgn* prgnClip, DWORD flags);
    int ReleaseDC(CDC* pDC);
    void UpdateWindow();
    void SetRedraw(BOOL bRedraw = TRUE);
    BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE);
    int GetUpdateRgn(CRgn* pRgn, BOOL bErase = FALSE);
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void InvalidateRgn(CRgn* pRgn, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    void ValidateRgn(CRgn* pRgn);
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    void ShowOwnedPopups(BOOL bShow = TRUE);
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, CRgn* prgnUpdate = nullptr,
        UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    BOOL LockWindowUpdate();
    void UnlockWindowUpdate();
    BOOL FlashWindow(BOOL bInvert);

    // ---- State, focus, capture ------------------------------------------------
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    static CWnd* PASCAL GetActiveWindow();
    CWnd* SetActiveWindow();
    BOOL SetForegroundWindow();
    static CWnd* PASCAL GetForegroundWindow();
    static CWnd* PASCAL GetCapture();
    CWnd* SetCapture();
    static CWnd* PASCAL GetFocus();
    CWnd* SetFocus();
    static CWnd* PASCAL GetDesktopWindow();

    // ---- Dialog items ----------------------------------------------------------
    CWnd* GetDlgItem(int nID) const;
    void GetDlgItem(int nID, HWND* phWnd) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    // The id of the checked button among nIDFirstButton..nIDLastButton, or 0.
    int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton);
    UINT IsDlgButtonChecked(int nIDButton) const;
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    int GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const;
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;

    // ---- Scrolling ---------------------------------------------------------------
    int GetScrollPos(int nBar) const;
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const;
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    // The highest position the thumb can take: nMax - max(nPage - 1, 0).
    int GetScrollLimit(int nBar);
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);
    BOOL EnableScrollBar(int nSBFlags, UINT nArrowFlags = ESB_ENABLE_BOTH);
    void EnableScrollBarCtrl(int nBar, BOOL bEnable = TRUE);
    // The sibling scroll-bar control standing in for a window bar (none here).
    virtual CScrollBar* GetScrollBarCtrl(int nBar) const;
    void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = nullptr,
        LPCRECT lpClipRect = nullptr);
    int ScrollWindowEx(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip,
        CRgn* prgnUpdate, LPRECT lpRectUpdate, UINT flags);

    // ---- Window tree -------------------------------------------------------------
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* pWndNewParent);
    BOOL IsChild(const CWnd* pWnd) const;
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const;
    CWnd* GetTopWindow() const;
    CWnd* GetLastActivePopup() const;
    // The first window above that is not a child (child → parent, popup → owner),
    // followed to the end.
    CWnd* GetTopLevelParent() const;
    CWnd* GetTopLevelOwner() const;
    // The nearest ancestor (or this) that is not a child window.
    CWnd* GetParentOwner() const;
    // The frame windows above (defined by the frame layer).
    CFrameWnd* GetParentFrame() const;
    CFrameWnd* GetTopLevelFrame() const;
    // A descendant with control id nID, searched breadth first below the
    // direct children; with bOnlyPerm only permanent objects are returned.
    CWnd* GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;
    CWnd* ChildWindowFromPoint(POINT point) const;
    CWnd* ChildWindowFromPoint(POINT point, UINT nFlags) const;
    static CWnd* PASCAL WindowFromPoint(POINT point);
    static CWnd* PASCAL FindWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName);
    static CWnd* PASCAL FindWindowEx(HWND hwndParent, HWND hwndChildAfter,
        LPCTSTR lpszClass, LPCTSTR lpszWindow);
    // Sends to every child (and, with bDeep, every descendant). With bOnlyPerm
    // only windows with a permanent object get it, by a direct call of their
    // WindowProc.
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
        BOOL bDeep = TRUE, BOOL bOnlyPerm = FALSE);
    // The idle update (WM_IDLEUPDATECMDUI, wParam as given) for the
    // descendants on this thread whose objects answer it (an entry along
    // their message maps), by a direct call of their WindowProc, parents
    // before children. What SendMessageToDescendants(WM_IDLEUPDATECMDUI,
    // wParam, 0, TRUE, TRUE) reaches that acts on it, but walked over the
    // window objects instead of the system's window tree: a pass costs the
    // windows that answer, not every window that exists.
    void SendIdleUpdateToDescendants(WPARAM wParam);
    // The window that should own a box or dialog raised for pParent (or for
    // the main window): its top-level window's last active popup. pWndTop
    // receives the top-level window.
    static CWnd* PASCAL GetSafeOwner(CWnd* pParent = nullptr, HWND* pWndTop = nullptr);

    // ---- Messages ------------------------------------------------------------
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL SendNotifyMessage(UINT message, WPARAM wParam, LPARAM lParam) const;
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);
    // Through the program's message-box sink (MessageBox.h); a null caption
    // means the application name.
    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = MB_OK);
    void DragAcceptFiles(BOOL bAccept = TRUE);
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    HICON GetIcon(BOOL bBigIcon) const;
    BOOL OpenClipboard();
    void CreateSolidCaret(int nWidth, int nHeight);
    void CreateGrayCaret(int nWidth, int nHeight);
    void ShowCaret();
    void HideCaret();
    static void PASCAL SetCaretPos(POINT point);
    static CPoint PASCAL GetCaretPos();

    // ---- Tool tips -------------------------------------------------------------
    // The tool at "point" (client coordinates): fills pTI (hwnd = this
    // window, uId = the child control, TTF_IDISHWND, text by callback) and
    // returns the child's control id, or -1 when no child is there.
    virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const;
    // Sets or clears WF_TOOLTIPS: the thread's tip window then shows the
    // tools OnToolHitTest finds under the pointer (WndToolTips.cpp).
    BOOL EnableToolTips(BOOL bEnable = TRUE);
    // Run by the thread's pre-translation for the pointer's messages of a
    // window with WF_TOOLTIPS (or of its children).
    void FilterToolTipMessage(MSG* pMsg);
    // The thread's tip window (null until a tip was asked for).
    static HWND PASCAL GetThreadToolTip();

    // ---- Dispatch -----------------------------------------------------------------
    // The message being handled on this thread (what Default() passes on).
    static const MSG* PASCAL GetCurrentMessage();
    // Passes the current message to DefWindowProc.
    LRESULT Default();
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Finds the message's entry in the map chain and calls its handler; FALSE
    // when there is none. WM_COMMAND and WM_NOTIFY go to OnCommand/OnNotify.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The original procedure (subclassed/superclassed) or ::DefWindowProc.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // A control's WM_COMMAND is first offered to the control (reflection);
    // a menu or accelerator command is dropped when its update handler
    // disables it; then OnCmdMsg.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    // Reflection: a parent offers a child's notification (WM_COMMAND,
    // WM_NOTIFY, WM_CTLCOLOR*, WM_DRAWITEM, WM_MEASUREITEM, WM_COMPAREITEM,
    // WM_DELETEITEM, WM_HSCROLL/WM_VSCROLL from a scroll bar, WM_PARENTNOTIFY)
    // to the child first; TRUE means the child handled it (result in
    // *pResult) and the parent does not.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Looks the message up among this window's reflect entries.
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Offers the current message to the permanent object of hWndChild.
    static BOOL PASCAL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = nullptr);
    BOOL SendChildNotifyLastMsg(LRESULT* pResult = nullptr);

    // ---- Pre-translation -------------------------------------------------------
    // Called by the message loops before a message is translated and
    // dispatched; TRUE when the message was handled here.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Calls PreTranslateMessage of every permanent window from pMsg->hwnd up
    // its parents, stopping after hWndStop; TRUE when one handled it.
    static BOOL PASCAL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
    // IsDialogMessage for keyboard and mouse messages.
    BOOL PreTranslateInput(LPMSG lpMsg);
    BOOL IsDialogMessage(LPMSG lpMsg);
    // Asks pTarget's update handlers for the state of every child control.
    void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
    virtual BOOL IsFrameWnd() const;

    // ---- Data exchange (Dialog.h / DataExchange.h) ------------------------------
    // Runs DoDataExchange from the controls into the members (TRUE) or back;
    // FALSE when a field failed its conversion or check.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);

    // ---- Modal loop -------------------------------------------------------------
    // Pumps this thread's messages (with pre-translation) until EndModalLoop;
    // returns its result, or -1 when WM_QUIT arrived (it is posted again).
    int RunModalLoop(DWORD dwFlags = 0);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int nResult);

    // ---- Implementation --------------------------------------------------------
    HWND m_hWndOwner;  // set by SetOwner
    UINT m_nFlags;  // WF_*
    WNDPROC m_pfnSuper;  // the original procedure, for Default()
    int m_nModalResult;

protected:
    explicit CWnd(HWND hWnd);

    // Default handlers: each passes the current message on (Default()), after
    // offering it to the child where the message reflects.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    // Passes the message on, then leaves the window: the original procedure
    // is put back, the object detached, the thread's main window cleared
    // (posting WM_QUIT), and PostNcDestroy called.
    afx_msg void OnNcDestroy();
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg void OnNcPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg int OnCompareItem(int nIDCtl, LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    afx_msg void OnDeleteItem(int nIDCtl, LPDELETEITEMSTRUCT lpDeleteItemStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnSizing(UINT fwSide, LPRECT pRect);
    afx_msg void OnMoving(UINT fwSide, LPRECT pRect);
    afx_msg void OnEnterSizeMove();
    afx_msg void OnExitSizeMove();
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg BOOL OnNcActivate(BOOL bActive);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
    afx_msg void OnStyleChanging(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
    afx_msg void OnCancelMode();
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    afx_msg void OnNcRButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnNcRButtonUp(UINT nHitTest, CPoint point);
    afx_msg void OnNcMouseHover(UINT nHitTest, CPoint point);
    afx_msg void OnNcMouseLeave();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseHover(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnMouseHWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnDeadChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnHotKey(UINT nHotKeyId, UINT nKey1, UINT nKey2);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnInitMenu(CMenu* pMenu);
    afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    afx_msg void OnEnterMenuLoop(BOOL bIsTrackPopupMenu);
    afx_msg void OnExitMenuLoop(BOOL bIsTrackPopupMenu);
    afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnParentNotify(UINT message, LPARAM lParam);
    afx_msg BOOL OnHelpInfo(HELPINFO* lpHelpInfo);
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    afx_msg void OnSysColorChange();
    afx_msg void OnFontChange();
    afx_msg void OnTimeChange();
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
    afx_msg BOOL OnDeviceChange(UINT nEventType, DWORD_PTR dwData);
    afx_msg LRESULT OnThemeChanged();

    // Called once the window is gone (after OnNcDestroy's Default, or by the
    // window procedure when a handler of WM_NCDESTROY did not call the base).
    void LeaveDestroyedWindow();

    friend LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam,
        LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // Calls the handler of a window-message entry with the cracked arguments.
    LRESULT DispatchWindowEntry(const AFX_MSGMAP_ENTRY* entry, UINT message, WPARAM wParam,
        LPARAM lParam);
    // The GDI-typed signatures (CDC*, CMenu*, CScrollBar*); FALSE when the
    // signature is not one of them.
    BOOL DispatchGdiEntry(const AFX_MSGMAP_ENTRY* entry, UINT message, WPARAM wParam,
        LPARAM lParam, LRESULT* pResult);
};

// The handle of pWnd, null for a null pointer. Prefer it to
// pWnd->GetSafeHwnd() where pWnd may be null: a member call tells the
// compiler the pointer is not null, and it may then drop later null checks.
inline HWND AfxGetSafeHwnd(const CWnd* pWnd)
{
    return pWnd != nullptr ? pWnd->m_hWnd : nullptr;
}

// The window procedure of every window a CWnd owns.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// Calls pWnd->WindowProc with the message recorded as the thread's current
// message (for Default and reflection), and leaves the window after
// WM_NCDESTROY.
LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

// Creation hook: the next window created on this thread becomes pWnd's
// (attached and routed through AfxWndProc before its first message).
void AFXAPI AfxHookWindowCreate(CWnd* pWnd);
// Ends the hook; FALSE when no window was caught.
BOOL AFXAPI AfxUnhookWindowCreate();

// Registers (once) a window class with these attributes and DefWindowProc as
// procedure, and returns its generated name ("Afx:…"), valid for the life of
// the process. On failure the name is still returned and a later
// CreateWindow reports the error.
LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr,
    HBRUSH hbrBackground = nullptr, HICON hIcon = nullptr);
// RegisterClass unless a class of that name exists in the instance.
BOOL AFXAPI AfxRegisterClass(WNDCLASS* lpWndClass);

// The calling thread's active or main window (CWinThread::GetMainWnd); a
// thread without one (a worker) gets the application's main window; else null.
CWnd* AFXAPI AfxGetMainWnd();
// Names the application's thread object for AfxGetMainWnd (the application
// object registers itself; null unregisters).
void AFXAPI AfxSetAppThreadObject(CWinThread* pAppThread);

// Pre-translation as the thread's message loops do it: the walk from the
// message's window up to the thread's main window, then, for a message of
// another top-level window, the main window's own PreTranslateMessage.
BOOL AFXAPI AfxInternalPreTranslateMessage(MSG* pMsg);
// Idle work of a thread with windows: at lCount 0 sends WM_IDLEUPDATECMDUI to
// the visible main window and those of its descendants that answer it
// (CWnd::SendIdleUpdateToDescendants); at 1 deletes the temporary objects.
// TRUE while more idle work is wanted.
BOOL AFXAPI AfxInternalOnIdle(LONG lCount);
// One message of the calling thread through its loop (the thread object's
// PumpMessage, or the same steps without one); FALSE on WM_QUIT. *pMsg
// receives the message.
BOOL AFXAPI AfxPumpMessage(MSG* pMsg = nullptr);
// FALSE for messages that do not end an idle period (a mouse move to the
// same place, WM_PAINT, the caret's timer).
BOOL AFXAPI AfxIsIdleMessage(const MSG* pMsg);
