// CellListCtrl.cpp: CCellListCtrl (see CellListCtrl.h).
#include "controls/CellListCtrl.h"

#include <algorithm>
#include <cwctype>

#include "platform/ui/Menu.h"

IMPLEMENT_DYNAMIC(CCellListCtrl, CKitListCtrl)

BEGIN_MESSAGE_MAP(CCellListCtrl, CKitListCtrl)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(LVM_DELETECOLUMN, OnDeleteColumn)
    ON_MESSAGE(LVM_INSERTCOLUMNW, OnInsertColumn)
    ON_MESSAGE(LVM_SETCOLUMNWIDTH, OnSetColumnWidth)
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CONTEXTMENU()
    ON_NOTIFY_REFLECT_EX(NM_CUSTOMDRAW, OnCustomDraw)
    ON_NOTIFY_REFLECT_EX(LVN_COLUMNCLICK, OnColumnClick)
    ON_NOTIFY_REFLECT_EX(LVN_BEGINLABELEDITW, OnBeginLabelEdit)
    ON_NOTIFY_REFLECT_EX(LVN_ENDLABELEDITW, OnEndLabelEdit)
END_MESSAGE_MAP()

namespace {

bool KeyDown(int key)
{
    return (::GetKeyState(key) & 0x8000) != 0;
}

} // namespace

CCellListCtrl::CCellListCtrl() : m_clock([] { return std::time(nullptr); })
{
}

CCellListCtrl::~CCellListCtrl()
{
    for (auto it = m_traits.rbegin(); it != m_traits.rend(); ++it)
        delete *it;
    if (m_hRowFont != nullptr)
        ::DeleteObject(m_hRowFont);
    if (m_hCellFont != nullptr)
        ::DeleteObject(m_hCellFont);
}

// ---- Set-up ---------------------------------------------------------------------------------

void CCellListCtrl::SetRowHeightFactor(double factor)
{
    HFONT current = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    if (current == nullptr)
        current = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTW font{};
    ::GetObjectW(current, sizeof(font), &font);
    HFONT cell = ::CreateFontIndirectW(&font);
    font.lfHeight = static_cast<LONG>(font.lfHeight * factor);
    font.lfWidth = static_cast<LONG>(font.lfWidth * factor);
    HFONT row = ::CreateFontIndirectW(&font);
    m_dRowHeightFactor = -1.0;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(row), TRUE);
    m_dRowHeightFactor = factor;
    if (m_hRowFont != nullptr)
        ::DeleteObject(m_hRowFont);
    if (m_hCellFont != nullptr)
        ::DeleteObject(m_hCellFont);
    m_hRowFont = row;
    m_hCellFont = cell;
    ::SendMessageW(GetHeaderHandle(), WM_SETFONT, reinterpret_cast<WPARAM>(cell), TRUE);
    if (HWND tips = reinterpret_cast<HWND>(SendMessage(LVM_GETTOOLTIPS)))
        ::SendMessageW(tips, WM_SETFONT, reinterpret_cast<WPARAM>(cell), FALSE);
}

BOOL CCellListCtrl::UseExplorerTheme(bool on)
{
    HMODULE theme = ::LoadLibraryW(L"UxTheme.dll");
    if (theme == nullptr)
        return 1;
    using IsAppThemedProc = BOOL(WINAPI*)();
    using SetWindowThemeProc = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
    auto isAppThemed = reinterpret_cast<IsAppThemedProc>(::GetProcAddress(theme, "IsAppThemed"));
    auto isThemeActive = reinterpret_cast<IsAppThemedProc>(::GetProcAddress(theme, "IsThemeActive"));
    auto setWindowTheme = reinterpret_cast<SetWindowThemeProc>(::GetProcAddress(theme, "SetWindowTheme"));
    if (isAppThemed == nullptr || isThemeActive == nullptr || setWindowTheme == nullptr) {
        ::FreeLibrary(theme);
        return 1;
    }
    if (!isAppThemed() || !isThemeActive()) {
        m_bExplorer = false;
        ::FreeLibrary(theme);
        return 1;
    }
    const HRESULT result = setWindowTheme(m_hWnd, on ? L"Explorer" : L"", nullptr);
    if (SUCCEEDED(result)) {
        m_bExplorer = on;
        if (on) {
            SetExtendedStyle(GetExtendedStyle() | LVS_EX_DOUBLEBUFFER);
            SetExtendedStyle(GetExtendedStyle() & ~LVS_EX_GRIDLINES);
        }
    }
    ::FreeLibrary(theme);
    return result;
}

void CCellListCtrl::InsertHiddenFirstColumn()
{
    auto* trait = new CCellColumnTrait();
    trait->GetColumnState().pinnedHidden = 1;
    InsertTraitColumn(0, L"", LVCFMT_LEFT, -1, -1, trait);
}

int CCellListCtrl::InsertTraitColumn(int col, LPCWSTR title, int format, int width, int subItem,
    CCellColumnTrait* trait)
{
    if (trait == nullptr)
        trait = new CCellColumnTraitText();
    if (trait->GetColumnState().pinnedHidden) {
        trait->GetColumnState().shown = 0;
        width = 0;
    }
    col = std::clamp(col, 0, GetHeaderColumnCount());
    StoreColumnTrait(col, trait);
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH;
    column.fmt = format;
    column.pszText = const_cast<LPWSTR>(title);
    column.cx = width < 0 ? 0 : width;
    if (subItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = subItem;
    }
    const int index = static_cast<int>(SendMessage(LVM_INSERTCOLUMNW, col, reinterpret_cast<LPARAM>(&column)));
    if (index < 0) {
        DeleteColumnTrait(col);
        return -1;
    }
    trait->OnColumnInserted(*this, index);
    return index;
}

void CCellListCtrl::StoreColumnTrait(int col, CCellColumnTrait* trait)
{
    col = std::clamp(col, 0, ColumnTraitCount());
    m_traits.insert(m_traits.begin() + col, trait);
}

void CCellListCtrl::DeleteColumnTrait(int col)
{
    if (col < 0 || col >= ColumnTraitCount())
        return;
    delete m_traits[col];
    m_traits.erase(m_traits.begin() + col);
}

CCellColumnTrait* CCellListCtrl::ColumnTraitAt(int col) const
{
    return col >= 0 && col < ColumnTraitCount() ? m_traits[col] : nullptr;
}

// ---- Window life -------------------------------------------------------------------------

void CCellListCtrl::PreSubclassWindow()
{
    CKitListCtrl::PreSubclassWindow();
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
}

int CCellListCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CKitListCtrl::OnCreate(lpCreateStruct);
}

void CCellListCtrl::OnDestroy()
{
    m_nFocusColumn = -1;
    m_nSortColumn = -1;
    m_bAscending = false;
    m_bExplorer = false;
    for (auto it = m_traits.rbegin(); it != m_traits.rend(); ++it)
        delete *it;
    m_traits.clear();
    CKitListCtrl::OnDestroy();
}

LRESULT CCellListCtrl::OnDeleteColumn(WPARAM wParam, LPARAM /*lParam*/)
{
    const LRESULT result = Default();
    if (result)
        DeleteColumnTrait(static_cast<int>(wParam));
    return result;
}

LRESULT CCellListCtrl::OnInsertColumn(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    const LRESULT result = Default();
    if (result >= 0 && ColumnTraitCount() < GetHeaderColumnCount())
        StoreColumnTrait(static_cast<int>(result), new CCellColumnTraitText());
    return result;
}

// ---- Columns --------------------------------------------------------------------------------

int CCellListCtrl::GetHeaderColumnCount() const
{
    return static_cast<int>(::SendMessageW(GetHeaderHandle(), HDM_GETITEMCOUNT, 0, 0));
}

std::vector<int> CCellListCtrl::GetColumnOrder() const
{
    std::vector<int> order(GetHeaderColumnCount());
    if (!order.empty())
        SendMessage(LVM_GETCOLUMNORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
    return order;
}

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

int CCellListCtrl::FirstShownColumn() const
{
    for (int col : GetColumnOrder())
        if (IsColumnShown(col))
            return col;
    return -1;
}

bool CCellListCtrl::SetColumnShown(int col, bool shown)
{
    std::vector<GridColumnState> states;
    for (CCellColumnTrait* trait : m_traits)
        states.push_back(trait->GetColumnState());
    std::vector<int> order = GetColumnOrder();
    if (col < 0 || col >= static_cast<int>(states.size()) || states.size() != order.size())
        return false;
    if (!ReorderForColumnShown(order, states, col, shown))
        return false;
    SetRedraw(FALSE);
    SendMessage(LVM_SETCOLUMNORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
    const int width = ColumnWidthAfterShown(states[col], shown, GetColumnWidth(col));
    for (size_t i = 0; i < states.size(); ++i)
        m_traits[i]->GetColumnState() = states[i];
    if (!shown) {
        // Allowed through LVM_SETCOLUMNWIDTH: a hidden column may take width 0.
        SendMessage(LVM_SETCOLUMNWIDTH, col, 0);
    } else {
        SendMessage(LVM_SETCOLUMNWIDTH, col, width);
    }
    SetRedraw(TRUE);
    Invalidate(FALSE);
    return true;
}

LRESULT CCellListCtrl::OnSetColumnWidth(WPARAM wParam, LPARAM lParam)
{
    const int col = static_cast<int>(wParam);
    const int width = static_cast<int>(static_cast<short>(LOWORD(lParam)));
    if (ColumnTraitAt(col) != nullptr) {
        if (!IsColumnSizable(col))
            return 0;
        if (!IsColumnShown(col) && width != 0)
            return 0;
    }
    return Default();
}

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

void CCellListCtrl::ShowSortMarker(int col, bool ascending)
{
    HWND header = GetHeaderHandle();
    const int count = GetHeaderColumnCount();
    for (int c = 0; c < count; ++c) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        ::SendMessageW(header, HDM_GETITEMW, c, reinterpret_cast<LPARAM>(&item));
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (c == col)
            item.fmt |= ascending ? HDF_SORTUP : HDF_SORTDOWN;
        ::SendMessageW(header, HDM_SETITEMW, c, reinterpret_cast<LPARAM>(&item));
    }
}

BOOL CCellListCtrl::DefaultListNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHEADERW*>(lParam);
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
            if (header->pitem != nullptr && (header->pitem->mask & HDI_WIDTH))
                if (CCellColumnTrait* trait = ColumnTraitAt(header->iItem))
                    header->pitem->cxy = LimitColumnWidth(trait->GetColumnState(), header->pitem->cxy);
            break;
        case HDN_DIVIDERDBLCLICKA:
        case HDN_DIVIDERDBLCLICKW:
            SetFocus();
            FitColumnWidth(header->iItem, false);
            *pResult = 0;
            return TRUE;
        case HDN_ENDDRAG:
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
    return CKitListCtrl::DefaultListNotify(wParam, lParam, pResult);
}

UINT CCellListCtrl::TrackMenu(HMENU menu, int x, int y)
{
    return static_cast<UINT>(::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, 0, m_hWnd,
        nullptr));
}

void CCellListCtrl::ShowHeaderMenu(CWnd* /*window*/, int x, int y, int /*col*/)
{
    HMENU menu = ::CreatePopupMenu();
    const int count = GetHeaderColumnCount();
    for (int c = 0; c < count; ++c) {
        const CCellColumnTrait* trait = ColumnTraitAt(c);
        if (trait == nullptr || trait->GetColumnState().pinnedHidden)
            continue;
        CString title;
        CellTextOf(-1, c, title);
        UINT flags = MF_STRING;
        if (trait->GetColumnState().shown)
            flags |= MF_CHECKED;
        if (trait->GetColumnState().pinnedShown)
            flags |= MF_DISABLED;
        ::AppendMenuW(menu, flags, 4 + c, title.GetString());
    }
    const UINT command = TrackMenu(menu, x, y);
    ::DestroyMenu(menu);
    if (command >= 4 && static_cast<int>(command) < 4 + count) {
        const int col = static_cast<int>(command) - 4;
        SetColumnShown(col, !IsColumnShown(col));
    }
}

void CCellListCtrl::OnContextMenu(CWnd* /*pWnd*/, CPoint point)
{
    SetFocus();
    if (point.x == -1 && point.y == -1)
        return;
    HWND header = GetHeaderHandle();
    RECT headerRect;
    ::GetWindowRect(header, &headerRect);
    if (::PtInRect(&headerRect, point)) {
        HDHITTESTINFO hit{};
        hit.pt = point;
        ::ScreenToClient(header, &hit.pt);
        hit.pt.x += GetScrollPos(SB_HORZ);
        const int col = static_cast<int>(::SendMessageW(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        ShowHeaderMenu(this, point.x, point.y, col);
    }
}

// ---- Focus cell -----------------------------------------------------------------------------

void CCellListCtrl::SetFocusColumn(int col, bool redraw)
{
    m_nFocusColumn = col;
    if (!redraw)
        return;
    const int row = GetNextItem(-1, LVNI_FOCUSED);
    CRect bounds;
    if (row >= 0 && GetItemRect(row, &bounds, LVIR_BOUNDS)) {
        InvalidateRect(&bounds, TRUE);
        UpdateWindow();
    }
}

void CCellListCtrl::StepFocusColumn(bool toRight)
{
    if (GetItemCount() == 0) {
        SetFocusColumn(-1, false);
        return;
    }
    int col = m_nFocusColumn;
    if (col != -1) {
        const std::vector<int> order = GetColumnOrder();
        const auto at = std::find(order.begin(), order.end(), col);
        const int position = static_cast<int>(at - order.begin()) + (toRight ? 1 : -1);
        if (position >= 0 && position < static_cast<int>(order.size())) {
            if (IsColumnShown(order[position]))
                col = order[position];
            else if (!toRight)
                col = -1;
        } else if (!toRight) {
            col = -1;
        }
    } else if (toRight) {
        col = FirstShownColumn();
    }
    if (col != -1)
        ScrollColumnIntoView(col, false);
    SetFocusColumn(col, true);
}

bool CCellListCtrl::ScrollColumnIntoView(int col, bool partialOk)
{
    RECT item;
    if (!::SendMessageW(GetHeaderHandle(), HDM_GETITEMRECT, col, reinterpret_cast<LPARAM>(&item)))
        return false;
    const int scroll = GetScrollPos(SB_HORZ);
    const int x1 = item.left - scroll;
    const int x2 = item.right - scroll;
    CRect client;
    GetClientRect(&client);
    if (partialOk && x1 < client.right && x2 > 0)
        return true;
    int amount = 0;
    if (client.Width() < item.right - item.left || x1 < 0)
        amount = x1;
    else if (x2 > client.right)
        amount = x2 - client.right;
    if (amount != 0 && !SendMessage(LVM_SCROLL, amount, 0))
        return false;
    return true;
}

int CCellListCtrl::HitCell(CPoint point, int& col) const
{
    LVHITTESTINFO hit{};
    hit.pt = point;
    SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    col = hit.iItem >= 0 ? hit.iSubItem : -1;
    return hit.iItem;
}

// ---- Editing -----------------------------------------------------------------------------

int CCellListCtrl::ClickStartsEdit(int row, int col, CPoint point, bool doubleClick)
{
    if (KeyDown(VK_CONTROL) || KeyDown(VK_SHIFT))
        return 0;
    CCellColumnTrait* trait = ColumnTraitAt(col);
    if (trait == nullptr || trait->IsCellLocked(*this, row, col, point))
        return 0;
    return trait->ClassifyClick(*this, row, col, point, doubleClick);
}

CWnd* CCellListCtrl::CreateCellEditor(int row, int col, CPoint point)
{
    CCellColumnTrait* trait = ColumnTraitAt(col);
    if (trait == nullptr || trait->IsCellLocked(*this, row, col, point))
        return nullptr;
    return trait->BeginEditAt(*this, row, col, point);
}

bool CCellListCtrl::FinishCellEdit(int row, int col, CWnd* /*editor*/, LVITEMW* item)
{
    if (CCellColumnTrait* trait = ColumnTraitAt(col))
        trait->EndEdit();
    (void)row;
    if (item == nullptr)
        return false;
    return ((item->mask & LVIF_TEXT) && item->pszText != nullptr) || ((item->mask & LVIF_IMAGE) && item->iImage != -1);
}

CWnd* CCellListCtrl::StartCellEdit(int row, int col, CPoint point)
{
    if (row == -1 || col == -1)
        return nullptr;
    CWnd* editor = CreateCellEditor(row, col, point);
    m_pEditor = editor;
    if (editor == nullptr)
        return nullptr;
    NMLVDISPINFOW info{};
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    info.hdr.code = LVN_BEGINLABELEDITW;
    info.item.mask = LVIF_PARAM;
    info.item.iItem = row;
    info.item.iSubItem = col;
    info.item.lParam = static_cast<LPARAM>(GetItemData(row));
    LRESULT answer = 0;
    if (CWnd* parent = GetParent())
        answer = parent->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    if (answer == 1) {
        FinishCellEdit(row, col, nullptr, nullptr);
        // Marked ended first, so the closing window reports nothing more.
        if (auto* text = dynamic_cast<CCellEditorText*>(editor))
            text->SetEndedQuietly();
        else if (auto* combo = dynamic_cast<CCellEditorComboBox*>(editor))
            combo->SetEndedQuietly();
        editor->PostMessage(WM_CLOSE, 0, 0);
        m_pEditor = nullptr;
        return nullptr;
    }
    editor->ShowWindow(SW_SHOWNORMAL);
    editor->SetFocus();
    return editor;
}

BOOL CCellListCtrl::OnBeginLabelEdit(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    if (m_pEditor == nullptr) {
        // The platform's own label editing never starts.
        *pResult = TRUE;
        return TRUE;
    }
    return FALSE;
}

BOOL CCellListCtrl::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* info = reinterpret_cast<NMLVDISPINFOW*>(pNMHDR);
    *pResult = 0;
    const int row = info->item.iItem;
    const int col = info->item.iSubItem;
    if (row >= 0 && row < GetItemCount() && col >= 0 && col < GetHeaderColumnCount()
        && FinishCellEdit(row, col, m_pEditor, &info->item)) {
        *pResult = 1;
        const bool ownerData = (GetStyle() & LVS_OWNERDATA) != 0;
        if ((info->item.mask & LVIF_TEXT) && info->item.pszText != nullptr && !ownerData)
            SetItemText(row, col, info->item.pszText);
        if ((info->item.mask & LVIF_IMAGE) && info->item.iImage != -1 && !ownerData) {
            LVITEMW image{};
            image.mask = LVIF_IMAGE;
            image.iItem = row;
            image.iSubItem = col;
            image.iImage = info->item.iImage;
            SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&image));
        }
    }
    if (m_pEditor != nullptr && ::IsChild(m_pEditor->m_hWnd, ::GetFocus()))
        SetFocus();
    else if (m_pEditor != nullptr && ::GetFocus() == m_pEditor->m_hWnd)
        SetFocus();
    m_pEditor = nullptr;
    return FALSE;  // the parent's handler runs too
}

// ---- Keyboard ----------------------------------------------------------------------------

void CCellListCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const bool ctrl = KeyDown(VK_CONTROL);
    switch (nChar) {
    case VK_LEFT:
        StepFocusColumn(false);
        return;
    case VK_RIGHT:
        StepFocusColumn(true);
        return;
    case VK_F2:
        StartCellEditByKey(GetNextItem(-1, LVNI_FOCUSED), m_nFocusColumn);
        break;
    case 'A':
        if (ctrl && !(GetStyle() & LVS_SINGLESEL))
            SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
        break;
    case 'C':
        if (ctrl)
            CopySelectionToClipboard();
        break;
    case VK_ADD:
        if (ctrl) {
            FitColumnWidth(-1, false);
            return;
        }
        break;
    default:
        break;
    }
    CKitListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CCellListCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_nFocusColumn == -1 || m_nFocusColumn == 0) {
        CKitListCtrl::OnChar(nChar, nRepCnt, nFlags);
        return;
    }
    if (KeyDown(VK_CONTROL)) {
        m_strSearch.Empty();
        m_nRepeat = 0;
        return;
    }
    const time_t now = m_clock();
    const int focused = GetNextItem(-1, LVNI_FOCUSED);
    if ((now - m_lastKeyTime >= 2 && !m_strSearch.IsEmpty()) || m_nFocusColumn != m_nSearchColumn
        || focused != m_nSearchRow)
        m_strSearch.Empty();
    if (m_strSearch.IsEmpty())
        m_nRepeat = 0;
    m_nSearchColumn = m_nFocusColumn;
    m_lastKeyTime = now;
    const wchar_t ch = static_cast<wchar_t>(nChar);
    if (m_strSearch.GetLength() == 1 && m_strSearch[0] == ch) {
        ++m_nRepeat;
    } else {
        for (int i = 0; i < m_nRepeat && !m_strSearch.IsEmpty(); ++i)
            m_strSearch += m_strSearch[0];
        m_nRepeat = 0;
        m_strSearch += ch;
    }
    int start = focused < 0 ? 0 : focused;
    if (m_strSearch.GetLength() == 1)
        ++start;
    const int col = m_nFocusColumn != -1 ? m_nFocusColumn : FirstShownColumn();
    const int row = FindRowByPrefix(col, start, m_strSearch);
    m_nSearchRow = row;
    if (row == -1)
        return;
    SetItemState(-1, 0, LVIS_SELECTED);
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EnsureVisible(row, FALSE);
}

int CCellListCtrl::FindRowByPrefix(int col, int start, const CString& text) const
{
    const int count = GetItemCount();
    if (count == 0)
        return -1;
    start = std::clamp(start, 0, count);
    for (int step = 0; step < count; ++step) {
        const int row = (start + step) % count;
        const CString cell = GetItemText(row, col);
        if (cell.GetLength() >= text.GetLength() && _wcsnicmp(cell.GetString(), text.GetString(), text.GetLength()) == 0)
            return row;
    }
    return -1;
}

// ---- Mouse -----------------------------------------------------------------------------------

void CCellListCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    int col = -1;
    const int row = HitCell(point, col);
    if (row < 0) {
        CKitListCtrl::OnLButtonDown(nFlags, point);
        return;
    }
    if (::GetFocus() != m_hWnd)
        SetFocus();
    int r = ClickStartsEdit(row, col, point, false);
    if (r != 2) {
        SetFocusColumn(col, false);
        CKitListCtrl::OnLButtonDown(nFlags, point);
        if (m_nFocusColumn != col) {
            SetFocusColumn(col, false);
            r = 0;
        }
        SetFocusColumn(col, true);
    }
    if (r != 0)
        StartCellEdit(row, col, point);
}

void CCellListCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    int col = -1;
    const int row = HitCell(point, col);
    if (row < 0) {
        CKitListCtrl::OnLButtonDblClk(nFlags, point);
        return;
    }
    SetFocus();
    const int r = ClickStartsEdit(row, col, point, true);
    if (r != 2)
        CKitListCtrl::OnLButtonDblClk(nFlags, point);
    if (r != 0)
        StartCellEdit(row, col, point);
}

// ---- Cells, text, clipboard ------------------------------------------------------------

HFONT CCellListCtrl::GetDrawFont() const
{
    if (m_hCellFont != nullptr)
        return m_hCellFont;
    return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
}

int CCellListCtrl::CellImage(int row, int col) const
{
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iSubItem = col;
    if (!SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
        return -1;
    return item.iImage;
}

bool CCellListCtrl::CellRect(int row, int col, int kind, CRect& rect) const
{
    RECT header{};
    ::SendMessageW(GetHeaderHandle(), HDM_GETITEMRECT, col, reinterpret_cast<LPARAM>(&header));
    const int width = header.right - header.left;
    if (kind == 1 && col > 0 && !(GetExtendedStyle() & LVS_EX_SUBITEMIMAGES))
        return false;
    if (kind == 1 && CellImage(row, col) == -1)
        return false;
    if (kind == 2 && col == 0 && (GetExtendedStyle() & LVS_EX_CHECKBOXES))
        return GetSubItemRect(row, col, LVIR_LABEL, rect) != FALSE;
    if (!GetSubItemRect(row, col, LVIR_BOUNDS, rect))
        return false;
    if (col > 0) {
        rect.right = rect.left + width;
    } else {
        CRect label;
        GetSubItemRect(row, 0, LVIR_LABEL, label);
        rect.right = label.right;
        rect.left = rect.right - width;
    }
    if (kind == 1) {
        CRect icon;
        GetSubItemRect(row, col, LVIR_ICON, icon);
        rect = icon;
    }
    return true;
}

bool CCellListCtrl::CellTextOf(int row, int col, CString& text) const
{
    if (row == -1) {
        wchar_t title[256] = L"";
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = title;
        column.cchTextMax = 256;
        SendMessage(LVM_GETCOLUMNW, col, reinterpret_cast<LPARAM>(&column));
        text = title;
        return true;
    }
    text = GetItemText(row, col);
    return true;
}

bool CCellListCtrl::RowTextOf(int row, CString& text) const
{
    text.Empty();
    bool first = true;
    for (int col : GetColumnOrder()) {
        if (!IsColumnShown(col))
            continue;
        CString cell;
        CellTextOf(row, col, cell);
        if (!first)
            text += L"\t";
        text += cell;
        first = false;
    }
    return true;
}

bool CCellListCtrl::SelectionTextOf(CString& text, bool withHeader) const
{
    text.Empty();
    const int selected = static_cast<int>(SendMessage(LVM_GETSELECTEDCOUNT));
    if (selected == 1 && m_nFocusColumn != -1)
        return CellTextOf(static_cast<int>(SendMessage(LVM_GETSELECTIONMARK)), m_nFocusColumn, text);
    if (selected == 0)
        return false;
    if (withHeader)
        RowTextOf(-1, text);
    for (int row = GetNextItem(-1, LVNI_SELECTED); row != -1; row = GetNextItem(row, LVNI_SELECTED)) {
        CString line;
        RowTextOf(row, line);
        if (!text.IsEmpty())
            text += L"\r\n";
        text += line;
    }
    return true;
}

bool CCellListCtrl::CopySelectionToClipboard()
{
    CString text;
    if (!SelectionTextOf(text, true))
        return false;
    const size_t bytes = (static_cast<size_t>(text.GetLength()) + 1) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    void* target = memory != nullptr ? ::GlobalLock(memory) : nullptr;
    if (target == nullptr) {
        if (memory != nullptr)
            ::GlobalFree(memory);
        return false;
    }
    memcpy(target, text.GetString(), bytes);
    ::GlobalUnlock(memory);
    if (!::OpenClipboard(m_hWnd)) {
        ::GlobalFree(memory);
        return false;
    }
    if (!::EmptyClipboard() || ::SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
        ::GlobalFree(memory);
        ::CloseClipboard();
        return false;
    }
    ::CloseClipboard();
    return true;
}

// ---- Drawing and sorting -----------------------------------------------------------------

bool CCellListCtrl::GetCellColors(int /*row*/, int /*col*/, COLORREF& /*textColor*/, COLORREF& /*backColor*/)
{
    return false;
}

bool CCellListCtrl::ApplyCellColors(NMLVCUSTOMDRAW* draw)
{
    return GetCellColors(static_cast<int>(draw->nmcd.dwItemSpec), draw->iSubItem, draw->clrText, draw->clrTextBk);
}

BOOL CCellListCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    *pResult = CDRF_DODEFAULT;
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        *pResult = CDRF_NOTIFYITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT:
        *pResult = CDRF_NOTIFYSUBITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        break;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
    case CDDS_ITEMPOSTPAINT | CDDS_SUBITEM:
        if (!IsColumnShown(draw->iSubItem))
            *pResult = CDRF_SKIPDEFAULT;
        else if (CCellColumnTrait* trait = ColumnTraitAt(draw->iSubItem))
            trait->CustomDrawCell(*this, draw, pResult);
        break;
    case CDDS_ITEMPOSTPAINT: {
        // The focus cell's frame.
        const int row = static_cast<int>(draw->nmcd.dwItemSpec);
        CRect cell;
        if (m_nFocusColumn != -1 && row == GetNextItem(-1, LVNI_FOCUSED) && ::GetFocus() == m_hWnd
            && CellRect(row, m_nFocusColumn, 0, cell))
            ::DrawFocusRect(draw->nmcd.hdc, &cell);
        break;
    }
    default:
        break;
    }
    return TRUE;  // always eaten
}

namespace {

struct SortContext {
    HWND list;
    int col;
    bool ascending;
    CCellColumnTrait* trait;
};

int CALLBACK CompareCells(LPARAM left, LPARAM right, LPARAM context)
{
    auto* sort = reinterpret_cast<SortContext*>(context);
    wchar_t leftText[256] = L"";
    wchar_t rightText[256] = L"";
    LVITEMW a{};
    a.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    a.iItem = static_cast<int>(left);
    a.iSubItem = sort->col;
    a.pszText = leftText;
    a.cchTextMax = 256;
    LVITEMW b = a;
    b.iItem = static_cast<int>(right);
    b.pszText = rightText;
    ::SendMessageW(sort->list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&a));
    ::SendMessageW(sort->list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&b));
    return sort->trait->CompareRows(a, b, sort->ascending);
}

} // namespace

BOOL CCellListCtrl::SortByColumn(int nCol, BOOL bAscending)
{
    if ((GetStyle() & LVS_OWNERDATA) || GetItemCount() == 0)
        return TRUE;
    CCellColumnTrait* trait = ColumnTraitAt(nCol);
    if (trait == nullptr)
        return FALSE;
    HCURSOR old = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    SortContext context{m_hWnd, nCol, bAscending != FALSE, trait};
    const BOOL sorted = static_cast<BOOL>(SendMessage(LVM_SORTITEMSEX, reinterpret_cast<WPARAM>(&context),
        reinterpret_cast<LPARAM>(&CompareCells)));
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
