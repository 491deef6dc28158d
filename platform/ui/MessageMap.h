// MessageMap.h: the window half of the message map — the handler signatures
// of window messages and their entry macros (ON_WM_*, ON_MESSAGE,
// ON_REGISTERED_MESSAGE, control notifications, WM_NOTIFY and reflection).
//
// The table format and the command entries are those of
// platform/core/CmdTarget.h. Every macro below names the handler signature
// it expects; a handler of another type fails to compile. CWnd::OnWndMsg
// cracks wParam/lParam by the entry's signature, once, and calls the handler.
#pragma once

#include <windows.h>

#include "platform/core/CmdTarget.h"
#include "platform/core/Geometry.h"
#include "platform/ui/WindowMessages.h"

class CDC;
class CMenu;
class CScrollBar;
class CWnd;

// Marks message handlers in class declarations (no effect).
#define afx_msg

// Signatures of window-message handlers: AfxSigWm_<returns>_<takes>, with
// v void, b BOOL, i int, u UINT, l LRESULT, p CPoint, W CWnd*, D CDC*.
enum AfxSigWindow : UINT_PTR {
    AfxSigWm_v_v = AfxSig_WindowFirst,  // void ()
    AfxSigWm_b_v,        // BOOL ()
    AfxSigWm_u_v,        // UINT ()
    AfxSigWm_l_v,        // LRESULT ()
    AfxSigWm_h_v,        // HCURSOR ()                         OnQueryDragIcon
    AfxSigWm_l_w_l,      // LRESULT (WPARAM, LPARAM)            ON_MESSAGE
    AfxSigWm_i_CREATE,   // int (LPCREATESTRUCT)               OnCreate
    AfxSigWm_b_CREATE,   // BOOL (LPCREATESTRUCT)              OnNcCreate
    AfxSigWm_b_D,        // BOOL (CDC*)                        OnEraseBkgnd
    AfxSigWm_hbr_D_W_u,  // HBRUSH (CDC*, CWnd*, UINT nCtlColor) OnCtlColor
    AfxSigWm_hbr_D_u,    // HBRUSH (CDC*, UINT nCtlColor)      reflected CtlColor
    AfxSigWm_v_u_i_i,    // void (UINT, int, int)              OnSize
    AfxSigWm_v_i_i,      // void (int, int)                    OnMove
    AfxSigWm_v_up,       // void (UINT_PTR)                    OnTimer
    AfxSigWm_v_u_p,      // void (UINT, CPoint)                mouse, non-client mouse
    AfxSigWm_b_u_s_p,    // BOOL (UINT, short, CPoint)         OnMouseWheel
    AfxSigWm_v_u_s_p,    // void (UINT, short, CPoint)         OnMouseHWheel
    AfxSigWm_b_W_u_u,    // BOOL (CWnd*, UINT, UINT)           OnSetCursor
    AfxSigWm_i_W_u_u,    // int (CWnd*, UINT, UINT)            OnMouseActivate
    AfxSigWm_v_u_u_u,    // void (UINT, UINT, UINT)            keys, OnHotKey
    AfxSigWm_v_W,        // void (CWnd*) from wParam           OnSetFocus, OnKillFocus
    AfxSigWm_v_lW,       // void (CWnd*) from lParam           OnCaptureChanged
    AfxSigWm_v_u_u_Sb,   // void (UINT, UINT, CScrollBar*)     OnHScroll, OnVScroll
    AfxSigWm_v_u_u,      // void (UINT, UINT)                  reflected HScroll/VScroll
    AfxSigWm_v_i_DIS,    // void (int, LPDRAWITEMSTRUCT)       OnDrawItem
    AfxSigWm_v_i_MIS,    // void (int, LPMEASUREITEMSTRUCT)    OnMeasureItem
    AfxSigWm_i_i_CIS,    // int (int, LPCOMPAREITEMSTRUCT)     OnCompareItem
    AfxSigWm_v_i_DELIS,  // void (int, LPDELETEITEMSTRUCT)     OnDeleteItem
    AfxSigWm_v_DIS,      // void (LPDRAWITEMSTRUCT)            reflected DrawItem
    AfxSigWm_v_MIS,      // void (LPMEASUREITEMSTRUCT)         reflected MeasureItem
    AfxSigWm_i_CIS,      // int (LPCOMPAREITEMSTRUCT)          reflected CompareItem
    AfxSigWm_v_DELIS,    // void (LPDELETEITEMSTRUCT)          reflected DeleteItem
    AfxSigWm_v_W_p,      // void (CWnd*, CPoint)               OnContextMenu
    AfxSigWm_v_b_u,      // void (BOOL, UINT)                  OnShowWindow
    AfxSigWm_v_b_dw,     // void (BOOL, DWORD)                 OnActivateApp
    AfxSigWm_v_MMI,      // void (MINMAXINFO*)                 OnGetMinMaxInfo
    AfxSigWm_l_p,        // LRESULT (CPoint)                   OnNcHitTest
    AfxSigWm_v_b_NCCS,   // void (BOOL, NCCALCSIZE_PARAMS*)    OnNcCalcSize
    AfxSigWm_v_WP,       // void (WINDOWPOS*)                  OnWindowPosChanging/Changed
    AfxSigWm_v_u_W_b,    // void (UINT, CWnd*, BOOL)           OnActivate
    AfxSigWm_v_b,        // void (BOOL)                        OnEnable, menu loops
    AfxSigWm_b_b,        // BOOL (BOOL)                        OnNcActivate
    AfxSigWm_v_u_sz,     // void (UINT, LPCTSTR)               OnSettingChange
    AfxSigWm_v_HDROP,    // void (HDROP)                       OnDropFiles
    AfxSigWm_v_M_u_b,    // void (CMenu*, UINT, BOOL)          OnInitMenuPopup
    AfxSigWm_v_M,        // void (CMenu*)                      OnInitMenu
    AfxSigWm_v_u_u_hM,   // void (UINT, UINT, HMENU)           OnMenuSelect
    AfxSigWm_b_W_COPY,   // BOOL (CWnd*, COPYDATASTRUCT*)      OnCopyData
    AfxSigWm_b_u_dwp,    // BOOL (UINT, DWORD_PTR)             OnDeviceChange
    AfxSigWm_v_u_l,      // void (UINT, LPARAM)                OnSysCommand, OnParentNotify
    AfxSigWm_v_i_STYLE,  // void (int, LPSTYLESTRUCT)          OnStyleChanged/Changing
    AfxSigWm_v_u_lW,     // void (UINT, CWnd*) from lParam     OnEnterIdle
    AfxSigWm_b_HELP,     // BOOL (HELPINFO*)                   OnHelpInfo
    AfxSigWm_v_u_RECT,   // void (UINT, LPRECT)                OnSizing, OnMoving
};

// Checks a window handler's type and stores it as AFX_PMSG.
#define AFX_WM_HANDLER(type, memberFxn) \
    reinterpret_cast<AFX_PMSG>(static_cast<type>(&ThisClass::memberFxn))

#define AFX_WM_ENTRY(message, sig, type, memberFxn) \
    {(UINT)(message), 0, 0, 0, (sig), AFX_WM_HANDLER(type, memberFxn)},

// ---- user, registered and any other messages -------------------------------

// LRESULT memberFxn(WPARAM wParam, LPARAM lParam)
#define ON_MESSAGE(message, memberFxn) \
    AFX_WM_ENTRY(message, AfxSigWm_l_w_l, \
        LRESULT (AFX_MSG_CALL CWnd::*)(WPARAM, LPARAM), memberFxn)
// LRESULT memberFxn(WPARAM, LPARAM) for the message number held in the UINT
// nMessageVariable (from RegisterWindowMessage): the entry keeps the
// variable's address and is matched when the message arrives.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
    {0xC000, 0, 0, 0, (UINT_PTR)(const UINT*)(&nMessageVariable), \
     AFX_WM_HANDLER(LRESULT (AFX_MSG_CALL CWnd::*)(WPARAM, LPARAM), memberFxn)},

// ---- control notifications by WM_COMMAND -----------------------------------

// void memberFxn() for notification "wNotifyCode" from control "id".
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
    {WM_COMMAND, (UINT)(WORD)(wNotifyCode), (UINT)(WORD)(id), (UINT)(WORD)(id), AfxSigCmd_v, \
     AFX_MSG_HANDLER(void (AFX_MSG_CALL CCmdTarget::*)(), memberFxn)},
// void memberFxn(UINT nID) for controls id..idLast.
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn) \
    {WM_COMMAND, (UINT)(WORD)(wNotifyCode), (UINT)(WORD)(id), (UINT)(WORD)(idLast), \
     AfxSigCmd_RANGE, AFX_MSG_HANDLER(void (AFX_MSG_CALL CCmdTarget::*)(UINT), memberFxn)},

#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_EN_HSCROLL(id, memberFxn) ON_CONTROL(EN_HSCROLL, id, memberFxn)
#define ON_EN_VSCROLL(id, memberFxn) ON_CONTROL(EN_VSCROLL, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(LBN_SELCANCEL, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)

// ---- WM_NOTIFY ---------------------------------------------------------------

// void memberFxn(NMHDR* pNMHDR, LRESULT* pResult)
#define ON_NOTIFY(wNotifyCode, id, memberFxn) \
    {WM_NOTIFY, (UINT)(WORD)(int)(wNotifyCode), (UINT)(id), (UINT)(id), AfxSigNotify_v, \
     AFX_MSG_HANDLER(void (AFX_MSG_CALL CCmdTarget::*)(NMHDR*, LRESULT*), memberFxn)},
// void memberFxn(UINT id, NMHDR* pNMHDR, LRESULT* pResult)
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn) \
    {WM_NOTIFY, (UINT)(WORD)(int)(wNotifyCode), (UINT)(id), (UINT)(idLast), AfxSigNotify_RANGE, \
     AFX_MSG_HANDLER(void (AFX_MSG_CALL CCmdTarget::*)(UINT, NMHDR*, LRESULT*), memberFxn)},
// BOOL memberFxn(UINT id, NMHDR* pNMHDR, LRESULT* pResult): FALSE lets the
// notification go on to the next target.
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn) \
    {WM_NOTIFY, (UINT)(WORD)(int)(wNotifyCode), (UINT)(id), (UINT)(id), AfxSigNotify_EX, \
     AFX_MSG_HANDLER(BOOL (AFX_MSG_CALL CCmdTarget::*)(UINT, NMHDR*, LRESULT*), memberFxn)},
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn) \
    {WM_NOTIFY, (UINT)(WORD)(int)(wNotifyCode), (UINT)(id), (UINT)(idLast), AfxSigNotify_EX, \
     AFX_MSG_HANDLER(BOOL (AFX_MSG_CALL CCmdTarget::*)(UINT, NMHDR*, LRESULT*), memberFxn)},

// ---- reflection: entries in the CONTROL's map -------------------------------
// The plain forms keep the notification from the parent; the EX forms let the
// parent see it as well when the handler answers FALSE.

// void memberFxn()
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
    {WM_COMMAND + WM_REFLECT_BASE, (UINT)(WORD)(wNotifyCode), 0, 0, AfxSigCmd_v, \
     AFX_MSG_HANDLER(void (AFX_MSG_CALL CCmdTarget::*)(), memberFxn)},
// BOOL memberFxn()
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn) \
    {WM_COMMAND + WM_REFLECT_BASE, (UINT)(WORD)(wNotifyCode), 0, 0, AfxSigCmd_b, \
     AFX_MSG_HANDLER(BOOL (AFX_MSG_CALL CCmdTarget::*)(), memberFxn)},
// void memberFxn(NMHDR* pNMHDR, LRESULT* pResult)
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn) \
    {WM_NOTIFY + WM_REFLECT_BASE, (UINT)(WORD)(int)(wNotifyCode), 0, 0, AfxSigNotify_v, \
     AFX_MSG_HANDLER(void (AFX_MSG_CALL CCmdTarget::*)(NMHDR*, LRESULT*), memberFxn)},
// BOOL memberFxn(NMHDR* pNMHDR, LRESULT* pResult)
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn) \
    {WM_NOTIFY + WM_REFLECT_BASE, (UINT)(WORD)(int)(wNotifyCode), 0, 0, AfxSigNotify_b, \
     AFX_MSG_HANDLER(BOOL (AFX_MSG_CALL CCmdTarget::*)(NMHDR*, LRESULT*), memberFxn)},

#define ON_BN_CLICKED_REFLECT(memberFxn) ON_CONTROL_REFLECT(BN_CLICKED, memberFxn)
#define ON_EN_CHANGE_REFLECT(memberFxn) ON_CONTROL_REFLECT(EN_CHANGE, memberFxn)

// HBRUSH CtlColor(CDC* pDC, UINT nCtlColor): a null brush lets the parent answer.
#define ON_WM_CTLCOLOR_REFLECT() \
    AFX_WM_ENTRY(WM_CTLCOLOR + WM_REFLECT_BASE, AfxSigWm_hbr_D_u, \
        HBRUSH (AFX_MSG_CALL CWnd::*)(CDC*, UINT), CtlColor)
// void DrawItem(LPDRAWITEMSTRUCT)
#define ON_WM_DRAWITEM_REFLECT() \
    AFX_WM_ENTRY(WM_DRAWITEM + WM_REFLECT_BASE, AfxSigWm_v_DIS, \
        void (AFX_MSG_CALL CWnd::*)(LPDRAWITEMSTRUCT), DrawItem)
// void MeasureItem(LPMEASUREITEMSTRUCT)
#define ON_WM_MEASUREITEM_REFLECT() \
    AFX_WM_ENTRY(WM_MEASUREITEM + WM_REFLECT_BASE, AfxSigWm_v_MIS, \
        void (AFX_MSG_CALL CWnd::*)(LPMEASUREITEMSTRUCT), MeasureItem)
// int CompareItem(LPCOMPAREITEMSTRUCT)
#define ON_WM_COMPAREITEM_REFLECT() \
    AFX_WM_ENTRY(WM_COMPAREITEM + WM_REFLECT_BASE, AfxSigWm_i_CIS, \
        int (AFX_MSG_CALL CWnd::*)(LPCOMPAREITEMSTRUCT), CompareItem)
// void DeleteItem(LPDELETEITEMSTRUCT)
#define ON_WM_DELETEITEM_REFLECT() \
    AFX_WM_ENTRY(WM_DELETEITEM + WM_REFLECT_BASE, AfxSigWm_v_DELIS, \
        void (AFX_MSG_CALL CWnd::*)(LPDELETEITEMSTRUCT), DeleteItem)
// void HScroll(UINT nSBCode, UINT nPos)
#define ON_WM_HSCROLL_REFLECT() \
    AFX_WM_ENTRY(WM_HSCROLL + WM_REFLECT_BASE, AfxSigWm_v_u_u, \
        void (AFX_MSG_CALL CWnd::*)(UINT, UINT), HScroll)
// void VScroll(UINT nSBCode, UINT nPos)
#define ON_WM_VSCROLL_REFLECT() \
    AFX_WM_ENTRY(WM_VSCROLL + WM_REFLECT_BASE, AfxSigWm_v_u_u, \
        void (AFX_MSG_CALL CWnd::*)(UINT, UINT), VScroll)
// void ParentNotify(UINT message, LPARAM lParam)
#define ON_WM_PARENTNOTIFY_REFLECT() \
    AFX_WM_ENTRY(WM_PARENTNOTIFY + WM_REFLECT_BASE, AfxSigWm_v_u_l, \
        void (AFX_MSG_CALL CWnd::*)(UINT, LPARAM), ParentNotify)

// ---- window messages ------------------------------------------------------

#define AFX_WM_V(message, memberFxn) \
    AFX_WM_ENTRY(message, AfxSigWm_v_v, void (AFX_MSG_CALL CWnd::*)(), memberFxn)
#define AFX_WM_MOUSE(message, memberFxn) \
    AFX_WM_ENTRY(message, AfxSigWm_v_u_p, void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), memberFxn)
#define AFX_WM_KEY(message, memberFxn) \
    AFX_WM_ENTRY(message, AfxSigWm_v_u_u_u, void (AFX_MSG_CALL CWnd::*)(UINT, UINT, UINT), memberFxn)

// Lifetime and painting
#define ON_WM_CREATE() AFX_WM_ENTRY(WM_CREATE, AfxSigWm_i_CREATE, \
    int (AFX_MSG_CALL CWnd::*)(LPCREATESTRUCT), OnCreate)                 // int OnCreate(LPCREATESTRUCT)
#define ON_WM_NCCREATE() AFX_WM_ENTRY(WM_NCCREATE, AfxSigWm_b_CREATE, \
    BOOL (AFX_MSG_CALL CWnd::*)(LPCREATESTRUCT), OnNcCreate)              // BOOL OnNcCreate(LPCREATESTRUCT)
#define ON_WM_DESTROY() AFX_WM_V(WM_DESTROY, OnDestroy)                  // void OnDestroy()
#define ON_WM_NCDESTROY() AFX_WM_V(WM_NCDESTROY, OnNcDestroy)            // void OnNcDestroy()
#define ON_WM_CLOSE() AFX_WM_V(WM_CLOSE, OnClose)                        // void OnClose()
#define ON_WM_PAINT() AFX_WM_V(WM_PAINT, OnPaint)                        // void OnPaint()
#define ON_WM_NCPAINT() AFX_WM_V(WM_NCPAINT, OnNcPaint)                  // void OnNcPaint()
#define ON_WM_ERASEBKGND() AFX_WM_ENTRY(WM_ERASEBKGND, AfxSigWm_b_D, \
    BOOL (AFX_MSG_CALL CWnd::*)(CDC*), OnEraseBkgnd)                      // BOOL OnEraseBkgnd(CDC*)
#define ON_WM_CTLCOLOR() AFX_WM_ENTRY(WM_CTLCOLOR, AfxSigWm_hbr_D_W_u, \
    HBRUSH (AFX_MSG_CALL CWnd::*)(CDC*, CWnd*, UINT), OnCtlColor)         // HBRUSH OnCtlColor(CDC*, CWnd*, UINT nCtlColor)
#define ON_WM_DRAWITEM() AFX_WM_ENTRY(WM_DRAWITEM, AfxSigWm_v_i_DIS, \
    void (AFX_MSG_CALL CWnd::*)(int, LPDRAWITEMSTRUCT), OnDrawItem)       // void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT)
#define ON_WM_MEASUREITEM() AFX_WM_ENTRY(WM_MEASUREITEM, AfxSigWm_v_i_MIS, \
    void (AFX_MSG_CALL CWnd::*)(int, LPMEASUREITEMSTRUCT), OnMeasureItem) // void OnMeasureItem(int, LPMEASUREITEMSTRUCT)
#define ON_WM_COMPAREITEM() AFX_WM_ENTRY(WM_COMPAREITEM, AfxSigWm_i_i_CIS, \
    int (AFX_MSG_CALL CWnd::*)(int, LPCOMPAREITEMSTRUCT), OnCompareItem)  // int OnCompareItem(int, LPCOMPAREITEMSTRUCT)
#define ON_WM_DELETEITEM() AFX_WM_ENTRY(WM_DELETEITEM, AfxSigWm_v_i_DELIS, \
    void (AFX_MSG_CALL CWnd::*)(int, LPDELETEITEMSTRUCT), OnDeleteItem)   // void OnDeleteItem(int, LPDELETEITEMSTRUCT)

// Size, position and state
#define ON_WM_SIZE() AFX_WM_ENTRY(WM_SIZE, AfxSigWm_v_u_i_i, \
    void (AFX_MSG_CALL CWnd::*)(UINT, int, int), OnSize)                  // void OnSize(UINT nType, int cx, int cy)
#define ON_WM_MOVE() AFX_WM_ENTRY(WM_MOVE, AfxSigWm_v_i_i, \
    void (AFX_MSG_CALL CWnd::*)(int, int), OnMove)                        // void OnMove(int x, int y)
#define ON_WM_SIZING() AFX_WM_ENTRY(WM_SIZING, AfxSigWm_v_u_RECT, \
    void (AFX_MSG_CALL CWnd::*)(UINT, LPRECT), OnSizing)                  // void OnSizing(UINT fwSide, LPRECT)
#define ON_WM_MOVING() AFX_WM_ENTRY(WM_MOVING, AfxSigWm_v_u_RECT, \
    void (AFX_MSG_CALL CWnd::*)(UINT, LPRECT), OnMoving)                  // void OnMoving(UINT fwSide, LPRECT)
#define ON_WM_ENTERSIZEMOVE() AFX_WM_V(WM_ENTERSIZEMOVE, OnEnterSizeMove) // void OnEnterSizeMove()
#define ON_WM_EXITSIZEMOVE() AFX_WM_V(WM_EXITSIZEMOVE, OnExitSizeMove)   // void OnExitSizeMove()
#define ON_WM_GETMINMAXINFO() AFX_WM_ENTRY(WM_GETMINMAXINFO, AfxSigWm_v_MMI, \
    void (AFX_MSG_CALL CWnd::*)(MINMAXINFO*), OnGetMinMaxInfo)            // void OnGetMinMaxInfo(MINMAXINFO*)
#define ON_WM_WINDOWPOSCHANGING() AFX_WM_ENTRY(WM_WINDOWPOSCHANGING, AfxSigWm_v_WP, \
    void (AFX_MSG_CALL CWnd::*)(WINDOWPOS*), OnWindowPosChanging)         // void OnWindowPosChanging(WINDOWPOS*)
#define ON_WM_WINDOWPOSCHANGED() AFX_WM_ENTRY(WM_WINDOWPOSCHANGED, AfxSigWm_v_WP, \
    void (AFX_MSG_CALL CWnd::*)(WINDOWPOS*), OnWindowPosChanged)          // void OnWindowPosChanged(WINDOWPOS*)
#define ON_WM_SHOWWINDOW() AFX_WM_ENTRY(WM_SHOWWINDOW, AfxSigWm_v_b_u, \
    void (AFX_MSG_CALL CWnd::*)(BOOL, UINT), OnShowWindow)                // void OnShowWindow(BOOL bShow, UINT nStatus)
#define ON_WM_ACTIVATE() AFX_WM_ENTRY(WM_ACTIVATE, AfxSigWm_v_u_W_b, \
    void (AFX_MSG_CALL CWnd::*)(UINT, CWnd*, BOOL), OnActivate)           // void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
#define ON_WM_ACTIVATEAPP() AFX_WM_ENTRY(WM_ACTIVATEAPP, AfxSigWm_v_b_dw, \
    void (AFX_MSG_CALL CWnd::*)(BOOL, DWORD), OnActivateApp)              // void OnActivateApp(BOOL bActive, DWORD dwThreadID)
#define ON_WM_MOUSEACTIVATE() AFX_WM_ENTRY(WM_MOUSEACTIVATE, AfxSigWm_i_W_u_u, \
    int (AFX_MSG_CALL CWnd::*)(CWnd*, UINT, UINT), OnMouseActivate)       // int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
#define ON_WM_NCACTIVATE() AFX_WM_ENTRY(WM_NCACTIVATE, AfxSigWm_b_b, \
    BOOL (AFX_MSG_CALL CWnd::*)(BOOL), OnNcActivate)                      // BOOL OnNcActivate(BOOL bActive)
#define ON_WM_ENABLE() AFX_WM_ENTRY(WM_ENABLE, AfxSigWm_v_b, \
    void (AFX_MSG_CALL CWnd::*)(BOOL), OnEnable)                          // void OnEnable(BOOL bEnable)
#define ON_WM_STYLECHANGED() AFX_WM_ENTRY(WM_STYLECHANGED, AfxSigWm_v_i_STYLE, \
    void (AFX_MSG_CALL CWnd::*)(int, LPSTYLESTRUCT), OnStyleChanged)      // void OnStyleChanged(int nStyleType, LPSTYLESTRUCT)
#define ON_WM_STYLECHANGING() AFX_WM_ENTRY(WM_STYLECHANGING, AfxSigWm_v_i_STYLE, \
    void (AFX_MSG_CALL CWnd::*)(int, LPSTYLESTRUCT), OnStyleChanging)     // void OnStyleChanging(int, LPSTYLESTRUCT)
#define ON_WM_CANCELMODE() AFX_WM_V(WM_CANCELMODE, OnCancelMode)         // void OnCancelMode()

// Non-client area
#define ON_WM_NCHITTEST() AFX_WM_ENTRY(WM_NCHITTEST, AfxSigWm_l_p, \
    LRESULT (AFX_MSG_CALL CWnd::*)(CPoint), OnNcHitTest)                  // LRESULT OnNcHitTest(CPoint)
#define ON_WM_NCCALCSIZE() AFX_WM_ENTRY(WM_NCCALCSIZE, AfxSigWm_v_b_NCCS, \
    void (AFX_MSG_CALL CWnd::*)(BOOL, NCCALCSIZE_PARAMS*), OnNcCalcSize)  // void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS*)
#define ON_WM_NCMOUSEMOVE() AFX_WM_MOUSE(WM_NCMOUSEMOVE, OnNcMouseMove)        // void OnNcMouseMove(UINT nHitTest, CPoint)
#define ON_WM_NCLBUTTONDOWN() AFX_WM_MOUSE(WM_NCLBUTTONDOWN, OnNcLButtonDown)  // void OnNcLButtonDown(UINT nHitTest, CPoint)
#define ON_WM_NCLBUTTONUP() AFX_WM_MOUSE(WM_NCLBUTTONUP, OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() AFX_WM_MOUSE(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONDOWN() AFX_WM_MOUSE(WM_NCRBUTTONDOWN, OnNcRButtonDown)
#define ON_WM_NCRBUTTONUP() AFX_WM_MOUSE(WM_NCRBUTTONUP, OnNcRButtonUp)
#define ON_WM_NCMOUSEHOVER() AFX_WM_MOUSE(WM_NCMOUSEHOVER, OnNcMouseHover)   // void OnNcMouseHover(UINT nHitTest, CPoint)
#define ON_WM_NCMOUSELEAVE() AFX_WM_V(WM_NCMOUSELEAVE, OnNcMouseLeave)      // void OnNcMouseLeave()

// Mouse: void OnXxx(UINT nFlags, CPoint point), point in client coordinates
#define ON_WM_MOUSEMOVE() AFX_WM_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_WM_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_WM_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_WM_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_WM_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_WM_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_WM_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_WM_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_WM_MOUSE(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() AFX_WM_MOUSE(WM_MBUTTONDBLCLK, OnMButtonDblClk)
#define ON_WM_MOUSEHOVER() AFX_WM_MOUSE(WM_MOUSEHOVER, OnMouseHover)
#define ON_WM_MOUSELEAVE() AFX_WM_V(WM_MOUSELEAVE, OnMouseLeave)           // void OnMouseLeave()
// BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt), pt in screen coordinates
#define ON_WM_MOUSEWHEEL() AFX_WM_ENTRY(WM_MOUSEWHEEL, AfxSigWm_b_u_s_p, \
    BOOL (AFX_MSG_CALL CWnd::*)(UINT, short, CPoint), OnMouseWheel)
// void OnMouseHWheel(UINT nFlags, short zDelta, CPoint pt)
#define ON_WM_MOUSEHWHEEL() AFX_WM_ENTRY(WM_MOUSEHWHEEL, AfxSigWm_v_u_s_p, \
    void (AFX_MSG_CALL CWnd::*)(UINT, short, CPoint), OnMouseHWheel)
// BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
#define ON_WM_SETCURSOR() AFX_WM_ENTRY(WM_SETCURSOR, AfxSigWm_b_W_u_u, \
    BOOL (AFX_MSG_CALL CWnd::*)(CWnd*, UINT, UINT), OnSetCursor)
// void OnCaptureChanged(CWnd* pWnd)
#define ON_WM_CAPTURECHANGED() AFX_WM_ENTRY(WM_CAPTURECHANGED, AfxSigWm_v_lW, \
    void (AFX_MSG_CALL CWnd::*)(CWnd*), OnCaptureChanged)
// void OnContextMenu(CWnd* pWnd, CPoint pos), pos in screen coordinates (-1,-1 from the keyboard)
#define ON_WM_CONTEXTMENU() AFX_WM_ENTRY(WM_CONTEXTMENU, AfxSigWm_v_W_p, \
    void (AFX_MSG_CALL CWnd::*)(CWnd*, CPoint), OnContextMenu)

// Keyboard and focus: void OnXxx(UINT nChar, UINT nRepCnt, UINT nFlags)
#define ON_WM_KEYDOWN() AFX_WM_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_WM_KEY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_WM_KEY(WM_CHAR, OnChar)
#define ON_WM_DEADCHAR() AFX_WM_KEY(WM_DEADCHAR, OnDeadChar)
#define ON_WM_SYSKEYDOWN() AFX_WM_KEY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_WM_KEY(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_SYSCHAR() AFX_WM_KEY(WM_SYSCHAR, OnSysChar)
// void OnSetFocus(CWnd* pOldWnd) / void OnKillFocus(CWnd* pNewWnd)
#define ON_WM_SETFOCUS() AFX_WM_ENTRY(WM_SETFOCUS, AfxSigWm_v_W, \
    void (AFX_MSG_CALL CWnd::*)(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_WM_ENTRY(WM_KILLFOCUS, AfxSigWm_v_W, \
    void (AFX_MSG_CALL CWnd::*)(CWnd*), OnKillFocus)
// UINT OnGetDlgCode()
#define ON_WM_GETDLGCODE() AFX_WM_ENTRY(WM_GETDLGCODE, AfxSigWm_u_v, \
    UINT (AFX_MSG_CALL CWnd::*)(), OnGetDlgCode)
// void OnHotKey(UINT nHotKeyId, UINT nKey1 (modifiers), UINT nKey2 (virtual key))
#define ON_WM_HOTKEY() AFX_WM_KEY(WM_HOTKEY, OnHotKey)

// Scrolling: void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
#define ON_WM_HSCROLL() AFX_WM_ENTRY(WM_HSCROLL, AfxSigWm_v_u_u_Sb, \
    void (AFX_MSG_CALL CWnd::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_VSCROLL() AFX_WM_ENTRY(WM_VSCROLL, AfxSigWm_v_u_u_Sb, \
    void (AFX_MSG_CALL CWnd::*)(UINT, UINT, CScrollBar*), OnVScroll)

// Timers, menus and commands
#define ON_WM_TIMER() AFX_WM_ENTRY(WM_TIMER, AfxSigWm_v_up, \
    void (AFX_MSG_CALL CWnd::*)(UINT_PTR), OnTimer)                       // void OnTimer(UINT_PTR nIDEvent)
#define ON_WM_INITMENUPOPUP() AFX_WM_ENTRY(WM_INITMENUPOPUP, AfxSigWm_v_M_u_b, \
    void (AFX_MSG_CALL CWnd::*)(CMenu*, UINT, BOOL), OnInitMenuPopup)     // void OnInitMenuPopup(CMenu*, UINT nIndex, BOOL bSysMenu)
#define ON_WM_INITMENU() AFX_WM_ENTRY(WM_INITMENU, AfxSigWm_v_M, \
    void (AFX_MSG_CALL CWnd::*)(CMenu*), OnInitMenu)                      // void OnInitMenu(CMenu*)
#define ON_WM_MENUSELECT() AFX_WM_ENTRY(WM_MENUSELECT, AfxSigWm_v_u_u_hM, \
    void (AFX_MSG_CALL CWnd::*)(UINT, UINT, HMENU), OnMenuSelect)         // void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
#define ON_WM_ENTERMENULOOP() AFX_WM_ENTRY(WM_ENTERMENULOOP, AfxSigWm_v_b, \
    void (AFX_MSG_CALL CWnd::*)(BOOL), OnEnterMenuLoop)                   // void OnEnterMenuLoop(BOOL bIsTrackPopupMenu)
#define ON_WM_EXITMENULOOP() AFX_WM_ENTRY(WM_EXITMENULOOP, AfxSigWm_v_b, \
    void (AFX_MSG_CALL CWnd::*)(BOOL), OnExitMenuLoop)                    // void OnExitMenuLoop(BOOL bIsTrackPopupMenu)
#define ON_WM_ENTERIDLE() AFX_WM_ENTRY(WM_ENTERIDLE, AfxSigWm_v_u_lW, \
    void (AFX_MSG_CALL CWnd::*)(UINT, CWnd*), OnEnterIdle)                // void OnEnterIdle(UINT nWhy, CWnd* pWho)
#define ON_WM_SYSCOMMAND() AFX_WM_ENTRY(WM_SYSCOMMAND, AfxSigWm_v_u_l, \
    void (AFX_MSG_CALL CWnd::*)(UINT, LPARAM), OnSysCommand)              // void OnSysCommand(UINT nID, LPARAM lParam)
#define ON_WM_PARENTNOTIFY() AFX_WM_ENTRY(WM_PARENTNOTIFY, AfxSigWm_v_u_l, \
    void (AFX_MSG_CALL CWnd::*)(UINT, LPARAM), OnParentNotify)            // void OnParentNotify(UINT message, LPARAM lParam)
#define ON_WM_HELPINFO() AFX_WM_ENTRY(WM_HELP, AfxSigWm_b_HELP, \
    BOOL (AFX_MSG_CALL CWnd::*)(HELPINFO*), OnHelpInfo)                   // BOOL OnHelpInfo(HELPINFO*)
#define ON_WM_QUERYDRAGICON() AFX_WM_ENTRY(WM_QUERYDRAGICON, AfxSigWm_h_v, \
    HCURSOR (AFX_MSG_CALL CWnd::*)(), OnQueryDragIcon)                    // HCURSOR OnQueryDragIcon()

// System and shell
#define ON_WM_SETTINGCHANGE() AFX_WM_ENTRY(WM_SETTINGCHANGE, AfxSigWm_v_u_sz, \
    void (AFX_MSG_CALL CWnd::*)(UINT, LPCTSTR), OnSettingChange)          // void OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
#define ON_WM_SYSCOLORCHANGE() AFX_WM_V(WM_SYSCOLORCHANGE, OnSysColorChange) // void OnSysColorChange()
#define ON_WM_FONTCHANGE() AFX_WM_V(WM_FONTCHANGE, OnFontChange)         // void OnFontChange()
#define ON_WM_TIMECHANGE() AFX_WM_V(WM_TIMECHANGE, OnTimeChange)         // void OnTimeChange()
#define ON_WM_DROPFILES() AFX_WM_ENTRY(WM_DROPFILES, AfxSigWm_v_HDROP, \
    void (AFX_MSG_CALL CWnd::*)(HDROP), OnDropFiles)                      // void OnDropFiles(HDROP)
#define ON_WM_COPYDATA() AFX_WM_ENTRY(WM_COPYDATA, AfxSigWm_b_W_COPY, \
    BOOL (AFX_MSG_CALL CWnd::*)(CWnd*, COPYDATASTRUCT*), OnCopyData)      // BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT*)
#define ON_WM_DEVICECHANGE() AFX_WM_ENTRY(WM_DEVICECHANGE, AfxSigWm_b_u_dwp, \
    BOOL (AFX_MSG_CALL CWnd::*)(UINT, DWORD_PTR), OnDeviceChange)         // BOOL OnDeviceChange(UINT nEventType, DWORD_PTR dwData)
#define ON_WM_THEMECHANGED() AFX_WM_ENTRY(WM_THEMECHANGED, AfxSigWm_l_v, \
    LRESULT (AFX_MSG_CALL CWnd::*)(), OnThemeChanged)                     // LRESULT OnThemeChanged()
