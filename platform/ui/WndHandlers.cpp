// WndHandlers.cpp: CWnd's default message handlers. Each passes the message
// being handled to the window's original procedure (Default()); those of
// messages a child control sent first offer it to that control (reflection)
// and for the end of a window leave it.
#include "platform/ui/Wnd.h"

#include "platform/ui/Menu.h"

namespace {

// The menu holding item nID, searched from hMenu down its popups.
HMENU FindPopupMenuFromID(HMENU hMenu, UINT nID)
{
    // A null or invalid menu gives a count of -1, so the loop is skipped and the search finds
    // nothing. OnMeasureItem() needs this for a window without a menu.
    int count = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i) {
        // An entry that opens a popup is searched but its own id is not compared, as
        // GetMenuItemID() gives -1 for it. The search is depth first, so with duplicate ids the
        // first match in menu order wins.
        if (HMENU hSubMenu = ::GetSubMenu(hMenu, i)) {
            if (HMENU hFound = FindPopupMenuFromID(hSubMenu, nID))
                return hFound;
        } else if (::GetMenuItemID(hMenu, i) == nID) {
            // This is the menu directly holding the item, not the one the search began at: for
            // item 100 in the first popup of a menu bar, the popup's handle is returned.
            return hMenu;
        }
    }
    return nullptr;
}

} // namespace

// ---- handlers that reflect or clean up -----------------------------------

void CWnd::OnNcDestroy()
{
    // WM_NCDESTROY is the last message a window receives, so the original procedure must have it
    // before the object leaves the window.
    Default();
    LeaveDestroyedWindow();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    LRESULT lResult = 0;
    // Once the control has answered, its result is returned as it is, even a null brush; Default()
    // is not asked for a replacement.
    if (pWnd != nullptr && pWnd->m_hWnd != nullptr && ReflectLastMsg(pWnd->m_hWnd, &lResult))
        return reinterpret_cast<HBRUSH>(lResult);
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // For a menu item, hwndItem holds a menu handle rather than a window's, so it must not reach
    // ReflectLastMsg(). A menu without a permanent CMenu goes to Default().
    if (lpDrawItemStruct->CtlType == ODT_MENU) {
        // An owner-drawn item of a menu some CMenu owns draws itself.
        CMenu* pMenu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(lpDrawItemStruct->hwndItem));
        if (pMenu != nullptr) {
            pMenu->DrawItem(lpDrawItemStruct);
            return;
        }
    } else if (ReflectLastMsg(lpDrawItemStruct->hwndItem)) {
        return;
    }
    Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct->CtlType == ODT_MENU) {
        // The record names the item only: find its menu in this window's.
        HMENU hMenu = FindPopupMenuFromID(::GetMenu(m_hWnd), lpMeasureItemStruct->itemID);
        // The window's own menu is tried first and wins if both hold the id. FALSE asks for the
        // system menu as it stands, without resetting it.
        if (hMenu == nullptr)
            hMenu = FindPopupMenuFromID(::GetSystemMenu(m_hWnd, FALSE), lpMeasureItemStruct->itemID);
        if (CMenu* pMenu = CMenu::FromHandlePermanent(hMenu)) {
            pMenu->MeasureItem(lpMeasureItemStruct);
            return;
        }
    } else {
        // The record names the control by id only.
        HWND hWndChild = ::GetDlgItem(m_hWnd, static_cast<int>(lpMeasureItemStruct->CtlID));
        // The control fills in the record through the reflected message; with no such child, or
        // one that does not answer, Default() gets the message.
        if (hWndChild != nullptr && ReflectLastMsg(hWndChild))
            return;
    }
    Default();
}

// The answer is the sort order of two items, negative, zero or positive, and the casts to int keep
// its sign.
int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT lpCompareItemStruct)
{
    LRESULT lResult = 0;
    if (ReflectLastMsg(lpCompareItemStruct->hwndItem, &lResult))
        return static_cast<int>(lResult);
    return static_cast<int>(Default());
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT lpDeleteItemStruct)
{
    if (ReflectLastMsg(lpDeleteItemStruct->hwndItem))
        return;
    Default();
}

// The arguments are unused: the bar is taken from the message itself, so the test does not depend
// on the CScrollBar object made for the handler.
void CWnd::OnHScroll(UINT, UINT, CScrollBar*)
{
    // A scroll-bar control names itself in lParam; a window's own bar has none.
    auto hWndBar = reinterpret_cast<HWND>(GetCurrentMessage()->lParam);
    if (hWndBar != nullptr && ReflectLastMsg(hWndBar))
        return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar*)
{
    auto hWndBar = reinterpret_cast<HWND>(GetCurrentMessage()->lParam);
    if (hWndBar != nullptr && ReflectLastMsg(hWndBar))
        return;
    Default();
}

void CWnd::OnParentNotify(UINT message, LPARAM lParam)
{
    // The low word of the message parameter is the event and the high word the child's id:
    // 0x03E90001 is WM_CREATE (1) from child 1001. For mouse events lParam holds coordinates, not
    // a window, so the event is tested before the cast.
    if ((LOWORD(message) == WM_CREATE || LOWORD(message) == WM_DESTROY)
        && ReflectLastMsg(reinterpret_cast<HWND>(lParam)))
        return;
    Default();
}

// ---- handlers that pass the message on --------------------------------------

int CWnd::OnCreate(LPCREATESTRUCT)
{
    // A result of -1 makes Windows destroy the new window, so an override should stop and pass it
    // on when it gets -1 from here.
    return static_cast<int>(Default());
}

BOOL CWnd::OnNcCreate(LPCREATESTRUCT)
{
    // FALSE ends the creation of the window.
    return static_cast<BOOL>(Default());
}

void CWnd::OnDestroy()
{
    Default();
}

// DefWindowProc answers WM_CLOSE by destroying the window; an override that does not come here
// keeps it open.
void CWnd::OnClose()
{
    Default();
}

// An override that paints through BeginPaint() has validated the update region and need not call
// this. One that does neither keeps receiving WM_PAINT.
void CWnd::OnPaint()
{
    Default();
}

void CWnd::OnNcPaint()
{
    Default();
}

BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return static_cast<BOOL>(Default());
}

// Default() passes on the message being handled, not these arguments, so an override that calls
// this with another size does not change what the original procedure sees.
void CWnd::OnSize(UINT, int, int)
{
    Default();
}

void CWnd::OnMove(int, int)
{
    Default();
}

void CWnd::OnSizing(UINT, LPRECT)
{
    Default();
}

void CWnd::OnMoving(UINT, LPRECT)
{
    Default();
}

void CWnd::OnEnterSizeMove()
{
    Default();
}

void CWnd::OnExitSizeMove()
{
    Default();
}

void CWnd::OnGetMinMaxInfo(MINMAXINFO*)
{
    Default();
}

void CWnd::OnWindowPosChanging(WINDOWPOS*)
{
    Default();
}

// DefWindowProc sends WM_SIZE and WM_MOVE from this message, so an override that skips this call
// also loses OnSize() and OnMove().
void CWnd::OnWindowPosChanged(WINDOWPOS*)
{
    Default();
}

void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}

void CWnd::OnActivate(UINT, CWnd*, BOOL)
{
    Default();
}

void CWnd::OnActivateApp(BOOL, DWORD)
{
    Default();
}

int CWnd::OnMouseActivate(CWnd*, UINT, UINT)
{
    return static_cast<int>(Default());
}

// When the window is being deactivated, FALSE prevents the change.
BOOL CWnd::OnNcActivate(BOOL)
{
    return static_cast<BOOL>(Default());
}

void CWnd::OnEnable(BOOL)
{
    Default();
}

void CWnd::OnStyleChanged(int, LPSTYLESTRUCT)
{
    Default();
}

void CWnd::OnStyleChanging(int, LPSTYLESTRUCT)
{
    Default();
}

void CWnd::OnCancelMode()
{
    Default();
}

// The result is a hit-test code and can be negative: HTTRANSPARENT is -1.
LRESULT CWnd::OnNcHitTest(CPoint)
{
    return Default();
}

void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*)
{
    Default();
}

void CWnd::OnNcMouseMove(UINT, CPoint)
{
    Default();
}

void CWnd::OnNcLButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnNcLButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnNcLButtonDblClk(UINT, CPoint)
{
    Default();
}

void CWnd::OnNcRButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnNcRButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnNcMouseHover(UINT, CPoint)
{
    Default();
}

void CWnd::OnNcMouseLeave()
{
    Default();
}

void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonDblClk(UINT, CPoint)
{
    Default();
}

void CWnd::OnMButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnMButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnMButtonDblClk(UINT, CPoint)
{
    Default();
}

void CWnd::OnMouseHover(UINT, CPoint)
{
    Default();
}

void CWnd::OnMouseLeave()
{
    Default();
}

// DefWindowProc hands an unused wheel message on to the parent window.
BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
    return static_cast<BOOL>(Default());
}

void CWnd::OnMouseHWheel(UINT, short, CPoint)
{
    Default();
}

// TRUE ends the search for a cursor; DefWindowProc asks the parent before setting one itself.
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    return static_cast<BOOL>(Default());
}

void CWnd::OnCaptureChanged(CWnd*)
{
    Default();
}

void CWnd::OnContextMenu(CWnd*, CPoint)
{
    Default();
}

void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnDeadChar(UINT, UINT, UINT)
{
    Default();
}

// DefWindowProc makes Alt+F4 and the menu keys work from here, so an override that swallows the
// message disables them.
void CWnd::OnSysKeyDown(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnSysKeyUp(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnSysChar(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnSetFocus(CWnd*)
{
    Default();
}

void CWnd::OnKillFocus(CWnd*)
{
    Default();
}

UINT CWnd::OnGetDlgCode()
{
    return static_cast<UINT>(Default());
}

void CWnd::OnHotKey(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnTimer(UINT_PTR)
{
    Default();
}

void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL)
{
    Default();
}

void CWnd::OnInitMenu(CMenu*)
{
    Default();
}

void CWnd::OnMenuSelect(UINT, UINT, HMENU)
{
    Default();
}

void CWnd::OnEnterMenuLoop(BOOL)
{
    Default();
}

void CWnd::OnExitMenuLoop(BOOL)
{
    Default();
}

void CWnd::OnEnterIdle(UINT, CWnd*)
{
    Default();
}

// Windows uses the low four bits of the command itself, so an override must mask them before
// comparing: 0xF012 & 0xFFF0 is 0xF010, SC_MOVE.
void CWnd::OnSysCommand(UINT, LPARAM)
{
    Default();
}

BOOL CWnd::OnHelpInfo(HELPINFO*)
{
    return static_cast<BOOL>(Default());
}

HCURSOR CWnd::OnQueryDragIcon()
{
    return reinterpret_cast<HCURSOR>(Default());
}

void CWnd::OnSettingChange(UINT, LPCTSTR)
{
    Default();
}

void CWnd::OnSysColorChange()
{
    Default();
}

void CWnd::OnFontChange()
{
    Default();
}

void CWnd::OnTimeChange()
{
    Default();
}

void CWnd::OnDropFiles(HDROP)
{
    Default();
}

// The sender's data is valid during this call only; an override must copy what it wants to keep.
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*)
{
    return static_cast<BOOL>(Default());
}

BOOL CWnd::OnDeviceChange(UINT, DWORD_PTR)
{
    return static_cast<BOOL>(Default());
}

LRESULT CWnd::OnThemeChanged()
{
    return Default();
}
