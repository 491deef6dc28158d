// CellListCtrlOwnerData.cpp: CCellListCtrl over owner data (the list asks
// for each cell's text as it draws).
#include "controls/CellListCtrl.h"

#include "platform/ui/DC.h"

#include <algorithm>
#include <vector>

// ---- Owner-data lists ------------------------------------------------------------------------

void CCellListCtrl::OnVirtualRowCheckChanged(int /*row*/, bool /*checked*/)
{
    // The whole client area is repainted at once, whichever row changed; the list then asks
    // OnGetDispInfo for the check images again.
    Invalidate();
    UpdateWindow();
}

// Fills only the parts named in the item's mask. When GetVirtualCellText returns false, the text
// buffer is left as it came.
void CCellListCtrl::FillVirtualCell(LVITEMW& item)
{
    if (item.mask & LVIF_TEXT) {
        CString text;
        if (GetVirtualCellText(item.iItem, item.iSubItem, text) && item.pszText != nullptr && item.cchTextMax > 0) {
            // wcsncpy adds no terminator when the text fills the limit, so the last slot is set by
            // hand: with cchTextMax 260, at most 259 characters are copied and index 259 gets the
            // zero.
            wcsncpy(item.pszText, text.GetString(), static_cast<size_t>(item.cchTextMax - 1));
            item.pszText[item.cchTextMax - 1] = L'\0';
        }
    }
    if (item.mask & LVIF_IMAGE) {
        int image = -1;
        if (!GetVirtualCellImage(item.iItem, item.iSubItem, image))
            image = -1;
        item.iImage = image;
    }
}

BOOL CCellListCtrl::OnGetDispInfo(NMHDR* pNMHDR, LRESULT* /*pResult*/)
{
    auto* info = reinterpret_cast<NMLVDISPINFOW*>(pNMHDR);
    LVITEMW& item = info->item;
    // The range check comes first, so the virtual cell functions below are not called with a row
    // or column outside the list.
    if (item.iItem < 0 || item.iItem >= GetItemCount() || item.iSubItem < 0
        || item.iSubItem >= GetHeaderColumnCount())
        return FALSE;
    // Check boxes are state images of column 0: index 1 is unchecked, 2 is checked. Adding
    // LVIF_STATE to the mask marks the state as filled in.
    if ((item.mask & LVIF_IMAGE) && item.iSubItem == 0 && (GetExtendedStyle() & LVS_EX_CHECKBOXES)) {
        item.mask |= LVIF_STATE;
        item.stateMask = LVIS_STATEIMAGEMASK;
        item.state = INDEXTOSTATEIMAGEMASK(IsVirtualRowChecked(item.iItem) ? 2 : 1);
    }
    FillVirtualCell(item);
    return FALSE;
}

BOOL CCellListCtrl::OnFindItem(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* find = reinterpret_cast<NMLVFINDITEMW*>(pNMHDR);
    if (!(find->lvfi.flags & LVFI_STRING) || find->lvfi.psz == nullptr)
        return FALSE;
    *pResult = FindRowByPrefix(0, find->iStart - 1, CString(find->lvfi.psz));
    return TRUE;
}

void CCellListCtrl::OnPaint()
{
    const int rows = GetItemCount();
    // Rows have arrived since the empty background was drawn. Invalidating before Default() widens
    // the update region, so the list repaints its whole client area.
    if (m_bEmptyPainted && !m_strEmptyText.IsEmpty() && rows > 0) {
        m_bEmptyPainted = false;
        Invalidate(TRUE);
    }
    if (rows > 0 || m_strEmptyText.IsEmpty()) {
        Default();
        return;
    }
    // An empty list: only the background (no grid lines through nothing).
    m_bEmptyPainted = true;
    // Created only on this path: Default() needs the update region intact, and a CPaintDC built
    // earlier would already have validated it.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    COLORREF back = static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR));
    if (back == CLR_NONE)
        back = ::GetSysColor(COLOR_WINDOW);
    const int saved = ::SaveDC(dc.GetSafeHdc());
    dc.FillSolidRect(&client, back);
    ::SetTextColor(dc.GetSafeHdc(), ::GetSysColor(COLOR_WINDOWTEXT));
    ::SetBkColor(dc.GetSafeHdc(), back);
    ::SelectObject(dc.GetSafeHdc(), GetDrawFont());
    ::RestoreDC(dc.GetSafeHdc(), saved);
}

BOOL CCellListCtrl::SortByColumn(int nCol, BOOL bAscending)
{
    // Nothing is reordered here, yet TRUE is returned, so OnColumnClick still shows the sort
    // marker.
    if ((GetStyle() & LVS_OWNERDATA) || GetItemCount() == 0)
        return TRUE;
    CCellColumnTrait* trait = ColumnTraitAt(nCol);
    if (trait == nullptr)
        return FALSE;
    HCURSOR old = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    // Every row's record for the column, read once; the order is worked out
    // here (stable: equal rows keep their order) and handed to the list.
    const int count = GetItemCount();
    // Each item points into its row's buffer, so these vectors must keep their size until the sort
    // ends. A buffer holds 255 characters and a terminator; longer text is compared cut off.
    std::vector<std::vector<wchar_t>> texts(count, std::vector<wchar_t>(256, L'\0'));
    std::vector<LVITEMW> items(count);
    for (int row = 0; row < count; ++row) {
        LVITEMW& item = items[row];
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = row;
        item.iSubItem = nCol;
        item.pszText = texts[row].data();
        item.cchTextMax = 256;
        SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    std::vector<int> order(count);
    for (int row = 0; row < count; ++row)
        order[row] = row;
    const bool ascending = bAscending != FALSE;
    // order[i] becomes the old index of the row that belongs at i: texts b, a, c compared
    // ascending give 1, 0, 2. The direction goes into CompareRows instead of reversing the result,
    // so rows comparing as 0 keep their order both ways.
    std::stable_sort(order.begin(), order.end(),
        [&](int a, int b) { return trait->CompareRows(items[a], items[b], ascending) < 0; });
    const bool sorted = ReorderRows(order);
    ::SetCursor(old);
    return sorted;
}

BOOL CCellListCtrl::OnColumnClick(NMHDR* pNMHDR, LRESULT* /*pResult*/)
{
    auto* info = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    SetFocus();
    const int col = info->iSubItem;
    CCellColumnTrait* trait = ColumnTraitAt(col);
    if (trait == nullptr || !trait->GetColumnState().sortable)
        return FALSE;
    // A repeated click flips the direction; another column starts ascending.
    if (col == m_nSortColumn) {
        m_bAscending = !m_bAscending;
    } else {
        m_nSortColumn = col;
        m_bAscending = true;
    }
    if (SortByColumn(col, m_bAscending))
        ShowSortMarker(col, m_bAscending);
    return FALSE;
}
