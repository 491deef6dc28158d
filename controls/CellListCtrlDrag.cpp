// CellListCtrlDrag.cpp: CCellListCtrl's row drag and drop.
#include "controls/CellListCtrl.h"

#include <vector>

// ---- Row drag and drop --------------------------------------------------------------------------

bool CCellListCtrl::RegisterAsDropTarget()
{
    // A second call keeps the first target, so one registration serves the window however often
    // this runs.
    if (m_pDropTarget != nullptr)
        return true;
    m_pDropTarget = new COleDropTargetWnd<CCellListCtrl>();
    if (!m_pDropTarget->Register(this)) {
        // Without OLE (not initialised on this thread) the list takes no drops.
        delete m_pDropTarget;
        // Back to null, so that OnDropped and a later call here do not meet a deleted object.
        m_pDropTarget = nullptr;
        return false;
    }
    return true;
}

BOOL CCellListCtrl::OnBeginDrag(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    SetFocusColumn(m_nFocusColumn, true);
    // Read before the drag: outside the explorer style MarkDropRow takes LVIS_FOCUSED off all rows
    // as the pointer moves, so the start row could not be found afterwards.
    const int focused = GetNextItem(-1, LVNI_FOCUSED);
    SetFocusColumn(-1, false);
    DROPEFFECT effect = DROPEFFECT_NONE;
    {
        COleDataSourceWnd<CCellListCtrl> data(m_pDropTarget);
        COleDropSourceWnd<CCellListCtrl> source(this);
        effect = RunDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
    }
    MarkDropRow(-1);
    // A drag that ended without effect gives the focus back to the row it started from.
    if (effect == DROPEFFECT_NONE && focused >= 0)
        SetItemState(focused, LVIS_FOCUSED, LVIS_FOCUSED);
    *pResult = 0;
    return FALSE;  // the parent sees the drag start too
}

// Offers the selection as Unicode text. With no row selected, no text to be had or no memory for
// it, the answer is DROPEFFECT_NONE and no drag starts.
DROPEFFECT CCellListCtrl::RunDragDrop(COleDataSource* dataSource, COleDropSource* dropSource, DWORD effects)
{
    CString text;
    if (SendMessage(LVM_GETSELECTEDCOUNT) == 0 || !DragTextOf(text))
        return DROPEFFECT_NONE;
    HGLOBAL memory = GlobalTextOf(text);
    if (memory == nullptr)
        return DROPEFFECT_NONE;
    dataSource->CacheGlobalData(CF_UNICODETEXT, memory);
    return dataSource->DoDragDrop(effects, nullptr, dropSource);
}

DROPEFFECT CCellListCtrl::OnDragEntered(COleDataObject* /*data*/, DWORD /*keys*/, CPoint /*point*/)
{
    return DROPEFFECT_MOVE;
}

DROPEFFECT CCellListCtrl::OnDraggedOver(COleDataObject* /*data*/, DWORD /*keys*/, CPoint /*point*/)
{
    const CPoint point = CursorPoint();
    LVHITTESTINFO hit{};
    hit.pt = point;
    const int row = static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (GetItemCount() > 0) {
        CRect first;
        GetItemRect(0, &first, LVIR_BOUNDS);
        const int h = first.Height();
        CRect client, header;
        GetClientRect(&client);
        ::GetClientRect(GetHeaderHandle(), &header);
        const int before = GetScrollPos(SB_VERT);
        // With the client from 0 to 300, a header of 24 and rows of 18, the list scrolls down
        // while y is above 282 and up while y is at most 42. The first comparison gives the upper
        // zone precedence in a list too low for both.
        if (point.y > client.top + header.Height() + h && point.y > client.bottom - h) {
            ::Sleep(100);
            Scroll(CSize(0, h));
            // An unchanged position means the list already stands at its end, so the row under the
            // pointer is marked instead.
            if (GetScrollPos(SB_VERT) != before) {
                UpdateWindow();
                return DROPEFFECT_SCROLL;
            }
        } else if (point.y <= client.top + header.Height() + h) {
            int minimum = 0, maximum = 0;
            GetScrollRange(SB_VERT, &minimum, &maximum);
            if (before > minimum) {
                ::Sleep(100);
                Scroll(CSize(0, -h));
                UpdateWindow();
                return DROPEFFECT_SCROLL;
            }
        }
    }
    MarkDropRow(row);
    return DROPEFFECT_MOVE;
}

SCODE CCellListCtrl::OnDragFeedback(DROPEFFECT /*effect*/)
{
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

bool CCellListCtrl::OnDropped(COleDataObject* data, DROPEFFECT /*effect*/, CPoint point)
{
    if (m_pDropTarget != nullptr && m_pDropTarget->m_bDragFromSelf)
        return OnDroppedFromSelf(point);
    return OnDroppedFromOutside(data, point);
}

// The drop counts as handled even when no row moved; the focus follows only a real move.
bool CCellListCtrl::OnDroppedFromSelf(CPoint point)
{
    LVHITTESTINFO hit{};
    hit.pt = point;
    const int row = static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (MoveSelectionTo(row)) {
        EnsureVisible(row, FALSE);
        SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
    }
    return true;
}

bool CCellListCtrl::MoveSelectionTo(int drop)
{
    if (GetStyle() & LVS_OWNERDATA)
        return true;
    const int selected = static_cast<int>(SendMessage(LVM_GETSELECTEDCOUNT));
    if (selected == 0)
        return false;
    // A drop below the last row, where the hit test finds nothing, moves the selection to the end.
    if (drop == -1)
        drop = GetItemCount();
    // One row dropped on itself stays put, and false tells the caller so.
    if (selected == 1 && GetNextItem(-1, LVNI_SELECTED) == drop)
        return false;
    std::vector<bool> marks(GetItemCount(), false);
    for (int row = GetNextItem(-1, LVNI_SELECTED); row != -1; row = GetNextItem(row, LVNI_SELECTED))
        marks[row] = true;
    const std::vector<int> order = RowOrderAfterMove(marks, drop);
    if (order.empty())
        return false;
    HCURSOR old = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    ReorderRows(order);
    ::SetCursor(old);
    return true;
}

// Shows row as the drop target and clears the earlier mark; -1 only clears. The explorer style
// needs just the hot item, while the other style also takes highlight and focus off all rows
// first, so that two rows are not marked at once.
void CCellListCtrl::MarkDropRow(int row)
{
    if (m_bExplorer) {
        SendMessage(LVM_SETHOTITEM, row);
        return;
    }
    SetItemState(-1, 0, LVIS_DROPHILITED | LVIS_FOCUSED);
    SendMessage(LVM_SETHOTITEM, static_cast<WPARAM>(-1));
    const DWORD both = LVS_EX_TRACKSELECT | LVS_EX_TWOCLICKACTIVATE;
    if (row == -1) {
        SetExtendedStyle(GetExtendedStyle() & ~both);
        return;
    }
    if (!(GetExtendedStyle() & both))
        SetExtendedStyle(GetExtendedStyle() | both);
    SetItemState(row, LVIS_DROPHILITED | LVIS_FOCUSED, LVIS_DROPHILITED | LVIS_FOCUSED);
    SendMessage(LVM_SETHOTITEM, row);
}
