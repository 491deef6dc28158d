// CellListCtrlGroups.cpp: CCellListCtrlGroups (see CellListCtrlGroups.h).
#include "controls/CellListCtrlGroups.h"

#include <algorithm>
#include <map>

#include "platform/ui/DC.h"

IMPLEMENT_DYNAMIC(CCellListCtrlGroups, CCellListCtrl)

BEGIN_MESSAGE_MAP(CCellListCtrlGroups, CCellListCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_CONTEXTMENU()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_SIZE()
    ON_MESSAGE(LVM_INSERTITEMW, OnInsertItem)
    ON_MESSAGE(LVM_DELETEITEM, OnDeleteItem)
    ON_MESSAGE(LVM_DELETEALLITEMS, OnDeleteAllItems)
    ON_MESSAGE(LVM_ENSUREVISIBLE, OnEnsureVisible)
    ON_MESSAGE(LVM_REMOVEALLGROUPS, OnRemoveAllGroups)
    ON_MESSAGE(LVM_SETITEMTEXTW, OnItemChangedByMessage)
    ON_MESSAGE(LVM_SETITEMW, OnItemChangedByMessage)
    ON_NOTIFY_REFLECT_EX(LVN_ITEMCHANGED, OnItemChanged)
    ON_NOTIFY_REFLECT_EX(LVN_GETDISPINFOW, OnGetDispInfo)
    ON_NOTIFY_REFLECT_EX(LVN_LINKCLICK, OnLinkClick)
    ON_NOTIFY_REFLECT_EX(LVN_GETEMPTYMARKUP, OnGetEmptyMarkup)
END_MESSAGE_MAP()

namespace {

// Menu texts of the grouped view.
const wchar_t kGroupBy[] = L"Group by: ";
const wchar_t kDisableGrouping[] = L"Disable grouping";
const wchar_t kExpandAll[] = L"Expand all groups";
const wchar_t kCollapseAll[] = L"Collapse all groups";
const wchar_t kCheckGroup[] = L"Check group: ";
const wchar_t kUncheckGroup[] = L"Uncheck group: ";

// Group header colours, in the manner of the system's own grouped lists.
constexpr COLORREF kHeaderText = RGB(0, 51, 153);
constexpr COLORREF kHeaderRule = RGB(193, 205, 232);

bool KeyIsDown(int key)
{
    // The high bit of the key state says that the key is down; the low bit is only the toggle and
    // is masked out.
    return (::GetKeyState(key) & 0x8000) != 0;
}

} // namespace

CCellListCtrlGroups::CCellListCtrlGroups() = default;

// ---- Groups -------------------------------------------------------------------------------------

int CCellListCtrlGroups::AddGroup(int index, int id, const CString& header, UINT state, UINT /*align*/)
{
    // An index outside the list is pulled in: a negative one puts the group first, one past the
    // end appends it. The index returned is therefore the one used, and may differ from the one
    // asked for.
    index = std::clamp(index, 0, m_model.GroupCount());
    if (!m_model.AddGroup(index, id, header.GetString(), (state & LVGS_COLLAPSED) != 0))
        return -1;
    Invalidate(FALSE);
    return index;
}

CString CCellListCtrlGroups::GroupHeaderOf(int id) const
{
    return CString(m_model.HeaderOf(id).c_str());
}

int CCellListCtrlGroups::GroupOfRow(int row) const
{
    return m_model.GroupOfRow(row);
}

bool CCellListCtrlGroups::PutRowInGroup(int row, int id)
{
    // The list is redrawn only if the model took the change. Here the group is a matter of the
    // model alone; the native row is not touched.
    if (!m_model.PutRowInGroup(row, id))
        return false;
    Invalidate(FALSE);
    return true;
}

// Answers only for header lines. A point on a row, above the lines or below the last one gives -1,
// so callers can use this to tell a header click from a row click.
int CCellListCtrlGroups::GroupAtPoint(CPoint point) const
{
    if (!IsGroupViewOn())
        return -1;
    const int line = LineAtPoint(point);
    const std::vector<GridGroupModel::Line> lines = m_model.DisplayLines();
    if (line < 0 || line >= static_cast<int>(lines.size()) || !lines[line].isHeader)
        return -1;
    return lines[line].groupId;
}

int CCellListCtrlGroups::PlaceRowInGroup(int row)
{
    if (!IsGroupViewOn() || row < 0 || row >= GetItemCount())
        return -1;
    std::vector<int> ids;
    if (m_model.GroupColumn() == -1 || !CollectGroupIds(ids)) {
        // No column to group by, or no group left to join (the last one was
        // removed with its rows).
        if (GetItemCount() <= 1)
            m_model.SetViewOn(false);
        return -1;
    }
    // The row joins by its text in the column the groups were built from, so that text must be set
    // before this is called.
    const int id = m_model.PlaceRow(row, GetItemText(row, m_model.GroupColumn()).GetString());
    Invalidate(FALSE);
    return id;
}

bool CCellListCtrlGroups::CollectGroupIds(std::vector<int>& ids) const
{
    // Emptied first, so a false answer leaves no ids of an earlier call behind.
    ids.clear();
    if (!IsGroupViewOn() || m_model.GroupCount() <= 0)
        return false;
    for (const GridGroupModel::Group& group : m_model.Groups())
        ids.push_back(group.id);
    return true;
}

// Groups the rows by their texts in col. Redrawing is off while the texts are gathered and the
// model is rebuilt; the scroll bar is set afterwards, from the finished lines. If the model makes
// no groups, the bar goes back to the list view.
bool CCellListCtrlGroups::BuildGroupsFromColumn(int col)
{
    HCURSOR old = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    ShowSortMarker(-1, false);
    SetRedraw(FALSE);
    // Filled in row order, so that the position of a text in the vector is the number of its row.
    std::vector<std::wstring> texts;
    for (int row = 0; row < GetItemCount(); ++row)
        texts.push_back(GetItemText(row, col).GetString());
    const bool grouped = m_model.BuildFromColumn(col, texts);
    m_nFirstLine = 0;
    SetRedraw(TRUE);
    if (grouped)
        UpdateGroupScrollBar();
    else
        RestoreListScrollBar();
    // The grouped view paints its own background, so erasing is asked for only when the ordinary
    // list is to appear.
    Invalidate(!grouped);
    ::SetCursor(old);
    return grouped;
}

// The rows are collected before anything is deleted, and an unknown id returns false with the list
// untouched.
bool CCellListCtrlGroups::RemoveGroupAndRows(int id)
{
    std::vector<int> rows;
    for (int row = 0; row < m_model.RowCount(); ++row)
        if (m_model.GroupOfRow(row) == id)
            rows.push_back(row);
    bool known = false;
    for (const GridGroupModel::Group& group : m_model.Groups())
        known |= group.id == id;
    if (!known)
        return false;
    SetRedraw(FALSE);
    // From the last row up, because a deletion shifts the rows behind it. For rows 2 and 5,
    // deleting 2 first would turn 5 into 4, and the next call would hit the wrong row.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        DeleteItem(*it);  // the model follows through LVM_DELETEITEM
    // The group goes last: until its rows are deleted, the model still needs to know them as its
    // members.
    m_model.RemoveGroup(id);
    SetRedraw(TRUE);
    Invalidate(FALSE);
    return true;
}

void CCellListCtrlGroups::CheckGroupRows(int id, bool check)
{
    if (!(GetExtendedStyle() & LVS_EX_CHECKBOXES))
        return;
    // Goes by the model and not by the display, so rows hidden in a collapsed group are checked
    // too.
    for (int row = 0; row < GetItemCount(); ++row)
        if (m_model.GroupOfRow(row) == id)
            SetCheck(row, check);
    Invalidate(FALSE);
}

bool CCellListCtrlGroups::GroupHasState(int id, UINT state) const
{
    bool known = false;
    for (const GridGroupModel::Group& group : m_model.Groups())
        known |= group.id == id;
    if (!known)
        return false;
    // The model keeps only the collapsed state.
    const UINT has = m_model.IsCollapsed(id) ? LVGS_COLLAPSED : LVGS_NORMAL;
    // All the bits asked for must be present: LVGS_COLLAPSED together with another bit fails even
    // on a collapsed group. LVGS_NORMAL is 0 and so gives false.
    return state != 0 && (has & state) == state;
}

// Only the LVGS_COLLAPSED bit of state is looked at: with it the group collapses, without it the
// group expands. Either way the number of lines changes, so the scroll bar is set anew before the
// redraw.
bool CCellListCtrlGroups::ChangeGroupState(int id, UINT state)
{
    if (!GroupStatesSupported() || !m_model.SetCollapsed(id, (state & LVGS_COLLAPSED) != 0))
        return false;
    UpdateGroupScrollBar();
    Invalidate(FALSE);
    return true;
}

bool CCellListCtrlGroups::CollapseEveryGroup()
{
    if (!GroupStatesSupported())
        return false;
    for (const GridGroupModel::Group& group : m_model.Groups())
        if (!group.collapsed)
            ChangeGroupState(group.id, LVGS_COLLAPSED);
    m_nFirstLine = 0;
    Invalidate(FALSE);
    return true;
}

bool CCellListCtrlGroups::ExpandEveryGroup()
{
    if (!GroupStatesSupported())
        return false;
    for (const GridGroupModel::Group& group : m_model.Groups())
        if (group.collapsed)
            ChangeGroupState(group.id, LVGS_NORMAL);
    return true;
}

// The model is switched off before the scroll bar is restored: the restoring sends WM_SIZE, and
// OnSize would set the grouped scroll bar again if the view were still on.
void CCellListCtrlGroups::RemoveAllGroups()
{
    m_model.Disable();
    m_nFirstLine = 0;
    RestoreListScrollBar();
    Invalidate(TRUE);
}

LRESULT CCellListCtrlGroups::OnRemoveAllGroups(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    // The model lets go of its groups before the native control handles the message, whose result
    // is passed on.
    m_model.RemoveAllGroups();
    Invalidate(FALSE);
    return Default();
}

// ---- Menus ----------------------------------------------------------------------------------------

void CCellListCtrlGroups::ShowGroupMenu(CWnd* /*window*/, int x, int y, int id)
{
    // The menu depends on the list: the check commands need check boxes, the others need group
    // states. The numbers hold for this menu only; 3 checks a group here but disables grouping in
    // ShowGridMenu.
    HMENU menu = ::CreatePopupMenu();
    const CString header = GroupHeaderOf(id);
    if (GetExtendedStyle() & LVS_EX_CHECKBOXES) {
        ::AppendMenuW(menu, MF_STRING, 3, (CString(kCheckGroup) + header).GetString());
        ::AppendMenuW(menu, MF_STRING, 4, (CString(kUncheckGroup) + header).GetString());
    }
    if (GroupStatesSupported()) {
        // The separator comes only after check commands, so the menu does not open with one.
        if (::GetMenuItemCount(menu) > 0)
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(menu, MF_STRING, 5, kExpandAll);
        ::AppendMenuW(menu, MF_STRING, 6, kCollapseAll);
        ::AppendMenuW(menu, MF_STRING, 7, kDisableGrouping);
    }
    // An empty menu is not shown; 0 then runs no command below.
    const UINT command = ::GetMenuItemCount(menu) > 0 ? TrackMenu(menu, x, y) : 0;
    ::DestroyMenu(menu);
    switch (command) {
    case 3:
        CheckGroupRows(id, true);
        break;
    case 4:
        CheckGroupRows(id, false);
        break;
    case 5:
        ExpandEveryGroup();
        break;
    case 6:
        CollapseEveryGroup();
        break;
    case 7:
        RemoveAllGroups();
        break;
    default:
        break;
    }
}

void CCellListCtrlGroups::ShowGridMenu(CWnd* /*window*/, int x, int y)
{
    // All three commands depend on group states, so without them there is no menu at all.
    if (!GroupStatesSupported())
        return;
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING, 1, kExpandAll);
    ::AppendMenuW(menu, MF_STRING, 2, kCollapseAll);
    ::AppendMenuW(menu, MF_STRING, 3, kDisableGrouping);
    // The choice is kept as a number, so the menu can be destroyed before the command runs.
    const UINT command = TrackMenu(menu, x, y);
    ::DestroyMenu(menu);
    if (command == 1)
        ExpandEveryGroup();
    else if (command == 2)
        CollapseEveryGroup();
    else if (command == 3)
        RemoveAllGroups();
}

void CCellListCtrlGroups::ShowHeaderMenu(CWnd* /*window*/, int x, int y, int col)
{
    CString groupBy;
    // Outside the columns col is -1; the text stays empty and the grouping entry has a false
    // condition.
    if (col != -1) {
        CellTextOf(-1, col, groupBy);
        groupBy = CString(kGroupBy) + groupBy;
    }
    TrackHeaderMenu(x, y, col,
        {{col != -1, groupBy, [this, col] { BuildGroupsFromColumn(col); }},
         {IsGroupViewOn(), kDisableGrouping, [this] {
              // Ungrouped, the list shows the row that stood at the top.
              const std::vector<GridGroupModel::Line> lines = m_model.DisplayLines();
              int topRow = -1;
              for (size_t i = static_cast<size_t>(std::max(0, m_nFirstLine)); i < lines.size() && topRow == -1; ++i)
                  if (!lines[i].isHeader)
                      topRow = lines[i].row;
              RemoveAllGroups();
              EnsureVisible(0, FALSE);
              if (topRow > 0)
                  Scroll(CSize(0, topRow * LineHeight()));
          }}});
}

void CCellListCtrlGroups::OnContextMenu(CWnd* pWnd, CPoint point)
{
    // A point of -1, -1 means that the menu was called by the keyboard; there is no header under
    // it, and the base class handles it.
    if (IsGroupViewOn() && !(point.x == -1 && point.y == -1)) {
        RECT headerRect;
        ::GetWindowRect(GetHeaderHandle(), &headerRect);
        if (!::PtInRect(&headerRect, point)) {
            // The hit test needs client coordinates, while the menu is placed by the screen
            // coordinates in point, so only a copy is converted.
            CPoint client = point;
            ScreenToClient(&client);
            const int id = GroupAtPoint(client);
            if (id != -1) {
                SetFocus();
                ShowGroupMenu(pWnd, point.x, point.y, id);
                return;
            }
        }
    }
    CCellListCtrl::OnContextMenu(pWnd, point);
}

// ---- Sorting and moving ---------------------------------------------------------------------------

BOOL CCellListCtrlGroups::SortByColumn(int nCol, BOOL bAscending)
{
    const int groupColumn = m_model.GroupColumn();
    // Sorts the groups themselves if they have no column, if nCol is their column or if
    // m_nGroupSortMode is 0; otherwise the rows. Grouped by column 2, a sort by column 0 regroups
    // by column 0 in mode 0, and in another mode orders the rows inside the groups.
    if (IsGroupViewOn() && (groupColumn == -1 || nCol == groupColumn || m_nGroupSortMode == 0)) {
        if (nCol != groupColumn)
            BuildGroupsFromColumn(nCol);
        CCellColumnTrait* trait = ColumnTraitAt(nCol);
        // Without a trait nothing can compare the headers, and the regrouping above may have left
        // no groups.
        if (trait == nullptr || m_model.GroupCount() == 0)
            return FALSE;
        // Two groups compare as two rows whose texts are the headers.
        m_model.SortGroups(bAscending != FALSE, [&](const std::wstring& a, const std::wstring& b) {
            LVITEMW left{};
            LVITEMW right{};
            left.mask = right.mask = LVIF_TEXT;
            left.iSubItem = right.iSubItem = nCol;
            left.pszText = const_cast<LPWSTR>(a.c_str());
            right.pszText = const_cast<LPWSTR>(b.c_str());
            // An image of -1 marks both sides as having none, so only the header texts differ
            // between them.
            left.iImage = right.iImage = -1;
            // The trait is asked with true in both directions; the direction of the sort is given
            // to SortGroups alone.
            return trait->CompareRows(left, right, true);
        });
        Invalidate(FALSE);
        return TRUE;
    }
    // Rows are ordered inside their groups (the grouped view lists each
    // group's rows in row order).
    return CCellListCtrl::SortByColumn(nCol, bAscending);
}

// The model knows its rows by number, so it must take the same new order as the list, or rows
// would show up in the groups of others.
void CCellListCtrlGroups::OnRowsReordered(const std::vector<int>& newOrder)
{
    m_model.PermuteRows(newOrder);
    Invalidate(FALSE);
}

bool CCellListCtrlGroups::OnDroppedFromSelf(CPoint point)
{
    if (!IsGroupViewOn()) {
        // Ungrouped, the move decides the drop: rows that did not move (one
        // row dropped on itself) refuse it, so the drag's start row keeps
        // the focus.
        LVHITTESTINFO hit{};
        hit.pt = point;
        const int row = static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        if (!CCellListCtrl::MoveSelectionTo(row))
            return false;
        EnsureVisible(row, FALSE);
        SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
        return true;
    }
    // The rows of a virtual list are not moved between groups by a drop.
    if (GetStyle() & LVS_OWNERDATA)
        return false;
    int col = -1;
    const int row = HitCell(point, col);
    // A drop on a row means that row's group, a drop on a header the group of the header. A point
    // on neither gives no group and refuses the drop.
    const int group = row >= 0 ? GroupOfRow(row) : GroupAtPoint(point);
    if (group == -1 || group == GridGroupModel::kNoGroup)
        return false;
    // Only the group membership changes and no row number does, so row still names the same row in
    // the lines below.
    MoveSelectionTo(group);
    if (row >= 0) {
        EnsureVisible(row, FALSE);
        SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
    }
    return true;
}

// The argument has two meanings: a group id while the grouped view is on, and the drop row, as in
// the base class, while it is off.
bool CCellListCtrlGroups::MoveSelectionTo(int group)
{
    if (!IsGroupViewOn())
        return CCellListCtrl::MoveSelectionTo(group);
    if ((GetStyle() & LVS_OWNERDATA) || group == -1)
        return true;
    // Marked by row number first, so the model gets the whole selection at once.
    std::vector<bool> selected(GetItemCount(), false);
    for (int row = GetNextItem(-1, LVNI_SELECTED); row != -1; row = GetNextItem(row, LVNI_SELECTED))
        selected[row] = true;
    m_model.MoveRowsToGroup(selected, group);
    Invalidate(FALSE);
    return true;
}

// ---- Rows kept aligned with the model --------------------------------------------------------------

LRESULT CCellListCtrlGroups::OnInsertItem(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    // The control acts first, because only its answer tells where the row went; that can differ
    // from the index asked for. A failed insertion returns -1 and must leave the model as it is,
    // or rows and model would no longer match.
    const LRESULT index = Default();
    if (index >= 0) {
        m_model.InsertRow(static_cast<int>(index));
        if (IsGroupViewOn())
            Invalidate(FALSE);
    }
    return index;
}

LRESULT CCellListCtrlGroups::OnDeleteItem(WPARAM wParam, LPARAM /*lParam*/)
{
    // While the control deletes, the model still holds the old row, so a handler called meanwhile
    // finds it one row longer. The model follows only after success.
    const LRESULT result = Default();
    if (result) {
        m_model.DeleteRow(static_cast<int>(wParam));
        if (IsGroupViewOn())
            Invalidate(FALSE);
    }
    return result;
}

LRESULT CCellListCtrlGroups::OnDeleteAllItems(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    const LRESULT result = Default();
    if (result) {
        m_model.ClearRows();
        // With no rows left, an earlier scroll position would lie beyond the lines.
        m_nFirstLine = 0;
        Invalidate(FALSE);
    }
    return result;
}

// Only redraws: a new text in the grouping column does not move the row to another group here. The
// control itself would refresh the place where it would have drawn the row, not where the grouped
// view shows it.
LRESULT CCellListCtrlGroups::OnItemChangedByMessage(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    const LRESULT result = Default();
    if (IsGroupViewOn())
        Invalidate(FALSE);
    return result;
}

BOOL CCellListCtrlGroups::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    // While m_bRetagging is set, the change belongs to an operation of the list itself and is
    // handled apart, without the redraw below.
    if (m_bRetagging)
        return OnItemChangeWhileRetagging(pNMHDR, pResult);
    if (IsGroupViewOn())
        Invalidate(FALSE);
    return FALSE;  // the parent sees it too
}

BOOL CCellListCtrlGroups::OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* info = reinterpret_cast<NMLVDISPINFOW*>(pNMHDR);
    if ((info->item.mask & LVIF_GROUPID) && info->item.iItem >= 0 && info->item.iItem < GetItemCount()
        && info->item.iSubItem >= 0 && info->item.iSubItem < GetHeaderColumnCount()) {
        int id = I_GROUPIDNONE;
        // The id is set again on failure, so that a value the call may have written does not reach
        // the list.
        if (!GetVirtualRowGroup(info->item.iItem, info->item.iSubItem, id))
            id = I_GROUPIDNONE;
        info->item.iGroupId = id;
    }
    // The base class still runs, since the same notification can ask for text or image as well.
    return CCellListCtrl::OnGetDispInfo(pNMHDR, pResult);
}

BOOL CCellListCtrlGroups::OnLinkClick(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    *pResult = 0;
    return FALSE;
}

BOOL CCellListCtrlGroups::OnGetEmptyMarkup(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    *pResult = FALSE;  // no markup
    return FALSE;
}

BOOL CCellListCtrlGroups::DefaultListNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Until the sender is known to be the header, only hdr may be read: all notifications begin
    // with that part, the rest belongs to the header's own.
    auto* header = reinterpret_cast<NMHEADERW*>(lParam);
    if (header->hdr.hwndFrom == GetHeaderHandle()) {
        if ((header->hdr.code == HDN_ENDDRAG) && header->pitem != nullptr && (header->pitem->mask & HDI_ORDER)) {
            // The groups stay; they no longer stem from a column.
            const std::vector<GridGroupModel::Group> groups = m_model.Groups();
            // Groups and memberships are copied out before RemoveAllGroups clears them. Afterwards
            // the groups must come back before the rows, which need an existing group to join, and
            // the view's state comes last.
            std::vector<int> rows;
            for (int row = 0; row < m_model.RowCount(); ++row)
                rows.push_back(m_model.GroupOfRow(row));
            const bool on = m_model.IsEnabled();
            m_model.RemoveAllGroups();
            for (size_t i = 0; i < groups.size(); ++i)
                m_model.AddGroup(static_cast<int>(i), groups[i].id, groups[i].header, groups[i].collapsed);
            for (int row = 0; row < static_cast<int>(rows.size()); ++row)
                m_model.PutRowInGroup(row, rows[row]);
            m_model.SetViewOn(on);
        }
        // Column widths and order change where the grouped view draws cells.
        switch (header->hdr.code) {
        case HDN_ITEMCHANGEDA:
        case HDN_ITEMCHANGEDW:
        case HDN_TRACKA:
        case HDN_TRACKW:
        case HDN_ENDTRACKA:
        case HDN_ENDTRACKW:
        case HDN_ENDDRAG:
            if (IsGroupViewOn())
                Invalidate(FALSE);
            break;
        default:
            break;
        }
    }
    return CCellListCtrl::DefaultListNotify(wParam, lParam, pResult);
}

void CCellListCtrlGroups::OnDestroy()
{
    // The model is emptied and the view switched off before the base class tears down, so messages
    // that still arrive take the ungrouped paths.
    m_model.RemoveAllGroups();
    m_model.SetViewOn(false);
    CCellListCtrl::OnDestroy();
}

// ---- Grouped view geometry ---------------------------------------------------------------------------

int CCellListCtrlGroups::LineHeight() const
{
    // Row 0 stands for all rows, so grouped lines are as high as the list's own. With no rows the
    // font decides: a text height of 16 gives 18.
    CRect bounds;
    if (GetItemCount() > 0 && const_cast<CCellListCtrlGroups*>(this)->GetItemRect(0, &bounds, LVIR_BOUNDS)
        && bounds.Height() > 0)
        return bounds.Height();
    TEXTMETRICW metrics{};
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    // At least 1, because callers divide by this height.
    return std::max<int>(1, metrics.tmHeight + 2);
}

int CCellListCtrlGroups::LinesTop() const
{
    HWND header = GetHeaderHandle();
    // A list without a visible header starts its lines at the top of the client area.
    if (header == nullptr || !(::GetWindowLongPtrW(header, GWL_STYLE) & WS_VISIBLE))
        return 0;
    RECT rect;
    ::GetWindowRect(header, &rect);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    // After the mapping the rectangle is in client coordinates, so its bottom is the first free
    // pixel under the header.
    return std::max<int>(0, rect.bottom);
}

int CCellListCtrlGroups::LineOfRow(int row) const
{
    // Searched line by line, since the order on screen follows the groups and not the row numbers.
    // A row in a collapsed group has no line and gives -1.
    const std::vector<GridGroupModel::Line> lines = m_model.DisplayLines();
    for (size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].isHeader && lines[i].row == row)
            return static_cast<int>(i);
    return -1;
}

int CCellListCtrlGroups::LineAtPoint(CPoint point) const
{
    const int top = LinesTop();
    if (point.y < top)
        return -1;
    const int line = (point.y - top) / LineHeight() + m_nFirstLine;
    // The empty space under the last line is no line, so callers may index the display lines with
    // a result that is not negative.
    return line < static_cast<int>(m_model.DisplayLines().size()) ? line : -1;
}

// The spans come in display order, left to right, and leave out hidden columns and those without
// width. DrawGroupedRow relies on the order when it takes the last span's right edge as the end of
// the row.
std::vector<CCellListCtrlGroups::ColumnSpan> CCellListCtrlGroups::ColumnSpans() const
{
    std::vector<ColumnSpan> spans;
    HWND header = GetHeaderHandle();
    // The header's item rectangles are relative to the header window. Adding its offset in the
    // list gives client coordinates, also when the header is shifted by sideways scrolling.
    POINT origin{0, 0};
    ::MapWindowPoints(header, m_hWnd, &origin, 1);
    for (int col : GetColumnOrder()) {
        if (!IsColumnShown(col))
            continue;
        RECT item{};
        ::SendMessageW(header, HDM_GETITEMRECT, col, reinterpret_cast<LPARAM>(&item));
        if (item.right > item.left)
            spans.push_back(ColumnSpan{col, item.left + origin.x, item.right + origin.x});
    }
    return spans;
}

int CCellListCtrlGroups::HitCell(CPoint point, int& col) const
{
    if (!IsGroupViewOn())
        return CCellListCtrl::HitCell(point, col);
    // Set before any return, so a miss leaves -1 and not the caller's old value.
    col = -1;
    const int line = LineAtPoint(point);
    const std::vector<GridGroupModel::Line> lines = m_model.DisplayLines();
    if (line < 0 || lines[line].isHeader)
        return -1;
    for (const ColumnSpan& span : ColumnSpans())
        if (point.x >= span.left && point.x < span.right)
            col = span.col;
    // A point to the right of the last column is a miss for the row too.
    if (col == -1)
        return -1;
    return lines[line].row;
}

void CCellListCtrlGroups::PlaceRowRect(int row, CRect& rect) const
{
    if (!IsGroupViewOn())
        return;
    // rect arrives where the control itself would place the cell. Only its height on screen is
    // corrected: if the control has the row at 56 and the grouped view draws it at 110, rect moves
    // down by 54.
    const int line = LineOfRow(row);
    const int height = LineHeight();
    // A row of a collapsed group is nowhere on screen.
    const int top = line < 0 ? -2 * height : LinesTop() + (line - m_nFirstLine) * height;
    CRect bounds;
    const_cast<CCellListCtrlGroups*>(this)->GetItemRect(row, &bounds, LVIR_BOUNDS);
    rect.OffsetRect(0, top - bounds.top);
}

void CCellListCtrlGroups::ClampFirstLine()
{
    CRect client;
    GetClientRect(&client);
    const int total = static_cast<int>(m_model.DisplayLines().size());
    const int page = std::max(1, (client.Height() - LinesTop()) / LineHeight());
    // The last page stays full: 30 lines with a page of 10 allow at most 20 as the first line. If
    // all lines fit, only 0 is left.
    m_nFirstLine = std::clamp(m_nFirstLine, 0, std::max(0, total - page));
}

void CCellListCtrlGroups::UpdateGroupScrollBar()
{
    // Set when the grouped view changes, never while painting: showing or
    // hiding the bar resizes the list, which would paint again.
    if (!IsGroupViewOn() || m_bSettingScrollBar)
        return;
    // Setting the bar can resize the list, and OnSize calls this method again; the flag makes that
    // inner call return at once.
    m_bSettingScrollBar = true;
    ClampFirstLine();
    CRect client;
    GetClientRect(&client);
    const int total = static_cast<int>(m_model.DisplayLines().size());
    const int page = std::max(1, (client.Height() - LinesTop()) / LineHeight());
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    // The range includes its end, so 30 lines run from 0 to 29. With a page of 10 the thumb then
    // stops at 20, the same limit that ClampFirstLine sets.
    info.nMax = std::max(0, total - 1);
    info.nPage = static_cast<UINT>(page);
    info.nPos = m_nFirstLine;
    ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
    m_bSettingScrollBar = false;
}

void CCellListCtrlGroups::RestoreListScrollBar()
{
    // The list view sets its own scroll bar again when it is told its size.
    CRect client;
    // The grouped view must be off by now, because OnSize receives this message too and would
    // otherwise set the grouped bar.
    GetClientRect(&client);
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
}

void CCellListCtrlGroups::ScrollToLine(int line)
{
    // Only the lower end is limited here; UpdateGroupScrollBar clamps the upper one. Callers may
    // therefore pass a line that is too large, as SB_BOTTOM does with the number of lines.
    m_nFirstLine = std::max(0, line);
    UpdateGroupScrollBar();
    Invalidate(FALSE);
}

void CCellListCtrlGroups::EnsureLineVisible(int line)
{
    if (line < 0)
        return;
    CRect client;
    GetClientRect(&client);
    // The division drops a line that is cut off at the bottom, so such a line counts as not
    // visible.
    const int page = std::max(1, (client.Height() - LinesTop()) / LineHeight());
    if (line < m_nFirstLine)
        ScrollToLine(line);
    else if (line >= m_nFirstLine + page)
        ScrollToLine(line - page + 1);
}

// Replaces the control's own scrolling, which goes by row positions that the grouped view does not
// use. The flag in lParam for partly visible rows has no effect here.
LRESULT CCellListCtrlGroups::OnEnsureVisible(WPARAM wParam, LPARAM lParam)
{
    if (!IsGroupViewOn())
        return Default();
    int line = LineOfRow(static_cast<int>(wParam));
    if (line < 0) {
        // In a collapsed group: its header is what can be shown.
        const int id = GroupOfRow(static_cast<int>(wParam));
        const std::vector<GridGroupModel::Line> lines = m_model.DisplayLines();
        for (size_t i = 0; i < lines.size() && line < 0; ++i)
            if (lines[i].isHeader && lines[i].groupId == id)
                line = static_cast<int>(i);
    }
    (void)lParam;
    EnsureLineVisible(line);
    return TRUE;
}

void CCellListCtrlGroups::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (!IsGroupViewOn()) {
        CCellListCtrl::OnVScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    SetFocus();
    CRect client;
    GetClientRect(&client);
    const int page = std::max(1, (client.Height() - LinesTop()) / LineHeight());
    int line = m_nFirstLine;
    switch (nSBCode) {
    case SB_LINEUP:
        --line;
        break;
    case SB_LINEDOWN:
        ++line;
        break;
    case SB_PAGEUP:
        line -= page;
        break;
    case SB_PAGEDOWN:
        line += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The thumb position is fetched with GetScrollInfo because the scroll message itself
        // carries just 16 bits of it.
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_TRACKPOS;
        ::GetScrollInfo(m_hWnd, SB_VERT, &info);
        line = info.nTrackPos;
        break;
    }
    case SB_TOP:
        line = 0;
        break;
    case SB_BOTTOM:
        line = static_cast<int>(m_model.DisplayLines().size());
        break;
    // Other codes, such as the end of scrolling, leave the position alone.
    default:
        return;
    }
    ScrollToLine(line);
}

BOOL CCellListCtrlGroups::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    if (!IsGroupViewOn())
        return static_cast<BOOL>(Default());
    (void)nFlags;
    (void)pt;
    // One notch, 120, moves three lines: a positive delta scrolls up, and -240 goes six lines
    // down. ScrollToLine takes care of both ends.
    ScrollToLine(m_nFirstLine - zDelta / WHEEL_DELTA * 3);
    return TRUE;
}

void CCellListCtrlGroups::OnSize(UINT nType, int cx, int cy)
{
    CCellListCtrl::OnSize(nType, cx, cy);
    if (IsGroupViewOn()) {
        // A new height changes the page, and with it the largest first line, even though the lines
        // stay the same.
        UpdateGroupScrollBar();
        Invalidate(FALSE);
    }
}

// ---- Mouse and keys in the grouped view --------------------------------------------------------------

void CCellListCtrlGroups::SelectRowAlone(int row)
{
    SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The mark is the fixed end from which a later click with Shift selects its range.
    SendMessage(LVM_SETSELECTIONMARK, 0, row);
}

// Gives the row numbers as they stand on screen from top to bottom. Rows in collapsed groups are
// missing, so ranges and arrow keys pass over them.
void CCellListCtrlGroups::RowsInDisplayOrder(std::vector<int>& rows) const
{
    rows.clear();
    for (const GridGroupModel::Line& line : m_model.DisplayLines())
        if (!line.isHeader)
            rows.push_back(line.row);
}

void CCellListCtrlGroups::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!IsGroupViewOn()) {
        CCellListCtrl::OnLButtonDown(nFlags, point);
        return;
    }
    if (::GetFocus() != m_hWnd)
        SetFocus();
    // Headers come first: a click on one toggles the group and leaves selection and focus cell as
    // they were.
    const int id = GroupAtPoint(point);
    if (id != -1) {
        ChangeGroupState(id, m_model.IsCollapsed(id) ? LVGS_NORMAL : LVGS_COLLAPSED);
        return;
    }
    int col = -1;
    const int row = HitCell(point, col);
    if (row < 0)
        return;
    // Decided before the click moves the focus cell: only a click on the
    // focus cell opens its editor.
    const int r = ClickStartsEdit(row, col, point, false);
    // An answer of 2 opens the editor without touching selection or focus cell. With 0 no editor
    // opens, and with another value the row is selected alone before the editor opens.
    if (r != 2) {
        const bool ctrl = KeyIsDown(VK_CONTROL);
        const bool shift = KeyIsDown(VK_SHIFT) && !(GetStyle() & LVS_SINGLESEL);
        if (shift) {
            // The range follows the screen and not the row numbers. With rows shown as 4, 7, 1, 3,
            // the mark on 7 and a click on 3, it selects 7, 1 and 3.
            std::vector<int> rows;
            RowsInDisplayOrder(rows);
            const int mark = static_cast<int>(SendMessage(LVM_GETSELECTIONMARK));
            auto from = std::find(rows.begin(), rows.end(), mark);
            auto to = std::find(rows.begin(), rows.end(), row);
            // If the mark is not on screen, for example in a collapsed group, the range shrinks to
            // the clicked row.
            if (from == rows.end())
                from = to;
            if (from > to)
                std::swap(from, to);
            SetItemState(-1, 0, LVIS_SELECTED);
            for (auto it = from; it != rows.end() && it <= to; ++it)
                SetItemState(*it, LVIS_SELECTED, LVIS_SELECTED);
            // The mark is left where it was, so another click with Shift measures from the same
            // end.
            SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
        } else if (ctrl && !(GetStyle() & LVS_SINGLESEL)) {
            const bool selected = (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
            // Ctrl turns the selection of this row over and keeps the others; the row takes the
            // focus either way and becomes the new mark.
            SetItemState(row, (selected ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            SendMessage(LVM_SETSELECTIONMARK, 0, row);
        } else if (!(GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) || r != 0) {
            SelectRowAlone(row);
        } else {
            // A selected row keeps the selection until it is clear whether
            // the selected rows are being dragged.
            SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
        }
        SetFocusColumn(col, true);
        Invalidate(FALSE);
        // A drag of the selected rows to another group.
        CPoint screen = point;
        ClientToScreen(&screen);
        // DragDetect needs screen coordinates and waits until the mouse has moved far enough or
        // the button is released. The key test skips that wait if the button is already up. A
        // click that opens an editor starts no drag.
        if (r == 0 && KeyIsDown(VK_LBUTTON) && ::DragDetect(m_hWnd, screen)) {
            // The control does not see this click, so the notification that starts a drag is sent
            // by hand. Returning afterwards keeps the whole selection as it was dragged.
            NMLISTVIEW drag{};
            drag.hdr.hwndFrom = m_hWnd;
            drag.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
            drag.hdr.code = LVN_BEGINDRAG;
            drag.iItem = row;
            drag.ptAction = point;
            if (CWnd* parent = GetParent())
                parent->SendMessage(WM_NOTIFY, drag.hdr.idFrom, reinterpret_cast<LPARAM>(&drag));
            return;
        }
        // No drag came of it, so a plain click on one of several selected rows now leaves that row
        // alone selected.
        if (!ctrl && !shift)
            SelectRowAlone(row);
    }
    if (r != 0)
        StartCellEdit(row, col, point);
}

void CCellListCtrlGroups::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (IsGroupViewOn() && GroupAtPoint(point) != -1)
        return;  // the first click already toggled the group
    CCellListCtrl::OnLButtonDblClk(nFlags, point);
}

void CCellListCtrlGroups::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!IsGroupViewOn()) {
        CCellListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    std::vector<int> rows;
    RowsInDisplayOrder(rows);
    CRect client;
    GetClientRect(&client);
    // One line less than fits, so a page step keeps a line of the old page in view; at least 1, so
    // that the key still moves in a very low list.
    const int page = std::max(1, (client.Height() - LinesTop()) / LineHeight() - 1);
    const int focused = GetNextItem(-1, LVNI_FOCUSED);
    const auto at = std::find(rows.begin(), rows.end(), focused);
    // The position in rows, not a row number. It is -1 if no row has the focus or the focused one
    // is hidden in a collapsed group.
    int index = at == rows.end() ? -1 : static_cast<int>(at - rows.begin());
    switch (nChar) {
    case VK_UP:
        index = index < 0 ? 0 : index - 1;
        break;
    case VK_DOWN:
        // Shown as 4, 7, 1 with the focus on 7, the index goes from 1 to 2 and row 1 is selected.
        // From -1 it goes to the first row.
        index = index + 1;
        break;
    case VK_PRIOR:
        index = std::max(0, index - page);
        break;
    case VK_NEXT:
        index = index + page;
        break;
    case VK_HOME:
        index = 0;
        break;
    case VK_END:
        index = static_cast<int>(rows.size()) - 1;
        break;
    default:
        // Other keys go to the base class, which may move the focus cell or change the selection,
        // so the grouped view is redrawn afterwards.
        CCellListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
        Invalidate(FALSE);
        return;
    }
    // With all groups collapsed there is nothing to move to, and the clamp below needs an upper
    // limit of at least 0.
    if (rows.empty())
        return;
    // The steps above may run past either end; they are brought back here in one place.
    index = std::clamp(index, 0, static_cast<int>(rows.size()) - 1);
    SelectRowAlone(rows[index]);
    EnsureLineVisible(LineOfRow(rows[index]));
    Invalidate(FALSE);
}

// ---- Drawing -------------------------------------------------------------------------------------------

BOOL CCellListCtrlGroups::OnEraseBkgnd(CDC* pDC)
{
    if (IsGroupViewOn())
        return TRUE;  // the grouped view paints every pixel
    return CCellListCtrl::OnEraseBkgnd(pDC);
}

void CCellListCtrlGroups::OnPaint()
{
    if (!IsGroupViewOn()) {
        // In the explorer style the control draws itself; otherwise the base class does.
        if (IsExplorerStyle())
            Default();
        else
            CCellListCtrl::OnPaint();
        return;
    }
    // The list view invalidates where it would have drawn a row; the grouped
    // view shows rows elsewhere, so the whole client area is drawn each time.
    {
        // Beginning and ending the paint marks the window as drawn, without which WM_PAINT would
        // keep coming. The drawing then uses a plain window DC, which is not clipped to the
        // invalid part.
        PAINTSTRUCT paint;
        ::BeginPaint(m_hWnd, &paint);
        ::EndPaint(m_hWnd, &paint);
    }
    // Lines may have gone since the last scroll, so the first line is checked before it is used.
    ClampFirstLine();
    CRect client;
    GetClientRect(&client);
    HDC windowDc = ::GetDC(m_hWnd);
    // The view is composed in a bitmap and copied in one step, so the filled background does not
    // flicker through. The sizes are at least 1, because an empty client area would not give a
    // usable bitmap.
    HDC memoryDc = ::CreateCompatibleDC(windowDc);
    HBITMAP bitmap = ::CreateCompatibleBitmap(windowDc, std::max(1, client.Width()), std::max(1, client.Height()));
    HGDIOBJ oldBitmap = ::SelectObject(memoryDc, bitmap);
    {
        CDC dc;
        dc.Attach(memoryDc);
        DrawGroupedView(dc, client);
        // memoryDc is deleted by hand further down, so dc has to give it up before it goes out of
        // scope.
        dc.Detach();
    }
    // Copied from below the column header, so the header window's area is left alone.
    const int top = LinesTop();
    ::BitBlt(windowDc, 0, top, client.Width(), client.Height() - top, memoryDc, 0, top, SRCCOPY);
    ::SelectObject(memoryDc, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(memoryDc);
    ::ReleaseDC(m_hWnd, windowDc);
}

void CCellListCtrlGroups::DrawGroupedView(CDC& dc, const CRect& client)
{
    COLORREF back = static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR));
    // A list with no background colour of its own is filled with the system window colour, as all
    // of the bitmap must be painted.
    if (back == CLR_NONE)
        back = ::GetSysColor(COLOR_WINDOW);
    dc.FillSolidRect(&client, back);
    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), GetDrawFont());
    const int height = LineHeight();
    const std::vector<GridGroupModel::Line> lines = m_model.DisplayLines();
    int y = LinesTop();
    // Goes on until the next line would start below the client area, so a cut-off last line is
    // still drawn.
    for (int i = m_nFirstLine; i < static_cast<int>(lines.size()) && y < client.bottom; ++i, y += height) {
        const CRect line(client.left, y, client.right, y + height);
        if (lines[i].isHeader) {
            // A display line carries only the id of its group; the title and the collapsed state
            // are looked up here.
            for (const GridGroupModel::Group& group : m_model.Groups())
                if (group.id == lines[i].groupId)
                    DrawGroupHeader(dc, line, group);
        } else {
            DrawGroupedRow(dc, line, lines[i].row);
        }
    }
    ::SelectObject(dc.GetSafeHdc(), oldFont);
}

void CCellListCtrlGroups::DrawGroupHeader(CDC& dc, const CRect& line, const GridGroupModel::Group& group)
{
    HDC hdc = dc.GetSafeHdc();
    // The collapse glyph: a triangle pointing down (expanded) or right.
    const int size = std::max(4, line.Height() / 3);
    const int cx = line.left + 6 + size / 2;
    const int cy = line.top + line.Height() / 2;
    POINT glyph[3];
    if (group.collapsed) {
        // With size 6 the points are (-1, -3), (2, 0) and (-1, 3) around the centre, a triangle
        // pointing right.
        glyph[0] = {cx - size / 4, cy - size / 2};
        glyph[1] = {cx + size / 2 - size / 4, cy};
        glyph[2] = {cx - size / 4, cy + size / 2};
    } else {
        // With size 6 the points are (-3, -1), (3, -1) and (0, 2) around the centre, a triangle
        // pointing down.
        glyph[0] = {cx - size / 2, cy - size / 4};
        glyph[1] = {cx + size / 2, cy - size / 4};
        glyph[2] = {cx, cy + size / 2 - size / 4};
    }
    HBRUSH brush = ::CreateSolidBrush(kHeaderText);
    HPEN pen = ::CreatePen(PS_SOLID, 1, kHeaderText);
    HGDIOBJ oldBrush = ::SelectObject(hdc, brush);
    HGDIOBJ oldPen = ::SelectObject(hdc, pen);
    ::Polygon(hdc, glyph, 3);
    ::SelectObject(hdc, oldBrush);
    ::SelectObject(hdc, oldPen);
    ::DeleteObject(brush);
    ::DeleteObject(pen);

    // The title in bold, then a rule to the right edge.
    LOGFONTW font{};
    ::GetObjectW(GetDrawFont(), sizeof(font), &font);
    font.lfWeight = FW_BOLD;
    HFONT bold = ::CreateFontIndirectW(&font);
    HGDIOBJ oldFont = ::SelectObject(hdc, bold);
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, kHeaderText);
    // The title starts beyond the glyph: with size 6 it begins at 18, six pixels after the glyph's
    // box.
    CRect text(line.left + 12 + size, line.top, line.right - 4, line.bottom);
    ::DrawTextW(hdc, group.header.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    // Measured in a copy while the bold font is still selected, since the drawing call does not
    // report the width.
    RECT measured = text;
    ::DrawTextW(hdc, group.header.c_str(), -1, &measured, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_CALCRECT);
    ::SelectObject(hdc, oldFont);
    ::DeleteObject(bold);
    const int ruleLeft = std::min<int>(measured.right + 8, line.right);
    if (ruleLeft < line.right - 4)
        dc.FillSolidRect(CRect(ruleLeft, cy, line.right - 4, cy + 1), kHeaderRule);
}

void CCellListCtrlGroups::DrawGroupedRow(CDC& dc, const CRect& line, int row)
{
    HDC hdc = dc.GetSafeHdc();
    const bool selected = (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    // An open editor has taken the focus from the list, but the list should still look active.
    const bool focusedList = ::GetFocus() == m_hWnd || GetOpenEditor() != nullptr;
    COLORREF back = static_cast<COLORREF>(SendMessage(LVM_GETTEXTBKCOLOR));
    if (back == CLR_NONE || back == CLR_DEFAULT)
        back = ::GetSysColor(COLOR_WINDOW);
    COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
    // The colours are settled in order, each step able to replace the one before: the list's
    // colours, the row trait, GetRowColors and last the selection.
    if (auto* rowTrait = dynamic_cast<CCellRowTraitText*>(GetRowTraitFor(row))) {
        rowTrait->RowTextColorOf(row, text);
        rowTrait->RowBackColorOf(row, back);
    }
    GetRowColors(row, text, back);
    // Without the focus, selected rows are shown only with LVS_SHOWSELALWAYS, and then in grey
    // instead of the highlight colour.
    if (selected && (focusedList || (GetStyle() & LVS_SHOWSELALWAYS))) {
        back = ::GetSysColor(focusedList ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
        text = ::GetSysColor(focusedList ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    }
    const std::vector<ColumnSpan> spans = ColumnSpans();
    // The row's colour ends with the last column; beyond it the background of the view remains.
    const int right = spans.empty() ? line.right : spans.back().right;
    dc.FillSolidRect(CRect(line.left, line.top, std::max<int>(right, line.left), line.bottom), back);
    ::SetBkMode(hdc, TRANSPARENT);
    HIMAGELIST images = reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, LVSIL_SMALL));
    const bool checkBoxes = (GetExtendedStyle() & LVS_EX_CHECKBOXES) != 0;
    for (const ColumnSpan& span : spans) {
        CRect cell(span.left, line.top, span.right, line.bottom);
        COLORREF cellText = text;
        COLORREF cellBack = back;
        // A selected row does not ask for cell colours, so the selection shows in one colour
        // across all cells.
        if (!selected && GetCellColors(row, span.col, cellText, cellBack))
            dc.FillSolidRect(&cell, cellBack);
        CRect inner = cell;
        // From here inner.left moves right past each part. For a cell at 0 with a check box of 13
        // and a 16 pixel image, the box takes 4 to 17, the image starts at 21 and the text at 43.
        inner.left += 2;
        if (span.col == 0 && checkBoxes) {
            // In low lines the box shrinks to leave a pixel above and below; in a line of 18 it
            // stays 13 and starts 2 pixels down.
            const int box = std::min(13, line.Height() - 2);
            CRect check(inner.left + 2, line.top + (line.Height() - box) / 2, inner.left + 2 + box,
                line.top + (line.Height() - box) / 2 + box);
            ::DrawFrameControl(hdc, &check, DFC_BUTTON, DFCS_BUTTONCHECK | (GetCheck(row) ? DFCS_CHECKED : 0));
            inner.left = check.right + 4;
        }
        const int image = CellImage(row, span.col);
        // Column 0 may always show its image; the other columns need LVS_EX_SUBITEMIMAGES. A
        // negative index means no image, and the text then starts further left.
        if (images != nullptr && image >= 0 && (span.col == 0 || (GetExtendedStyle() & LVS_EX_SUBITEMIMAGES))) {
            int cx = 0, cy = 0;
            ImageList_GetIconSize(images, &cx, &cy);
            ImageList_Draw(images, image, hdc, inner.left, line.top + (line.Height() - cy) / 2, ILD_TRANSPARENT);
            inner.left += cx + 2;
        }
        inner.left += 4;
        inner.right -= 4;
        ::SetTextColor(hdc, cellText);
        const CString value = GetItemText(row, span.col);
        // The alignment is read from the header, so cells stand like the title of their column; a
        // column neither centred nor right-aligned is drawn to the left.
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        ::SendMessageW(GetHeaderHandle(), HDM_GETITEMW, span.col, reinterpret_cast<LPARAM>(&item));
        UINT align = DT_LEFT;
        if ((item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER)
            align = DT_CENTER;
        else if ((item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT)
            align = DT_RIGHT;
        ::DrawTextW(hdc, value.GetString(), -1, &inner, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX
            | DT_END_ELLIPSIS);
        // The grid lines are drawn after the cell, on its last pixel column, so that fills and
        // text do not cover them.
        if (GetExtendedStyle() & LVS_EX_GRIDLINES)
            dc.FillSolidRect(CRect(cell.right - 1, cell.top, cell.right, cell.bottom), ::GetSysColor(COLOR_BTNFACE));
    }
    if (GetExtendedStyle() & LVS_EX_GRIDLINES)
        dc.FillSolidRect(CRect(line.left, line.bottom - 1, right, line.bottom), ::GetSysColor(COLOR_BTNFACE));
    // The focus cell (or the focused row) gets its dotted frame.
    if (row == GetNextItem(-1, LVNI_FOCUSED) && focusedList) {
        // The frame spans the whole row unless the focus column is among the shown ones; then it
        // shrinks to that cell.
        CRect frame(line.left, line.top, right, line.bottom);
        for (const ColumnSpan& span : spans)
            if (span.col == GetFocusColumn())
                frame = CRect(span.left, line.top, span.right, line.bottom);
        ::SetTextColor(hdc, RGB(0, 0, 0));
        ::SetBkColor(hdc, RGB(255, 255, 255));
        ::DrawFocusRect(hdc, &frame);
    }
}
