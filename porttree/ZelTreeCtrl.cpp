// ZelTreeCtrl.cpp: CZelTreeCtrl (see ZelTreeCtrl.h) — press, drag and drop,
// double click, hover pop-ups, custom drawing and the saved selection. The
// port menus are in ZelTreeMenus.cpp.
#include "porttree/ZelTreeCtrl.h"

#include "app/AppMessages.h"
#include "app/LanguageText.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "link/CommandRecords.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ToolTipCtrl.h"
#include "porttree/PortHelpText.h"
#include "porttree/PortTreeHost.h"
#include "porttree/PortTreeText.h"
#include "porttree/PopupWindowBatches.h"
#include "res/porttree_ids.h"
#include "wall/DrawWndPage.h"
#include "wall/WallViewHost.h"

// Turns mouse input on a port tree into a current port, messages to the active view and port
// pop-ups. One class serves both trees: a source item is identified by its position among the
// visible items, an output item by the index in its item data, and the kind picks the path. A
// press selects and stamps the time, a begin-drag late enough captures the mouse, and the button
// release hands the port to the view. Messages carry pointers to locals, which works because
// SendMessage returns only after handling. Saving and restoring the selection form a pair, with
// the saved values held in statics.
std::atomic<int> CurrentOutputNumber{-1};

// Static, so these outlive a tree object. -1 matches no item, which makes the next hover place its
// pop-up afresh.
int CZelTreeCtrl::hoveredSourcePosition = -1;
int CZelTreeCtrl::hoveredOutputPosition = -1;
int CZelTreeCtrl::savedScrollPosition = 0;
int CZelTreeCtrl::savedSelectionPosition = 0;
// Replaceable, so code that measures the drag delay must read the time through this and not call
// GetTickCount itself.
std::function<DWORD()> CZelTreeCtrl::tickSource = [] { return ::GetTickCount(); };
std::function<POINT()> CZelTreeCtrl::cursorSource = [] {
    POINT point{};
    ::GetCursorPos(&point);
    return point;
};

IMPLEMENT_DYNAMIC(CZelTreeCtrl, CTreeCtrl)

BEGIN_MESSAGE_MAP(CZelTreeCtrl, CTreeCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CONTEXTMENU()
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClk)
    ON_NOTIFY_REFLECT(TVN_BEGINDRAGW, OnBeginDrag)
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDINGW, OnItemExpanding)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
    ON_MESSAGE(WM_TREE_SAVE_SELECTION, OnSaveSelection)
    ON_MESSAGE(WM_TREE_RESTORE_SELECTION, OnRestoreSelection)
    ON_UPDATE_COMMAND_UI(32777, OnUpdateDviMode)
END_MESSAGE_MAP()

namespace {

const char kSection[] = "ZelTreeCtrl";

// The role badges by role code 0 to 3 (the first value of the port's
// "RBKP"), loaded once.
HBITMAP RoleBadge(int role)
{
    // Shared by all callers and kept loaded; whoever draws a badge must not delete it. A load that
    // fails leaves the entry null and is tried again at the next call.
    static HBITMAP badges[4] = {};
    if (role < 0 || role > 3)
        return nullptr;
    // The role is added to the resource id, so the four badge bitmaps need consecutive ids in role
    // order.
    if (!badges[role])
        badges[role] = ::LoadBitmapW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_ROLE_MAIN + role));
    return badges[role];
}

} // namespace

CZelTreeCtrl::CZelTreeCtrl() = default;

// The source pop-ups are handed to m_popupBatches first, while that member still exists; the other
// owned objects are deleted directly, and a null pointer is fine there.
CZelTreeCtrl::~CZelTreeCtrl()
{
    DeletePortPopups();
    delete m_pToolTip;
    m_pToolTip = nullptr;
    delete m_pOutputPopup;
    m_pOutputPopup = nullptr;
    delete m_pDragImage;
    m_pDragImage = nullptr;
}

void CZelTreeCtrl::DeletePortPopups()
{
    // Their windows go a few at a time while the thread is idle.
    m_popupBatches.Stop();
    for (INT_PTR i = 0; i < m_portPopups.GetSize(); ++i)
        m_popupBatches.Retire(m_portPopups[i]);
    m_portPopups.RemoveAll();
    // This pointer aliases an entry of the list just emptied. Left set, the next mouse move would
    // reach a retired pop-up.
    m_pCurSourcePopup = nullptr;
}

// ---- Item identity ----------------------------------------------------------------------

int CZelTreeCtrl::GetItemPosition(HTREEITEM hItem) const
{
    if (!hItem)
        return -1;
    // Counts steps from the root, so the root is 0 and the item two rows below it is 2. Items
    // under a collapsed parent would be passed over and shift the later positions, which is why
    // OnItemExpanding refuses a collapse.
    int position = 0;
    for (HTREEITEM item = GetRootItem(); item; item = GetNextVisibleItem(item), ++position)
        if (item == hItem)
            return position;
    return -1;
}

HTREEITEM CZelTreeCtrl::GetVisibleItemAt(int position) const
{
    if (position < 0)
        return nullptr;
    // The inverse of GetItemPosition: position 2 takes two steps from the root, however the tree
    // is scrolled. A position past the last item ends the walk with null.
    HTREEITEM item = GetRootItem();
    for (int count = 0; item && count < position; ++count)
        item = GetNextVisibleItem(item);
    return item;
}

int CZelTreeCtrl::PortNumberOfItem(HTREEITEM hItem) const
{
    // Source items must stand in the order of the input list, because the position is the lookup
    // key. Output items may stand in another order, as each carries its index as data.
    if (m_nTreeKind == kSourceTree)
        return GetInputManager()->GetPortNumber(GetItemPosition(hItem));
    return GetOutputManager()->GetPortNumber(static_cast<int>(GetItemData(hItem)));
}

void CZelTreeCtrl::SetCurrentPort(HTREEITEM hItem)
{
    // Each tree writes its own global, so a click in one leaves the current port of the other
    // unchanged.
    if (m_nTreeKind == kSourceTree)
        CurrentSourceNumber = PortNumberOfItem(hItem);
    else
        CurrentOutputNumber = PortNumberOfItem(hItem);
}

// Null without a host, and possibly with one, so callers test the result before sending to it.
CWnd* CZelTreeCtrl::ActiveView() const { return m_pHost ? m_pHost->GetActiveView() : nullptr; }

BOOL CZelTreeCtrl::PreTranslateMessage(MSG* pMsg)
{
    // The tooltip sees mouse messages only if they are relayed, and it has to be given them before
    // they are dispatched. The handle test covers a tooltip object whose window does not exist.
    if (m_pToolTip && m_pToolTip->m_hWnd)
        m_pToolTip->RelayEvent(pMsg);
    return CTreeCtrl::PreTranslateMessage(pMsg);
}

// ---- Press, double click, expanding ---------------------------------------------------

void CZelTreeCtrl::OnLButtonDown(UINT, CPoint point)
{
    UINT flags = 0;
    HTREEITEM item = HitTest(point, &flags);
    // On the label, icon or state icon, in the indent or right of the label;
    // a press on the expand button or in empty space is dropped.
    if (!item || !(flags & (TVHT_ONITEM | TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT)))
        return;
    SelectItem(item);
    SetFocus();
    SetCurrentPort(item);
    // Stamped before Default(), because the tree view watches for a drag inside its own handling
    // of the press and can send TVN_BEGINDRAG before that call returns. OnBeginDrag would then
    // measure from an older press.
    m_dwPressTime = tickSource();
    Default();
}

void CZelTreeCtrl::OnDblClk(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    HTREEITEM item = GetSelectedItem();
    // Only the wall view takes a source or an output this way.
    CWnd* view = m_pHost && m_pHost->GetWallView() ? ActiveView() : nullptr;
    if (!item || !view)
        return;
    if (m_nTreeKind == kSourceTree) {
        int port = PortNumberOfItem(item);
        CurrentSourceNumber = port;
        // The view gets the address of a local, valid only until SendMessage returns; a handler
        // that needs the port later has to copy it.
        view->SendMessage(porttree::kMsgSetWindowSource, reinterpret_cast<WPARAM>(&port), 0);
        return;
    }
    CurrentOutputNumber = PortNumberOfItem(item);
    tagSpliceScreen screen;
    // The tree knows the port but no screen, so the record goes out with number -1 and the port in
    // outputPort.
    screen.number = -1;
    screen.outputPort = CurrentOutputNumber;
    view->SendMessage(porttree::kMsgBindScreenOutput, reinterpret_cast<WPARAM>(&screen), 0);
}

void CZelTreeCtrl::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    // Every item stays expanded: a collapse (by mouse or keyboard) is refused.
    const NMTREEVIEWW* info = reinterpret_cast<const NMTREEVIEWW*>(pNMHDR);
    *pResult = (info->action & TVE_COLLAPSE) ? TRUE : FALSE;
}

void CZelTreeCtrl::OnUpdateDviMode(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

// ---- Drag and drop --------------------------------------------------------------------

void CZelTreeCtrl::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // Filters out the small jerk of an ordinary click: 59 ms is ignored, 60 ms starts a drag. The
    // unsigned subtraction survives the tick counter's wrap: a press at 0xFFFFFFF0 and a drag at
    // 0x30 give 0x40, 64 ms.
    if (tickSource() - m_dwPressTime < kBeginDragDelay)
        return;
    const NMTREEVIEWW* info = reinterpret_cast<const NMTREEVIEWW*>(pNMHDR);
    m_hDragItem = info->itemNew.hItem;
    // CreateDragImage returns a new image that the caller owns, so one left from an earlier drag
    // is freed first.
    delete m_pDragImage;
    m_pDragImage = CreateDragImage(m_hDragItem);
    // m_bDragging is still 0 here, so without an image the release of the button drops nothing.
    if (!m_pDragImage)
        return;
    m_bDragging = 1;
    m_pDragImage->BeginDrag(0, CPoint(8, 8));
    CPoint point = info->ptDrag;
    ClientToScreen(&point);
    // The image is drawn over the desktop window, hence the point in screen coordinates here and
    // in the DragMove of OnMouseMove.
    CImageList::DragEnter(GetDesktopWindow(), point);
    // With the capture, moves and the button release keep coming to this tree while the pointer is
    // over the wall view.
    SetCapture();
}

void CZelTreeCtrl::OnLButtonUp(UINT, CPoint)
{
    Default();
    if (!m_bDragging)
        return;
    // The drag is wound down completely before the drop runs. DropOutput can open a message box,
    // and with the flag, the capture or the drag image still active, mouse moves during it would
    // count as dragging.
    m_bDragging = 0;
    CImageList::DragLeave(this);
    CImageList::EndDrag();
    ::ReleaseCapture();
    delete m_pDragImage;
    m_pDragImage = nullptr;
    if (m_nTreeKind == kSourceTree)
        DropSource(GetItemPosition(m_hDragItem));
    else
        DropOutput(m_hDragItem);
}

void CZelTreeCtrl::DropSource(int position)
{
    // Where the button went up is the view's question (the cursor position).
    int port = GetInputManager()->GetPortNumber(position);
    CurrentSourceNumber = port;
    // Without an active view the drop does nothing more than set the current source.
    if (CWnd* view = ActiveView())
        view->SendMessage(porttree::kMsgDropSource, reinterpret_cast<WPARAM>(&port), 0);
}

void CZelTreeCtrl::DropOutput(HTREEITEM hItem)
{
    int port = PortNumberOfItem(hItem);
    // Set before the checks below, so a refused drop still makes this output the current one.
    CurrentOutputNumber = port;
    CWallViewHost* view = m_pHost ? m_pHost->GetWallView() : nullptr;
    // The checks need a wall page. When the active view is not the wall view they are skipped and
    // the message is still sent to that view.
    if (CDrawWndPage* page = view ? view->GetWallPage() : nullptr) {
        int current = view->GetCurWall();
        // A wall that already has windows open takes no new output; the user is told and the
        // binding stays as it was.
        if (page->GetWindowCount(current) > 0) {
            AfxShowMessageBox(m_hWnd, GetLanguageText(kSection, "strMessBox12"), L"", MB_OK);
            return;
        }
        // An output card's four outputs serve one wall resolution: a group
        // member used by a wall of another resolution refuses the drop.
        COutputManager* outputs = GetOutputManager();
        tagSpliceModel shown = view->GetSpliceModel(current);
        // For port 6 the loop looks at ports 5 to 8, the dropped port included.
        porttree::OutputGroup group = porttree::OutputGroupOf(port);
        for (int k = group.first; k <= group.last; ++k) {
            int index = outputs->FindIndexByPortCode(static_cast<UINT>(k));
            // An output that is not assigned has no wall whose resolution could conflict.
            if (outputs->GetAssignedFlag(index) == 0)
                continue;
            int wall = outputs->GetWallIndex(index);
            tagSpliceModel used = view->GetSpliceModel(wall);
            // Only the active width and height are compared: walls that differ in another timing
            // field, but not in these two, pass.
            if (used.timing.hActive != shown.timing.hActive || used.timing.vActive != shown.timing.vActive) {
                // The message names the conflicting wall counted from 1, so wall index 2 appears
                // as 3.
                CString text;
                text.Format(L"%s%s%d%s", GetLanguageText(kSection, "strFormat1").GetString(),
                            GetLanguageText(kSection, "strFormat2").GetString(), wall + 1,
                            GetLanguageText(kSection, "strFormat3").GetString());
                AfxShowMessageBox(m_hWnd, text, L"", MB_OK);
                return;
            }
        }
    }
    if (CWnd* view = ActiveView())
        view->SendMessage(porttree::kMsgDropOutput, reinterpret_cast<WPARAM>(&port), 0);
    // The captions contain the wall an output is bound to, so they are rebuilt after the view has
    // handled the drop.
    if (m_pHost)
        m_pHost->UpdateOutputTreeTexts();
}

// ---- Mouse move: drag image and pop-ups -------------------------------------------------

void CZelTreeCtrl::OnMouseMove(UINT, CPoint point)
{
    // While dragging, no hover handling runs: the image follows the pointer and the current source
    // pop-up is hidden, so that it does not cover the drop target.
    if (m_bDragging) {
        CPoint screen;
        ::GetCursorPos(&screen);
        CImageList::DragMove(screen);
        if (m_pCurSourcePopup) {
            m_pCurSourcePopup->SetPort(-1, -1);
            if (m_pCurSourcePopup->IsWindowVisible())
                m_pCurSourcePopup->ShowWindow(SW_HIDE);
        }
        Default();
        return;
    }
    if (m_nTreeKind == kSourceTree)
        HoverSource(point);
    else
        HoverOutput(point);
}

bool CZelTreeCtrl::InHoverZone(HTREEITEM hItem, CPoint point) const
{
    CRect text;
    if (!hItem || !GetItemRect(hItem, &text, TRUE))
        return false;
    // Leaves a band in the middle of the label, so that passing between rows does not flicker
    // pop-ups. A label from 0 to 32 reacts in rows 10 to 21; one 20 pixels high or less never
    // does.
    text.top += 10;
    text.bottom -= 10;
    return text.PtInRect(point) != FALSE;
}

void CZelTreeCtrl::HoverSource(CPoint point)
{
    HTREEITEM item = HitTest(point);
    int position = GetItemPosition(item);
    // Detaches the pop-up from its port before hiding it and resets the hovered position, so
    // coming back to the same item counts as a new hover.
    auto leave = [this] {
        if (!m_pCurSourcePopup)
            return;
        m_pCurSourcePopup->SetPort(-1, -1);
        hoveredSourcePosition = -1;
        if (m_pCurSourcePopup->IsWindowVisible())
            m_pCurSourcePopup->ShowWindow(SW_HIDE);
    };
    if (position < 0)
        leave();
    // The pop-up list is filled separately from the tree, so the position is checked against its
    // size and for a null entry before use.
    if (position < 0 || position >= m_portPopups.GetSize() || !m_portPopups[position])
        return;
    m_pCurSourcePopup = m_portPopups[position];
    if (!InHoverZone(item, point)) {
        leave();
    } else {
        // Each source has its own pop-up, so the others have to be hidden explicitly when this one
        // takes over.
        for (INT_PTR i = 0; i < m_portPopups.GetSize(); ++i)
            if (m_portPopups[i] && m_portPopups[i] != m_pCurSourcePopup && m_portPopups[i]->IsWindowVisible())
                m_portPopups[i]->ShowWindow(SW_HIDE);
        // A pop-up that went on its own (the pointer left, the program lost
        // the activation) comes back for the same port.
        if (position != hoveredSourcePosition || !m_pCurSourcePopup->m_hWnd || !m_pCurSourcePopup->IsWindowVisible()) {
            // The windows are made in batches, so this pop-up may not have one yet. It needs one
            // before PlacePopup, which reads the window's size.
            CPopupWindowBatches::EnsureWindow(m_pCurSourcePopup, this);
            m_pCurSourcePopup->SetPort(position, 1);
            // Moved before it is shown, so it does not flash at its former place.
            // SW_SHOWNOACTIVATE then leaves the focus where it is.
            PlacePopup(m_pCurSourcePopup);
            if (m_pCurSourcePopup->IsWindowVisible())
                m_pCurSourcePopup->Invalidate();
            else
                m_pCurSourcePopup->ShowWindow(SW_SHOWNOACTIVATE);
            m_pCurSourcePopup->StartPreview();
            // Remembered so that further moves over this item leave the visible pop-up alone
            // instead of moving and redrawing it each time.
            hoveredSourcePosition = position;
        }
    }
    Default();
}

void CZelTreeCtrl::HoverOutput(CPoint point)
{
    HTREEITEM item = HitTest(point);
    int position = GetItemPosition(item);
    if (position < 0 || !InHoverZone(item, point)) {
        if (m_pOutputPopup) {
            m_pOutputPopup->SetPort(-1, -1);
            hoveredOutputPosition = -1;
            if (m_pOutputPopup->IsWindowVisible())
                m_pOutputPopup->ShowWindow(SW_HIDE);
        }
    } else {
        // Unlike the sources, the outputs share one pop-up, made at the first hover and then
        // pointed at another port by SetPort.
        if (!m_pOutputPopup) {
            m_pOutputPopup = new CPortHelpText(1, position, 2, this);
            m_pOutputPopup->CreatePopup(this);
            // PlacePopup keeps whatever size the window has, so the size is fixed here once.
            m_pOutputPopup->MoveWindow(0, 0, 200, 200, TRUE);
            m_pOutputPopup->LayoutRects();
        }
        if (position != hoveredOutputPosition || !m_pOutputPopup->IsWindowVisible()) {
            m_pOutputPopup->SetPort(position, 2);
            PlacePopup(m_pOutputPopup);
            if (m_pOutputPopup->IsWindowVisible())
                m_pOutputPopup->Invalidate();
            else
                m_pOutputPopup->ShowWindow(SW_SHOWNOACTIVATE);
            hoveredOutputPosition = position;
        }
    }
    Default();
}

void CZelTreeCtrl::PlacePopup(CPortHelpText* popup)
{
    // Without a host or a pane the tree's own client area serves as the reference.
    CWnd* pane = m_pHost ? m_pHost->GetTreePane(m_nTreeKind) : nullptr;
    CRect paneRect;
    if (pane)
        pane->GetClientRect(&paneRect);
    else
        GetClientRect(&paneRect);
    ClientToScreen(&paneRect);
    CPoint pointer;
    ::GetCursorPos(&pointer);
    CRect own;
    popup->GetWindowRect(&own);
    // The source pop-up starts at the pane's right edge, the output pop-up ends at the left one:
    // with that edge at 1500 and a width of 200, x is 1300.
    int x = m_nTreeKind == kSourceTree ? paneRect.right : paneRect.left - own.Width();
    int y = pointer.y;
    // Shifts the pop-up up when it would pass the pane's bottom: with bottom 900, height 200 and
    // the pointer at 800, y becomes 700.
    if (y + own.Height() > paneRect.bottom)
        y = paneRect.bottom - own.Height();
    popup->MoveWindow(x, y, own.Width(), own.Height(), TRUE);
}

// ---- Custom drawing -------------------------------------------------------------------

void CZelTreeCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMTVCUSTOMDRAW* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(pNMHDR);
    NMCUSTOMDRAW& nmcd = draw->nmcd;
    *pResult = CDRF_DODEFAULT;
    // A disabled tree gets the control's standard drawing, with neither the selection colours nor
    // the frame and badge.
    bool enabled = IsWindowEnabled() != FALSE;
    HTREEITEM item = reinterpret_cast<HTREEITEM>(nmcd.dwItemSpec);
    // Selected without the focus: the application's own colours. The item
    // state marks the caret item focused also while the tree is not, so the
    // window's focus decides too.
    bool focused = (nmcd.uItemState & CDIS_FOCUS) && ::GetFocus() == m_hWnd;
    bool selectedUnfocused = (nmcd.uItemState & CDIS_SELECTED) && !focused;
    switch (nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        // The position cache holds for one paint only; items may be added or removed before the
        // next, which would make the handle or its position stale.
        m_hPaintedItem = nullptr;
        m_nPaintedPosition = -1;
        *pResult = CDRF_NOTIFYITEMDRAW;
        return;
    case CDDS_ITEMPREPAINT:
        if (!enabled)
            return;
        // The colours must be set before the control draws the label. The frame waits for the
        // post-paint stage, as the label would otherwise be drawn over it.
        if (selectedUnfocused) {
            draw->clrText = RGB(0, 0, 0);
            draw->clrTextBk = RGB(251, 153, 55);
        }
        *pResult = CDRF_NOTIFYPOSTPAINT;
        return;
    case CDDS_ITEMPOSTPAINT: {
        if (!enabled)
            return;
        CRect text;
        if (!GetItemRect(item, &text, TRUE))
            return;
        if (selectedUnfocused) {
            // Drawn with a null brush so the text inside survives, and inset by 1 so the 2-pixel
            // line stays within the label. The old pen goes back before DeleteObject, since a pen
            // still selected cannot be deleted.
            HPEN pen = ::CreatePen(PS_SOLID, 2, RGB(51, 153, 255));
            HGDIOBJ oldPen = ::SelectObject(nmcd.hdc, pen);
            HGDIOBJ oldBrush = ::SelectObject(nmcd.hdc, ::GetStockObject(NULL_BRUSH));
            ::Rectangle(nmcd.hdc, text.left + 1, text.top + 1, text.right - 1, text.bottom - 1);
            ::SelectObject(nmcd.hdc, oldBrush);
            ::SelectObject(nmcd.hdc, oldPen);
            ::DeleteObject(pen);
        }
        if (m_nTreeKind == kSourceTree) {
            DrawRoleBadge(nmcd.hdc, item, text);
            *pResult = CDRF_SKIPDEFAULT;
        }
        return;
    }
    default:
        return;
    }
}

int CZelTreeCtrl::PaintedItemPosition(HTREEITEM hItem)
{
    if (m_hPaintedItem != nullptr) {
        int position = m_nPaintedPosition;
        // Resumes at the item found last: if that was position 7 and the wanted item is two rows
        // below, the walk returns 9. An item above it is not met, and the search falls through to
        // the root.
        for (HTREEITEM item = m_hPaintedItem; item; item = GetNextVisibleItem(item), ++position) {
            if (item == hItem) {
                m_hPaintedItem = item;
                m_nPaintedPosition = position;
                return position;
            }
        }
    }
    // The first item of the paint, or one drawn out of order: from the root.
    m_nPaintedPosition = GetItemPosition(hItem);
    // An item that was not found clears the cache, so the next lookup does not resume from a
    // handle paired with -1.
    m_hPaintedItem = m_nPaintedPosition >= 0 ? hItem : nullptr;
    return m_nPaintedPosition;
}

void CZelTreeCtrl::DrawRoleBadge(HDC hdc, HTREEITEM hItem, const RECT& text)
{
    // A role outside 0 to 3 gives no bitmap, and the item is left without a badge.
    HBITMAP badge = RoleBadge(GetInputManager()->GetSwitchSetting1(PaintedItemPosition(hItem)));
    if (!badge)
        return;
    BITMAP info{};
    ::GetObjectW(badge, sizeof(info), &info);
    HDC memory = ::CreateCompatibleDC(hdc);
    // A bitmap can be selected into one device context at a time, so the shared badge is released
    // from this one again before the context is deleted.
    HGDIOBJ old = ::SelectObject(memory, badge);
    ::BitBlt(hdc, text.right, text.top, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

// ---- Saved selection ------------------------------------------------------------------

LRESULT CZelTreeCtrl::OnSaveSelection(WPARAM, LPARAM)
{
    // Read before the tree is hidden and refilled. With nothing selected the position is saved as
    // -1, for which the restore finds no item and leaves the selection alone.
    savedScrollPosition = GetScrollPos(SB_VERT);
    savedSelectionPosition = GetItemPosition(GetSelectedItem());
    ShowWindow(SW_HIDE);
    return 0;
}

LRESULT CZelTreeCtrl::OnRestoreSelection(WPARAM, LPARAM)
{
    // The tree view follows its scroll bar only through WM_VSCROLL.
    SetScrollPos(SB_VERT, savedScrollPosition, TRUE);
    SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, savedScrollPosition), 0);
    // Positions count from the root item, as they were saved: counting from
    // the first visible item would pick a later item whenever the tree is
    // scrolled.
    HTREEITEM item = GetVisibleItemAt(savedSelectionPosition);
    // The current source changes only if an item exists at the saved position and could be
    // selected; after a re-read that left fewer items it may not.
    if (item && SelectItem(item) && m_nTreeKind == kSourceTree) {
        CurrentSourceNumber = GetInputManager()->GetPortNumber(savedSelectionPosition);
        // Counts as a press, so a begin-drag right after the restore is held back by the same
        // delay.
        m_dwPressTime = tickSource();
    }
    // Shown last, with the scroll position and selection already in place, and painted at once so
    // the user does not see the intermediate states.
    ShowWindow(SW_SHOW);
    Invalidate();
    UpdateWindow();
    return 0;
}
