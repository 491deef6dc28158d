// CellListCtrlColumns.cpp: CCellListCtrl's columns — showing and sizing,
// the header menu, the stored column states and profiles, and the menus
// the list opens.
#include "controls/CellListCtrl.h"

#include <vector>

// ---- Columns --------------------------------------------------------------------------------

int CCellListCtrl::GetHeaderColumnCount() const
{
    // The header control is asked, not m_traits, so this count and the number of traits can
    // differ. Code that indexes both compares the sizes first.
    return static_cast<int>(::SendMessageW(GetHeaderHandle(), HDM_GETITEMCOUNT, 0, 0));
}

// The result is indexed by display position and holds column indexes: {2, 0, 1} means column 2 is
// drawn leftmost. It is empty when the header has no columns.
std::vector<int> CCellListCtrl::GetColumnOrder() const
{
    std::vector<int> order(GetHeaderColumnCount());
    if (!order.empty())
        SendMessage(LVM_GETCOLUMNORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
    return order;
}

// A column without a trait reads as not shown, so a caller may pass an index that has none. The
// three queries below answer false in the same way.
bool CCellListCtrl::IsColumnShown(int col) const
{
    const CCellColumnTrait* trait = ColumnTraitAt(col);
    return trait != nullptr && trait->GetColumnState().shown;
}

bool CCellListCtrl::IsColumnSizable(int col) const
{
    const CCellColumnTrait* trait = ColumnTraitAt(col);
    return trait != nullptr && trait->GetColumnState().sizable;
}

bool CCellListCtrl::IsColumnPinnedShown(int col) const
{
    const CCellColumnTrait* trait = ColumnTraitAt(col);
    return trait != nullptr && trait->GetColumnState().pinnedShown;
}

bool CCellListCtrl::IsColumnPinnedHidden(int col) const
{
    const CCellColumnTrait* trait = ColumnTraitAt(col);
    return trait != nullptr && trait->GetColumnState().pinnedHidden;
}

// The search follows the display order, so after a drag the result is the leftmost visible column,
// not the lowest index. It is -1 when every column is hidden.
int CCellListCtrl::FirstShownColumn() const
{
    for (int col : GetColumnOrder())
        if (IsColumnShown(col))
            return col;
    return -1;
}

// The new order and states are worked out on copies. A refusal returns false before the control or
// the traits have been touched.
bool CCellListCtrl::SetColumnShown(int col, bool shown)
{
    std::vector<GridColumnState> states;
    for (CCellColumnTrait* trait : m_traits)
        states.push_back(trait->GetColumnState());
    std::vector<int> order = GetColumnOrder();
    // The states are indexed by column and the order by position, so both must cover the same
    // columns before they are combined. The range check also guards states[col] below.
    if (col < 0 || col >= static_cast<int>(states.size()) || states.size() != order.size())
        return false;
    if (!ReorderForColumnShown(order, states, col, shown))
        return false;
    SetRedraw(FALSE);
    SendMessage(LVM_SETCOLUMNORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
    // The width is taken while the list still has the old one. It is used only when the column is
    // being shown; hiding sends 0.
    const int width = ColumnWidthAfterShown(states[col], shown, GetColumnWidth(col));
    // The states go back before any width is sent, because OnSetColumnWidth consults them. Showing
    // a column at width 80 while its trait still said hidden would be refused there.
    for (size_t i = 0; i < states.size(); ++i)
        m_traits[i]->GetColumnState() = states[i];
    if (!shown) {
        // Allowed through LVM_SETCOLUMNWIDTH: a hidden column may take width 0.
        SendMessage(LVM_SETCOLUMNWIDTH, col, 0);
    } else {
        SendMessage(LVM_SETCOLUMNWIDTH, col, width);
    }
    // Called once the order, states and width are all in place, because it saves what the list
    // holds at that moment.
    OnColumnShownChanged();
    SetRedraw(TRUE);
    Invalidate(FALSE);
    return true;
}

// Guards width changes that arrive as messages. A refusal returns 0, which is the message's own
// failure result, and a column without a trait goes straight to the platform with no save.
LRESULT CCellListCtrl::OnSetColumnWidth(WPARAM wParam, LPARAM lParam)
{
    const int col = static_cast<int>(wParam);
    // The low word is read as signed so the autosize requests stay negative: 0xFFFF becomes -1,
    // which is LVSCW_AUTOSIZE.
    const int width = static_cast<int>(static_cast<short>(LOWORD(lParam)));
    if (ColumnTraitAt(col) != nullptr) {
        if (!IsColumnSizable(col))
            return 0;
        // A hidden column takes no width except 0. Autosize requests are not 0 either, so they
        // cannot bring it back into view.
        if (!IsColumnShown(col) && width != 0)
            return 0;
        // Saved after the platform took the width, so the store holds the
        // new one rather than the width being replaced.
        const LRESULT result = Default();
        OnColumnWidthChanged();
        return result;
    }
    return Default();
}

// A col of -1 fits every shown column. Each request still passes through OnSetColumnWidth, so
// columns that are not sizable keep their width.
void CCellListCtrl::FitColumnWidth(int col, bool withHeader)
{
    const int width = withHeader ? LVSCW_AUTOSIZE_USEHEADER : LVSCW_AUTOSIZE;
    if (col != -1) {
        SendMessage(LVM_SETCOLUMNWIDTH, col, width);
        return;
    }
    for (int c = 0; c < GetHeaderColumnCount(); ++c)
        if (IsColumnShown(c))
            SendMessage(LVM_SETCOLUMNWIDTH, c, width);
}

// Puts the marker on col and takes it off all the others, so a col that matches no header item,
// such as -1, just clears it.
void CCellListCtrl::ShowSortMarker(int col, bool ascending)
{
    HWND header = GetHeaderHandle();
    const int count = GetHeaderColumnCount();
    if (CommonControlsVersion() >= 6) {
        for (int c = 0; c < count; ++c) {
            // The format is read, changed and written back, so the item's alignment and other
            // format bits survive.
            HDITEMW item{};
            item.mask = HDI_FORMAT;
            ::SendMessageW(header, HDM_GETITEMW, c, reinterpret_cast<LPARAM>(&item));
            item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
            if (c == col)
                item.fmt |= ascending ? HDF_SORTUP : HDF_SORTDOWN;
            ::SendMessageW(header, HDM_SETITEMW, c, reinterpret_cast<LPARAM>(&item));
        }
        return;
    }
    // Older common controls draw no sort arrows: the marker is a bitmap on
    // the item's right, made here and deleted when the marker moves on.
    for (int c = 0; c < count; ++c) {
        HDITEMW item{};
        item.mask = HDI_FORMAT | HDI_BITMAP;
        ::SendMessageW(header, HDM_GETITEMW, c, reinterpret_cast<LPARAM>(&item));
        // Both bits must be set for an item to count as carrying the marker. A bitmap without the
        // right-hand flag is left alone.
        const int marker = HDF_BITMAP | HDF_BITMAP_ON_RIGHT;
        if ((item.fmt & marker) == marker) {
            if (item.hbm != nullptr)
                ::DeleteObject(item.hbm);
            // The member is cleared along with the bitmap it named, so it does not keep a deleted
            // handle.
            if (item.hbm == m_hSortMarker)
                m_hSortMarker = nullptr;
            item.fmt &= ~marker;
            item.hbm = nullptr;
            ::SendMessageW(header, HDM_SETITEMW, c, reinterpret_cast<LPARAM>(&item));
        }
        // This follows the removal above, so marking the same column again first frees its old
        // bitmap and then gets a new one, for instance when the direction flips.
        if (c == col) {
            item.fmt |= marker;
            item.hbm = SortMarkerBitmap(ascending);
            // The header only refers to the bitmap and does not free it. The handle is kept here,
            // and the next call deletes it through the item.
            m_hSortMarker = item.hbm;
            ::SendMessageW(header, HDM_SETITEMW, c, reinterpret_cast<LPARAM>(&item));
        }
    }
}

// Draws the arrow off screen and hands the bitmap to the caller, who must delete it.
HBITMAP CCellListCtrl::SortMarkerBitmap(bool ascending)
{
    const int size = 16, inset = size / 4;
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    // The bitmap is made from the screen's context because a new memory context starts with a
    // monochrome one, and a bitmap compatible with that would lose the system colours.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, size, size);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    const RECT all = {0, 0, size, size};
    ::FillRect(dc, &all, ::GetSysColorBrush(COLOR_BTNFACE));
    HPEN light = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN shadow = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ oldPen = ::SelectObject(dc, shadow);
    // A triangle inset by a quarter of the size: the apex on the middle of
    // one inset edge, the base along the opposite one. The edges facing the
    // top left are in the shadow colour, the others in the highlight, so it
    // looks pressed into the button face.
    const int left = inset, right = size - inset, middle = size / 2;
    // With size 16 the inset is 4, so x runs from 4 to 12 with the middle at 8. Ascending puts the
    // apex at y 4 and the base at y 11; descending swaps the two.
    const int apexY = ascending ? inset : size - inset - 1, baseY = ascending ? size - inset - 1 : inset;
    ::MoveToEx(dc, middle, apexY, nullptr);
    ::LineTo(dc, left, baseY);  // left edge
    // Continues from the end of the left edge, so it must come before the pen changes and the
    // position moves. LineTo leaves out its end point, so the base covers x 4 to 11.
    if (!ascending)
        ::LineTo(dc, right, baseY);  // the base on top
    ::SelectObject(dc, light);
    ::MoveToEx(dc, middle, apexY, nullptr);
    ::LineTo(dc, right - 1, baseY);  // right edge
    if (ascending) {
        ::MoveToEx(dc, left, baseY, nullptr);
        ::LineTo(dc, right, baseY);  // the base below
    }
    ::SelectObject(dc, oldPen);
    ::DeleteObject(light);
    ::DeleteObject(shadow);
    ::SelectObject(dc, oldBitmap);
    ::DeleteDC(dc);
    // By now the old pen and bitmap have been selected back: GDI objects must not be deleted while
    // selected, and the caller needs a bitmap that no context holds.
    return bitmap;
}

// Header notifications are adjusted or answered here. A case that breaks still reaches the base
// class with any changed values, while one that returns TRUE ends the handling with *pResult as
// the answer.
BOOL CCellListCtrl::DefaultListNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHEADERW*>(lParam);
    // Every notification starts with an NMHDR, so the sender can be read through this cast. The
    // header-only fields are touched only after this test.
    if (header->hdr.hwndFrom == GetHeaderHandle()) {
        switch (header->hdr.code) {
        case HDN_BEGINTRACKA:
        case HDN_BEGINTRACKW:
            SetFocus();
            if (!IsColumnShown(header->iItem) || !IsColumnSizable(header->iItem)) {
                *pResult = 1;  // the divider drag is refused
                return TRUE;
            }
            break;
        case HDN_ITEMCHANGINGA:
        case HDN_ITEMCHANGINGW:
        case HDN_ENDTRACKA:
        case HDN_ENDTRACKW:
            // The width is limited inside the notification's own structure, so the header goes on
            // with the corrected value. The mask is checked because cxy means nothing without
            // HDI_WIDTH.
            if (header->pitem != nullptr && (header->pitem->mask & HDI_WIDTH))
                if (CCellColumnTrait* trait = ColumnTraitAt(header->iItem))
                    header->pitem->cxy = LimitColumnWidth(trait->GetColumnState(), header->pitem->cxy);
            if (header->hdr.code == HDN_ENDTRACKA || header->hdr.code == HDN_ENDTRACKW)
                OnColumnWidthChanged();
            break;
        case HDN_DIVIDERDBLCLICKA:
        case HDN_DIVIDERDBLCLICKW:
            SetFocus();
            // Fits to the cell contents only; the header text is not counted.
            FitColumnWidth(header->iItem, false);
            *pResult = 0;
            return TRUE;
        case HDN_BEGINDRAG:
            SetFocus();
            *pResult = 0;  // the column drag is allowed
            break;
        case HDN_ENDDRAG:
            // The drop position is corrected in place before the header applies it, using the
            // order from before the drag. The focus and sort columns are forgotten at the same
            // time.
            if (header->pitem != nullptr && (header->pitem->mask & HDI_ORDER)) {
                m_nFocusColumn = -1;
                m_nSortColumn = -1;
                m_bAscending = false;
                std::vector<GridColumnState> states;
                for (CCellColumnTrait* trait : m_traits)
                    states.push_back(trait->GetColumnState());
                header->pitem->iOrder = LimitDragPosition(GetColumnOrder(), states, header->pitem->iOrder);
            }
            break;
        default:
            break;
        }
    }
    const NMHDR* hdr = reinterpret_cast<NMHDR*>(lParam);
    // Tip requests are checked outside the header block, so they are answered whichever window
    // sent them.
    if (hdr->code == TTN_GETDISPINFOW || hdr->code == TTN_GETDISPINFOA) {
        *pResult = OnTipText(hdr) ? 1 : 0;
        return TRUE;
    }
    return CKitListCtrl::DefaultListNotify(wParam, lParam, pResult);
}

// With TPM_RETURNCMD the chosen id comes back as the result instead of being posted as a command.
// Dismissing the menu gives 0, so no item may use that id.
UINT CCellListCtrl::TrackMenu(HMENU menu, int x, int y)
{
    return static_cast<UINT>(::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, 0, m_hWnd,
        nullptr));
}

// Each id is firstId plus the column index. Columns that are left out leave gaps, but subtracting
// firstId always gives the column back: with firstId 6, column 2 is 8.
void CCellListCtrl::AppendColumnItems(HMENU menu, int firstId)
{
    if (::GetMenuItemCount(menu) > 0)
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    const int count = GetHeaderColumnCount();
    for (int c = 0; c < count; ++c) {
        const CCellColumnTrait* trait = ColumnTraitAt(c);
        if (trait == nullptr || trait->GetColumnState().pinnedHidden)
            continue;
        CString title;
        // Row -1 asks for the column's title instead of a cell's text.
        CellTextOf(-1, c, title);
        UINT flags = MF_STRING;
        if (trait->GetColumnState().shown)
            flags |= MF_CHECKED;
        // A column pinned as shown is still listed, but its item cannot be chosen.
        if (trait->GetColumnState().pinnedShown)
            flags |= MF_DISABLED;
        ::AppendMenuW(menu, flags, firstId + c, title.GetString());
    }
}

// Ids are firstId plus the index in names, so the caller must keep names unchanged until the
// command is decoded. With no profiles the menu is left as it was and the result is false.
bool CCellListCtrl::AppendProfileItems(HMENU menu, int firstId, std::vector<CString>& names)
{
    CString title;
    const CString active = QueryColumnProfiles(title, names);
    if (names.empty())
        return false;
    // Once attached as a popup, this submenu belongs to the parent menu and is destroyed with it.
    HMENU profiles = ::CreatePopupMenu();
    for (size_t i = 0; i < names.size(); ++i)
        ::AppendMenuW(profiles, MF_STRING | (names[i] == active ? MF_CHECKED : 0), firstId + static_cast<int>(i),
            names[i].GetString());
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(profiles), title.GetString());
    return true;
}

void CCellListCtrl::ShowHeaderMenu(CWnd* /*window*/, int x, int y, int col)
{
    TrackHeaderMenu(x, y, col, {});
}

void CCellListCtrl::TrackHeaderMenu(int x, int y, int col, const std::vector<HeaderMenuEntry>& extras)
{
    // Command ids: 1 editor, 2 picker, the extras from 3, then "reset", the
    // columns, and after a gap the profiles.
    const int extraCount = static_cast<int>(extras.size());
    // With 2 extras and 5 columns, the extras are 3 and 4, reset is 5, the columns are 6 to 10 and
    // the profiles start at 12.
    const int resetId = 3 + extraCount;
    const int firstColumnId = resetId + 1;
    const int count = GetHeaderColumnCount();
    const int firstProfileId = firstColumnId + count + 1;
    HMENU menu = ::CreatePopupMenu();
    // An extra that is not shown still uses up its id, so command - 3 remains a direct index into
    // extras.
    for (int i = 0; i < extraCount; ++i)
        if (extras[i].shown)
            ::AppendMenuW(menu, MF_STRING, 3 + i, extras[i].text.GetString());
    CString text;
    if (QueryColumnEditorItem(col, text))
        ::AppendMenuW(menu, MF_STRING, 1, text.GetString());
    // A picker item replaces the list of single columns; the menu holds one or the other.
    if (QueryColumnPickerItem(text))
        ::AppendMenuW(menu, MF_STRING, 2, text.GetString());
    else
        AppendColumnItems(menu, firstColumnId);
    std::vector<CString> names;
    const bool profiles = AppendProfileItems(menu, firstProfileId, names);
    if (QueryResetColumnsItem(text)) {
        // AppendProfileItems has already put a separator before its submenu, so the reset item
        // needs its own only when there are no profiles.
        if (!profiles)
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(menu, MF_STRING, resetId, text.GetString());
    }
    // This waits until the menu closes. A result of 0 matches none of the branches below, so
    // dismissing the menu does nothing.
    const int command = static_cast<int>(TrackMenu(menu, x, y));
    ::DestroyMenu(menu);
    if (command == 1) {
        OpenColumnEditor(col);
    } else if (command == 2) {
        OpenColumnPicker();
    } else if (command >= 3 && command < resetId) {
        // An entry may come without an action; choosing it then has no effect.
        if (extras[command - 3].run)
            extras[command - 3].run();
    } else if (command == resetId) {
        ResetColumnsToDefault();
    } else if (command >= firstColumnId && command < firstColumnId + count) {
        SetColumnShown(command - firstColumnId, !IsColumnShown(command - firstColumnId));
    } else if (command >= firstProfileId && command - firstProfileId < static_cast<int>(names.size())) {
        ActivateColumnProfile(names[command - firstProfileId]);
    }
}

// ---- Column state store -------------------------------------------------------------------

int CCellListCtrl::ColumnDataOf(int col) const
{
    LVCOLUMNW column{};
    column.mask = LVCF_SUBITEM;
    SendMessage(LVM_GETCOLUMNW, col, reinterpret_cast<LPARAM>(&column));
    return column.iSubItem;
}

// Replaces the store and applies its layout. An owned predecessor is deleted unless the same
// pointer is attached again, and a null store just detaches.
void CCellListCtrl::AttachStateStore(ColumnStateStore* store, bool owns)
{
    if (m_bOwnsStore && m_pStore != store)
        delete m_pStore;
    m_pStore = store;
    m_bOwnsStore = owns;
    if (store == nullptr)
        return;
    // The layout the list has now becomes the default, so it must be captured before the restore
    // below changes it. Resetting later returns to it.
    if (!store->HasDefault())
        SaveColumnState(store->DefaultStore());
    RestoreColumnState(store);
}

namespace {

// The order is by display position and comes from the header, while the other three vectors are by
// column index and come from the traits. Callers compare the sizes of order and states before
// relying on both.
GridColumnLayout ReadLayout(const CCellListCtrl& list)
{
    GridColumnLayout layout;
    layout.order = list.GetColumnOrder();
    for (int col = 0; col < list.ColumnTraitCount(); ++col) {
        layout.states.push_back(list.ColumnTraitAt(col)->GetColumnState());
        layout.columnData.push_back(list.ColumnDataOf(col));
        layout.widths.push_back(list.GetColumnWidth(col));
    }
    return layout;
}

} // namespace

// Writes only the shown columns, in display order; a hidden one is recorded by its absence. With
// order {2, 0, 1} and column 0 hidden, entry 0 is column 2, entry 1 is column 1 and the count is
// 2.
void CCellListCtrl::SaveColumnState(ColumnStateStore* store)
{
    if (store == nullptr)
        return;
    const GridColumnLayout layout = ReadLayout(*this);
    if (layout.order.size() != layout.states.size())
        return;
    // Clearing comes after the size check, so a list whose header and traits disagree leaves the
    // stored layout intact. It also keeps entries of a longer earlier layout from lingering.
    store->ClearCurrent();
    int i = 0;
    for (int col : layout.order) {
        if (!layout.states[col].shown)
            continue;
        store->WriteInt(ColumnDataKey(i), layout.columnData[col]);
        SaveColumnWidth(i, col, store);
        ++i;
    }
    store->WriteInt(L"ColumnCount", i);
}

// Here i is the entry's number in the store and col the column in the list. They differ as soon as
// columns are hidden or moved.
void CCellListCtrl::SaveColumnWidth(int i, int col, ColumnStateStore* store)
{
    store->WriteInt(ColumnWidthKey(i), GetColumnWidth(col));
}

// A column that is not sizable ignores the stored width. A missing entry reads as 0.
void CCellListCtrl::RestoreColumnWidth(int i, int col, ColumnStateStore* store)
{
    if (IsColumnSizable(col))
        SendMessage(LVM_SETCOLUMNWIDTH, col, store->ReadInt(ColumnWidthKey(i), 0));
}

void CCellListCtrl::RestoreColumnState(ColumnStateStore* store)
{
    if (store == nullptr)
        return;
    // No saves while the layout changes.
    ColumnStateStore* kept = m_pStore;
    // Each width set below ends in OnColumnWidthChanged, which would write a half-restored layout
    // over the entries still being read. With no store attached, that call does nothing.
    m_pStore = nullptr;
    GridColumnLayout layout = ReadLayout(*this);
    const std::vector<int> widthsBefore = layout.widths;
    if (layout.order.size() == layout.states.size() && RestoreColumnLayout(*store, layout)) {
        SetRedraw(FALSE);
        // The states come first, because OnSetColumnWidth checks them when the widths arrive.
        for (size_t col = 0; col < layout.states.size(); ++col)
            m_traits[col]->GetColumnState() = layout.states[col];
        // Widths through the list, so a column that is not sizable keeps its own.
        int i = store->ReadInt(L"ColumnCount", 0);
        // Columns may share the same data value. A column that has taken its width is marked, so
        // the next entry with that value goes to another one.
        std::vector<bool> restored(layout.states.size(), false);
        // Entries are numbered from 0, so a count of 3 is read as 2, 1, 0, and a count of 0 skips
        // the loop.
        for (--i; i >= 0; --i) {
            const int data = store->ReadInt(ColumnDataKey(i), 0);
            for (size_t col = 0; col < layout.states.size(); ++col) {
                if (restored[col] || layout.states[col].pinnedHidden || layout.columnData[col] != data)
                    continue;
                restored[col] = true;
                RestoreColumnWidth(i, static_cast<int>(col), store);
                break;
            }
        }
        // The store has no entries for hidden columns, so their width is set to 0 separately.
        for (size_t col = 0; col < layout.states.size(); ++col)
            if (!layout.states[col].shown)
                SendMessage(LVM_SETCOLUMNWIDTH, col, 0);
        SendMessage(LVM_SETCOLUMNORDERARRAY, layout.order.size(), reinterpret_cast<LPARAM>(layout.order.data()));
    }
    SetRedraw(TRUE);
    Invalidate();
    UpdateWindow();
    // Saving resumes only after the last width message has been handled.
    m_pStore = kept;
}

// The text is filled in either way; the result says whether the item is offered, which takes a
// store that already holds a default.
bool CCellListCtrl::QueryResetColumnsItem(CString& text)
{
    text = L"Reset columns";
    return m_pStore != nullptr && m_pStore->HasDefault();
}

void CCellListCtrl::ResetColumnsToDefault()
{
    if (m_pStore == nullptr)
        return;
    m_pStore->ResetToDefault();
    RestoreColumnState(m_pStore);
}

// Without a store the names stay empty, and AppendProfileItems then adds no submenu. The returned
// name is the one that gets the tick.
CString CCellListCtrl::QueryColumnProfiles(CString& title, std::vector<CString>& names)
{
    title = L"Column Profiles";
    names.clear();
    if (m_pStore == nullptr)
        return CString();
    std::vector<std::wstring> profiles;
    m_pStore->ProfileNames(profiles);
    for (const std::wstring& name : profiles)
        names.emplace_back(name.c_str());
    return CString(m_pStore->ActiveProfile().c_str());
}

void CCellListCtrl::ActivateColumnProfile(const CString& name)
{
    if (m_pStore == nullptr)
        return;
    // The present layout is saved before the switch so that it stays with the profile being left.
    // After SelectProfile the same call would write it over the chosen one.
    SaveColumnState(m_pStore);
    m_pStore->SelectProfile(name.GetString());
    RestoreColumnState(m_pStore);
}

void CCellListCtrl::OnColumnShownChanged()
{
    if (m_pStore != nullptr)
        SaveColumnState(m_pStore);
}

// Reached for each accepted width change on a column with a trait. It is silent during
// RestoreColumnState, which detaches the store for that time.
void CCellListCtrl::OnColumnWidthChanged()
{
    if (m_pStore != nullptr)
        SaveColumnState(m_pStore);
}

// The end of a column drag does not save in DefaultListNotify, so a new order is stored here at
// the latest, unless a width or visibility change has saved it earlier.
void CCellListCtrl::OnFocusLeft()
{
    if (m_pStore != nullptr)
        SaveColumnState(m_pStore);
}

void CCellListCtrl::OnKillFocus(CWnd* /*pNewWnd*/)
{
    // The platform's own handling is not run.
    OnFocusLeft();
}

void CCellListCtrl::OnContextMenu(CWnd* pWnd, CPoint point)
{
    SetFocus();
    // The platform sends -1, -1 when the menu is asked for from the keyboard, so there is no point
    // to test.
    if (point.x == -1 && point.y == -1) {
        ShowMenuForKeyboard(pWnd, point.x, point.y);
        return;
    }
    SetFocusColumn(m_nFocusColumn, true);
    HWND header = GetHeaderHandle();
    RECT headerRect;
    ::GetWindowRect(header, &headerRect);
    if (::PtInRect(&headerRect, point)) {
        // The header scrolls with the list: the list-client point plus the
        // scroll is the header's own point (its client already holds the
        // scroll, so it must not be added to that).
        HDHITTESTINFO hit{};
        hit.pt = point;
        ScreenToClient(&hit.pt);
        // For example, a click 150 pixels into the list while it is scrolled by 200 is tested at
        // 350 in the header.
        hit.pt.x += GetScrollPos(SB_HORZ);
        // The result is -1 when the point is on no header item, so ShowHeaderMenu can receive -1
        // as its column.
        const int col = static_cast<int>(::SendMessageW(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        ShowHeaderMenu(pWnd, point.x, point.y, col);
        return;
    }
    CPoint client = point;
    ScreenToClient(&client);
    LVHITTESTINFO hit{};
    hit.pt = client;
    SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (hit.flags == LVHT_ONITEMSTATEICON)
        return;  // a check box
    // No row under the point means empty space, which gets the grid's menu instead of a cell's.
    if (hit.iItem < 0)
        ShowGridMenu(pWnd, point.x, point.y);
    else
        ShowCellMenu(pWnd, point.x, point.y, hit.iItem, hit.iSubItem);
}

// Places the menu at the focused cell, since the keyboard gives no position. With no focused row,
// the grid menu opens at the top left corner of the client area.
void CCellListCtrl::ShowMenuForKeyboard(CWnd* window, int /*x*/, int /*y*/)
{
    const int row = GetNextItem(-1, LVNI_FOCUSED);
    if (row < 0) {
        CPoint corner(0, 0);
        ClientToScreen(&corner);
        ShowGridMenu(window, corner.x, corner.y);
        return;
    }
    CRect rect;
    // Without a focus column the whole row stands in for the cell.
    if (m_nFocusColumn == -1)
        GetItemRect(row, &rect, LVIR_BOUNDS);
    else
        CellRect(row, m_nFocusColumn, 0, rect);
    ClientToScreen(&rect);
    // Half the smaller side keeps the menu's corner inside the cell but near its left edge. A row
    // of 300 by 20 gives 10, and a narrow cell of 12 by 20 gives 6.
    const int d = std::min(rect.Height() / 2, rect.Width() / 2);
    ShowCellMenu(window, rect.left + d, rect.top + rect.Height() / 2, row, m_nFocusColumn);
}

void CCellListCtrl::OnRButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    int col = -1;
    // The focus column moves before the base class handles the click. A click outside the cells
    // leaves it where it was.
    if (HitCell(point, col) >= 0)
        SetFocusColumn(col, false);
    CKitListCtrl::OnRButtonDown(nFlags, point);
}

void CCellListCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    SetFocus();
    CKitListCtrl::OnHScroll(nSBCode, nPos, pScrollBar);
    // The repaint has to follow the base class call, which does the actual scrolling.
    RefreshAfterScroll();
}

void CCellListCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    SetFocus();
    CKitListCtrl::OnVScroll(nSBCode, nPos, pScrollBar);
    RefreshAfterScroll();
}

// Repaints only while the left button is held and grid lines are on, so other scrolling avoids the
// cost of a full redraw. UpdateWindow paints at once instead of waiting for the queue to empty.
void CCellListCtrl::RefreshAfterScroll()
{
    // Grid lines dragged along by the scroll leave stripes behind.
    if (!m_bExplorer && KeyDown(VK_LBUTTON) && (GetExtendedStyle() & LVS_EX_GRIDLINES)) {
        Invalidate(FALSE);
        UpdateWindow();
    }
}

LRESULT CCellListCtrl::OnCopy(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    CopySelectionToClipboard();
    return Default();
}

LRESULT CCellListCtrl::OnSetFont(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    // The new font must be in place before the row height is worked out again. A negative factor
    // means none is set, and the height is then left to the platform.
    const LRESULT result = Default();
    if (m_dRowHeightFactor >= 0.0)
        SetRowHeightFactor(m_dRowHeightFactor);
    return result;
}
