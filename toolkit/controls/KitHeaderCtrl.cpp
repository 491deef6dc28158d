// KitHeaderCtrl.cpp: CKitHeaderCtrl (see KitHeaderCtrl.h).
#include "toolkit/controls/KitHeaderCtrl.h"

#include "platform/ui/DC.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Menu.h"
#include "toolkit/controls/KitControlServices.h"
#include "toolkit/controls/KitHeaderCtrlTheme.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/ImageManager.h"

namespace {
// Timer id for hot tracking. OnMouseMove starts it; OnTimer polls the cursor on each tick and
// stops it once the cursor is off the items.
const UINT_PTR kHotTimer = 1;
}

IMPLEMENT_DYNAMIC(CKitHeaderCtrl, CHeaderCtrl)

BEGIN_MESSAGE_MAP(CKitHeaderCtrl, CHeaderCtrl)
    ON_MESSAGE(WM_SETCONTROLTHEME, OnSetControlTheme)
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_WM_ERASEBKGND()
    ON_MESSAGE(HDM_LAYOUT, OnLayout)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_RBUTTONDOWN()
    ON_NOTIFY_REFLECT_EX(HDN_ITEMCHANGINGW, OnItemChanging)
    ON_WM_SETCURSOR()
    ON_WM_WINDOWPOSCHANGING()
    ON_COMMAND(KIT_ID_HEADER_SORTASC, OnSortAscending)
    ON_COMMAND(KIT_ID_HEADER_SORTDSC, OnSortDescending)
    ON_COMMAND(KIT_ID_HEADER_ALIGNLEFT, OnAlignLeft)
    ON_COMMAND(KIT_ID_HEADER_ALIGNCENTER, OnAlignCenter)
    ON_COMMAND(KIT_ID_HEADER_ALIGNRIGHT, OnAlignRight)
END_MESSAGE_MAP()

CKitHeaderCtrl::CKitHeaderCtrl()
    : m_pt(0, 0), m_nMinColWidth(0), m_nSubMenuIndex(0), m_iHotItem(-1), m_nSortedCol(-1), m_bRTL(false),
      m_bFitColumnsToWidth(false), m_bEnableMenus(TRUE), m_bAscending(TRUE), m_bLBtnDown(FALSE),
      m_bPainted(FALSE), m_nMenuID(0), m_arrLockedCols(10), m_pTheme(nullptr), m_pImageManager(nullptr)
{
    // Virtual calls made from a constructor run this class's own versions, so an override of
    // DetectRightToLeft or RefreshHeader in a derived class has no effect here. There is no window
    // yet either, which is why RefreshHeader checks the handle before it redraws.
    m_bRTL = DetectRightToLeft() != FALSE;
    SetTheme(0);
}

CKitHeaderCtrl::~CKitHeaderCtrl()
{
    // Gives back the header's reference on the theme and on the image manager. The theme's CleanUp
    // is not done here but in OnDestroy, because it has to read the items from a live window.
    if (m_pTheme != nullptr)
        m_pTheme->InternalRelease();
    if (m_pImageManager != nullptr)
        m_pImageManager->InternalRelease();
}

void CKitHeaderCtrl::SetImageManager(CKitImageManager* pImageManager)
{
    // The new pointer is stored without adding a reference, so the caller must not release the one
    // it passes in. Null is allowed: DrawItemImage then uses the item's bitmap or the header's
    // image list.
    if (m_pImageManager != nullptr)
        m_pImageManager->InternalRelease();
    m_pImageManager = pImageManager;
    if (::IsWindow(m_hWnd))
        Invalidate(FALSE);
}

CWnd* CKitHeaderCtrl::ParentList() const
{
    CWnd* parent = GetParent();
    // Callers send list view messages to the result, so a parent of another class counts as none
    // and they do nothing.
    if (parent != nullptr && parent->IsKindOf(RUNTIME_CLASS(CListCtrl)))
        return parent;
    return nullptr;
}

BOOL CKitHeaderCtrl::SetTheme(int nThemeId)
{
    // Settings held by the old theme, such as the bit set by ShowSortArrow, go away with it; the
    // new theme starts with its own draw style.
    if (m_pTheme != nullptr) {
        m_pTheme->InternalRelease();
        m_pTheme = nullptr;
    }
    switch (nThemeId) {
    case 1: case 2: case 3: case 4:
        m_pTheme = new CKitHeaderCtrlThemeOfficeXP();
        break;
    case 5:
        m_pTheme = new CKitHeaderCtrlThemeOffice2003();
        break;
    case 6: case 8: case 9: case 10:
        m_pTheme = new CKitHeaderCtrlThemeExplorer();
        // The theme's constructor sets the style bits, but SetDrawStyle also works out
        // m_bUseVisualStyles, without which DrawHeader would not try the themed drawing.
        m_pTheme->SetDrawStyle(7, this);
        break;
    case 7:
        m_pTheme = new CKitHeaderCtrlThemeResource();
        break;
    // An unknown id gets the base theme, so the header has a theme after each call.
    default:
        m_pTheme = new CKitHeaderCtrlTheme();
        break;
    }
    RefreshHeader();
    return m_pTheme != nullptr;
}

void CKitHeaderCtrl::RefreshHeader()
{
    // The metrics come first because the redraw below is immediate and would otherwise paint with
    // the old colours.
    if (m_pTheme != nullptr)
        m_pTheme->RefreshMetrics(this);
    if (::IsWindow(m_hWnd))
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL CKitHeaderCtrl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Colours are read again before the message goes on to its normal handling, which still takes
    // place.
    if (message == WM_SETTINGCHANGE || message == WM_SYSCOLORCHANGE)
        RefreshHeader();
    return CHeaderCtrl::OnWndMsg(message, wParam, lParam, pResult);
}

LRESULT CKitHeaderCtrl::OnSetControlTheme(WPARAM wParam, LPARAM)
{
    SetTheme(int(wParam));
    return 0;
}

// ---- Sorting and columns --------------------------------------------------------------

int CKitHeaderCtrl::SetSortImage(int iSortCol, BOOL bSortAsc)
{
    // Marks the column and direction for drawing but sorts nothing; sorting is asked for through
    // SendSortClick. An index that no item has, such as -1, shows no arrow.
    const int previous = m_nSortedCol;
    m_nSortedCol = iSortCol;
    m_bAscending = bSortAsc;
    if (::IsWindow(m_hWnd))
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return previous;
}

int CKitHeaderCtrl::GetSortImage(BOOL* pbSortAsc) const
{
    if (pbSortAsc != nullptr)
        *pbSortAsc = m_bAscending;
    return m_nSortedCol;
}

BOOL CKitHeaderCtrl::HasSortArrow() const
{
    return m_pTheme != nullptr && (m_pTheme->GetDrawStyle() & KIT_HEADER_SORTARROW);
}

BOOL CKitHeaderCtrl::ShowSortArrow(BOOL bShow)
{
    if (m_pTheme == nullptr)
        return FALSE;
    // Changes one bit and keeps the others, without a redraw. The result comes from SetDrawStyle
    // and tells whether visual styles are in use, not whether the arrow is shown.
    DWORD style = m_pTheme->GetDrawStyle();
    style = bShow ? (style | KIT_HEADER_SORTARROW) : (style & ~DWORD(KIT_HEADER_SORTARROW));
    return m_pTheme->SetDrawStyle(style, this);
}

BOOL CKitHeaderCtrl::IsColumnLocked(int iCol) const
{
    return m_arrLockedCols.Find(iCol) != nullptr;
}

void CKitHeaderCtrl::LockColumn(int iCol, BOOL bLock)
{
    // An index is added at most once. DistributeWidth relies on that when it subtracts the list's
    // count from the item count.
    POSITION pos = m_arrLockedCols.Find(iCol);
    if (bLock && pos == nullptr)
        m_arrLockedCols.AddTail(iCol);
    else if (!bLock && pos != nullptr)
        m_arrLockedCols.RemoveAt(pos);
}

int CKitHeaderCtrl::GetLockedColumnsWidth()
{
    int width = 0;
    for (POSITION pos = m_arrLockedCols.GetHeadPosition(); pos != nullptr;) {
        CRect rc;
        if (GetItemRect(m_arrLockedCols.GetNext(pos), &rc))
            width += rc.right - rc.left;
    }
    return width;
}

void CKitHeaderCtrl::DistributeWidth(int nWidth)
{
    const int count = GetItemCount();
    // Number of columns that share the width. The test below also keeps the division from having a
    // zero divisor.
    const int n = count - int(m_arrLockedCols.GetCount());
    if (n <= 0)
        return;
    // Whole pixels per column, with the remainder left over: 500 pixels for 3 columns give 166
    // each and 2 unused.
    const int share = nWidth / n;
    CWnd* parent = GetParent();
    for (int i = 0; i < count; ++i) {
        if (IsColumnLocked(i))
            continue;
        // When the share is not above the minimum width the columns stay as they are. The message
        // goes to the parent because a list view sets the widths of its own columns, header item
        // included.
        if (m_nMinColWidth < share && parent != nullptr)
            parent->SendMessage(LVM_SETCOLUMNWIDTH, WPARAM(i), MAKELPARAM(share, 0));
    }
}

void CKitHeaderCtrl::FitColumnsToWidth(int nWidth)
{
    // Any width below 1 means the header's present window width.
    if (nWidth < 1) {
        CRect rc;
        GetWindowRect(&rc);
        nWidth = rc.Width();
    }
    CWnd* parent = GetParent();
    // What the columns cannot use is taken off before sharing. With a width of 600, a 17 pixel
    // scroll bar and 100 pixels of locked columns, 483 are left for DistributeWidth.
    if (parent != nullptr && (parent->GetStyle() & WS_VSCROLL))
        nWidth -= ::GetSystemMetrics(SM_CXVSCROLL);
    nWidth -= GetLockedColumnsWidth();
    DistributeWidth(nWidth);
}

BOOL CKitHeaderCtrl::DetectRightToLeft()
{
    HDC screen = ::GetDC(nullptr);
    const UINT align = ::GetTextAlign(screen);
    ::ReleaseDC(nullptr, screen);
    return (align & TA_RTLREADING) != 0;
}

// ---- Fonts, menus, layout ---------------------------------------------------------------

void CKitHeaderCtrl::SetBoldFont(BOOL bBoldFont)
{
    CFont* font = bBoldFont ? KitBoldFont() : KitRegularFont();
    // The TRUE asks for an immediate redraw with the new font. The themes fetch the font with
    // WM_GETFONT on every drawing, so nothing else has to be told.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
}

void CKitHeaderCtrl::InitializeHeader(BOOL bBoldFont)
{
    SetBoldFont(bBoldFont);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CKitHeaderCtrl::SetPopupMenu(int nMenuID, int nSubMenuIndex)
{
    m_nMenuID = nMenuID;
    m_nSubMenuIndex = nSubMenuIndex;
}

BOOL CKitHeaderCtrl::UpdateLayout()
{
    if (!::IsWindow(m_hWnd))
        return FALSE;
    CRect rc;
    GetClientRect(&rc);
    // The layout request reaches OnLayout and from there the theme, which writes the header's
    // place and size into pos and moves the top of rc below the header.
    WINDOWPOS pos = {};
    HDLAYOUT layout = {&rc, &pos};
    if (!Layout(&layout))
        return FALSE;
    SetWindowPos(CWnd::FromHandle(pos.hwndInsertAfter), pos.x, pos.y, pos.cx, pos.cy,
        pos.flags | SWP_FRAMECHANGED);
    CWnd* parent = GetParent();
    if (parent != nullptr && ::IsWindow(parent->m_hWnd)) {
        CRect rcParent;
        parent->GetWindowRect(&rcParent);
        // One pixel taller and then back, for example 200, 201, 200, gives the parent two real
        // size changes, so that it arranges itself around the new header height. Setting the
        // unchanged size would bring no size change.
        parent->SetWindowPos(nullptr, 0, 0, rcParent.Width(), rcParent.Height() + 1,
            SWP_NOMOVE | SWP_FRAMECHANGED | SWP_NOZORDER);
        parent->SetWindowPos(nullptr, 0, 0, rcParent.Width(), rcParent.Height(),
            SWP_NOMOVE | SWP_FRAMECHANGED | SWP_NOZORDER);
    }
    return TRUE;
}

// ---- Painting --------------------------------------------------------------------------

void CKitHeaderCtrl::OnPaint()
{
    CPaintDC paintDC(this);
    if (m_pTheme == nullptr) {
        // CPaintDC has already begun the painting, so its DC is handed to the default drawing in
        // wParam.
        DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(paintDC.m_hDC), 0);
        return;
    }
    CRect rc;
    GetClientRect(&rc);
    CKitBufferDC dc(paintDC.m_hDC, rc);
    m_pTheme->DrawHeader(&dc, this);
}

LRESULT CKitHeaderCtrl::OnPrintClient(WPARAM wParam, LPARAM)
{
    if (wParam != 0 && m_pTheme != nullptr) {
        m_pTheme->DrawHeader(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), this);
        return 1;
    }
    return Default();
}

BOOL CKitHeaderCtrl::OnEraseBkgnd(CDC*)
{
    // The theme's DrawHeader covers the whole client area with its background; erasing first would
    // add only flicker.
    return TRUE;
}

LRESULT CKitHeaderCtrl::OnLayout(WPARAM, LPARAM lParam)
{
    // The theme decides the header's height here. UpdateLayout and the parent list both arrive at
    // this point.
    if (m_pTheme != nullptr)
        return m_pTheme->Layout(reinterpret_cast<HDLAYOUT*>(lParam), this);
    return DefWindowProc(HDM_LAYOUT, 0, lParam);
}

// ---- Mouse ----------------------------------------------------------------------------------

int CKitHeaderCtrl::ItemAtCursor(UINT* pFlags)
{
    HDHITTESTINFO hit = {};
    ::GetCursorPos(&hit.pt);
    // The live cursor position is used instead of a message's point, so that the timer and the
    // drawing code can ask at any time. HitTest gives -1 when no item is hit.
    ScreenToClient(&hit.pt);
    const int item = HitTest(&hit);
    if (pFlags != nullptr)
        *pFlags = hit.flags;
    return item;
}

BOOL CKitHeaderCtrl::IsItemPressed(int iItem)
{
    if (!m_bLBtnDown)
        return FALSE;
    UINT flags = 0;
    // A held button alone is not enough. On a divider the flags hold HHT_ONDIVIDER instead, so
    // resizing a column does not draw it pressed, and dragging off the item releases its look.
    return ItemAtCursor(&flags) == iItem && (flags & HHT_ONHEADER);
}

void CKitHeaderCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Set before the base handler runs, so that a repaint during that call already sees the button
    // as down.
    m_bLBtnDown = TRUE;
    CHeaderCtrl::OnLButtonDown(nFlags, point);
}

void CKitHeaderCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_bLBtnDown = FALSE;
    CHeaderCtrl::OnLButtonUp(nFlags, point);
}

void CKitHeaderCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    // Setting the same id again just restarts the 10 ms timer. Themes without the visual style bit
    // start none, so they have no hot redraws.
    if (m_pTheme != nullptr && m_pTheme->IsUsingVisualStyles(this))
        SetTimer(kHotTimer, 10);
    CHeaderCtrl::OnMouseMove(nFlags, point);
}

void CKitHeaderCtrl::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kHotTimer) {
        const int item = ItemAtCursor();
        if (item == -1) {
            KillTimer(kHotTimer);
            if (m_bPainted)
                RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            // Cleared so that coming back to the same item paints it hot again; m_iHotItem keeps
            // its value and would not show a change.
            m_bPainted = FALSE;
            return;
        }
        if (item != m_iHotItem) {
            m_iHotItem = item;
            m_bPainted = FALSE;
        }
        // m_bPainted means that the hot look of m_iHotItem is on the screen. Further ticks over
        // the same item then cost no redraw.
        if (!m_bPainted) {
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            m_bPainted = TRUE;
        }
    }
    CHeaderCtrl::OnTimer(nIDEvent);
}

void CKitHeaderCtrl::OnDestroy()
{
    // Must come before the base handler and while the window lives, since CleanUp reads each item
    // to find the image lists to destroy.
    if (m_pTheme != nullptr)
        m_pTheme->CleanUp(this);
    CHeaderCtrl::OnDestroy();
}

BOOL CKitHeaderCtrl::OnItemChanging(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    NMHEADERW* header = reinterpret_cast<NMHEADERW*>(pNMHDR);
    // Other changes than a width, such as text or format, pass even for locked columns.
    if (header->pitem == nullptr || !(header->pitem->mask & HDI_WIDTH))
        return FALSE;
    if (!m_arrLockedCols.IsEmpty() && IsColumnLocked(header->iItem))
        *pResult = 1;
    // A result of 1 refuses the change. With a minimum of 40 a width of 39 is refused and 40
    // passes. The return value ends the handling on a refusal and otherwise lets the parent see
    // the notification.
    if (header->pitem->cxy < m_nMinColWidth)
        *pResult = 1;
    return BOOL(*pResult);
}

BOOL CKitHeaderCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (!m_arrLockedCols.IsEmpty()) {
        HDHITTESTINFO hit = {};
        ::GetCursorPos(&hit.pt);
        ScreenToClient(&hit.pt);
        const int item = HitTest(&hit);
        if (item >= 0) {
            if (IsColumnLocked(item)) {
                ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
                return TRUE;
            }
            // The half of an item that faces a locked neighbour holds the divider that would
            // resize that neighbour. It therefore shows the plain arrow too, as no drag can
            // succeed there.
            const int neighbour = m_bRTL ? item + 1 : item - 1;
            CRect rc;
            if (neighbour >= 0 && IsColumnLocked(neighbour) && GetItemRect(item, &rc)) {
                const int middle = rc.left + (rc.right - rc.left) / 2;
                if (m_bRTL ? hit.pt.x >= middle : hit.pt.x <= middle) {
                    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
                    return TRUE;
                }
            }
        }
    }
    return CHeaderCtrl::OnSetCursor(pWnd, nHitTest, message);
}

void CKitHeaderCtrl::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    if (!m_bFitColumnsToWidth) {
        CHeaderCtrl::OnWindowPosChanging(lpwndpos);
        return;
    }
    CWnd* parent = GetParent();
    // Without columns there is nothing to fit, and while the parent holds the mouse capture the
    // widths are left alone.
    if (GetItemCount() == 0 || (parent != nullptr && ::GetCapture() == parent->m_hWnd))
        return;
    CRect rc;
    GetWindowRect(&rc);
    // Fits to the coming width, as the window still has its old one. A move or a change of height
    // alone does not touch the columns.
    if (!(lpwndpos->flags & SWP_NOSIZE) && lpwndpos->cx != rc.Width())
        FitColumnsToWidth(lpwndpos->cx);
}

// ---- Menu -----------------------------------------------------------------------------------

void CKitHeaderCtrl::OnRButtonDown(UINT nFlags, CPoint point)
{
    // Kept for the menu commands, which arrive without a point and hit-test this one again to find
    // their column.
    m_pt = point;
    CWnd* parent = GetParent();
    if ((parent != nullptr && (parent->GetStyle() & LVS_NOSORTHEADER)) || !m_bEnableMenus) {
        CHeaderCtrl::OnRButtonDown(nFlags, point);
        return;
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    if (m_nMenuID != 0) {
        CMenu menu;
        if (menu.LoadMenu(UINT(m_nMenuID))) {
            if (CMenu* popup = menu.GetSubMenu(m_nSubMenuIndex)) {
                // Commands of a custom menu go to the owner, or to the parent when there is none,
                // and not to this header's own handlers.
                CWnd* owner = GetOwner();
                ::TrackPopupMenu(popup->GetSafeHmenu(), TPM_RIGHTBUTTON, screen.x, screen.y, 0,
                    AfxGetSafeHwnd(owner != nullptr ? owner : parent), nullptr);
            }
            menu.DestroyMenu();
        }
        return;
    }
    HDHITTESTINFO hit = {};
    hit.pt = point;
    const int item = HitTest(&hit);
    if (item < 0)
        return;
    CMenu menu;
    if (!KitLoadToolkitMenu(menu, 9317))
        return;
    if (CMenu* popup = menu.GetSubMenu(2)) {
        if (item == m_nSortedCol)
            popup->CheckMenuItem(m_bAscending ? KIT_ID_HEADER_SORTASC : KIT_ID_HEADER_SORTDSC,
                MF_BYCOMMAND | MF_CHECKED);
        if (CWnd* list = ParentList()) {
            LVCOLUMNW column = {};
            column.mask = LVCF_FMT;
            if (list->SendMessage(LVM_GETCOLUMNW, WPARAM(item), reinterpret_cast<LPARAM>(&column))) {
                static const UINT commands[] = {KIT_ID_HEADER_ALIGNLEFT, KIT_ID_HEADER_ALIGNRIGHT,
                    KIT_ID_HEADER_ALIGNCENTER, 0};
                // The two low bits of the format are 0 for left, 1 for right and 2 for centre,
                // which is the order of the table. The value 3 picks the 0 entry and checks
                // nothing.
                if (UINT command = commands[column.fmt & 3])
                    popup->CheckMenuItem(command, MF_BYCOMMAND | MF_CHECKED);
            }
        }
        const UINT chosen = KitTrackPopupMenu(popup->GetSafeHmenu(), TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x,
            screen.y, this, 9307, TRUE);
        // TPM_RETURNCMD makes the menu return the id instead of sending it, with 0 when it is
        // dismissed. The id is sent to this window, whose message map runs the command.
        if (chosen != 0)
            SendMessage(WM_COMMAND, chosen);
    }
    menu.DestroyMenu();
}

int CKitHeaderCtrl::SetColumnAlignment(int nFormat)
{
    HDHITTESTINFO hit = {};
    hit.pt = m_pt;
    const int item = HitTest(&hit);
    CWnd* list = ParentList();
    if (item < 0 || list == nullptr)
        return 0;
    LVCOLUMNW column = {};
    column.mask = LVCF_FMT;
    if (!list->SendMessage(LVM_GETCOLUMNW, WPARAM(item), reinterpret_cast<LPARAM>(&column)))
        return 0;
    // Replaces the alignment bits and keeps the rest of the format, such as image flags.
    column.fmt = nFormat | (column.fmt & ~LVCFMT_JUSTIFYMASK);
    list->SendMessage(LVM_SETCOLUMNW, WPARAM(item), reinterpret_cast<LPARAM>(&column));
    list->SendMessage(LVM_SETWORKAREAS, 0, 0);
    return 0;
}

void CKitHeaderCtrl::OnAlignLeft()
{
    SetColumnAlignment(LVCFMT_LEFT);
}

void CKitHeaderCtrl::OnAlignCenter()
{
    SetColumnAlignment(LVCFMT_CENTER);
}

void CKitHeaderCtrl::OnAlignRight()
{
    SetColumnAlignment(LVCFMT_RIGHT);
}

void CKitHeaderCtrl::OnSortAscending()
{
    HDHITTESTINFO hit = {};
    hit.pt = m_pt;
    const int item = HitTest(&hit);
    // Choosing the order that is already in force sends no second click to the list.
    if (item < 0 || (item == m_nSortedCol && m_bAscending))
        return;
    // The new state is stored before the click goes out, so a handler that calls GetSortImage sees
    // the new column and direction.
    m_bAscending = TRUE;
    m_nSortedCol = item;
    SendSortClick(item);
}

void CKitHeaderCtrl::OnSortDescending()
{
    HDHITTESTINFO hit = {};
    hit.pt = m_pt;
    const int item = HitTest(&hit);
    if (item < 0 || (item == m_nSortedCol && !m_bAscending))
        return;
    m_bAscending = FALSE;
    m_nSortedCol = item;
    SendSortClick(item);
}

void CKitHeaderCtrl::SendSortClick(int iItem)
{
    CWnd* list = ParentList();
    if (list == nullptr || !::IsWindow(list->m_hWnd))
        return;
    // The text, the item and the notification live on this stack frame. SendMessage returns after
    // they have been handled; a posted message would carry pointers to memory that is gone.
    wchar_t text[256] = {};
    HDITEMW item = {};
    item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT | HDI_LPARAM | HDI_BITMAP | HDI_IMAGE | HDI_ORDER;
    item.pszText = text;
    item.cchTextMax = 256;
    GetItem(iItem, &item);
    NMHEADERW notify = {};
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
    notify.hdr.code = HDN_ITEMCLICKW;
    notify.iItem = iItem;
    notify.iButton = 1;
    notify.pitem = &item;
    list->SendMessage(WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
    list->SendMessageToDescendants(WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}
