// CellListCtrl.cpp: CCellListCtrl (see CellListCtrl.h).
#include "controls/CellListCtrl.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>

#include "platform/ui/DC.h"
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
    ON_WM_RBUTTONDOWN()
    ON_WM_KILLFOCUS()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_MESSAGE(WM_COPY, OnCopy)
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_NOTIFY_REFLECT_EX(LVN_BEGINDRAG, OnBeginDrag)
    ON_NOTIFY_REFLECT_EX(LVN_ITEMCHANGING, OnItemChangeWhileRetagging)
    ON_NOTIFY_REFLECT_EX(LVN_ITEMCHANGED, OnItemChangeWhileRetagging)
    ON_NOTIFY_REFLECT_EX(LVN_GETDISPINFOW, OnGetDispInfo)
    ON_NOTIFY_REFLECT_EX(LVN_ODFINDITEMW, OnFindItem)
    ON_WM_PAINT()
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

CCellListCtrl::CCellListCtrl() : m_pRowTrait(new CCellRowTraitText()), m_clock([] { return std::time(nullptr); })
{
}

CCellListCtrl::~CCellListCtrl()
{
    for (auto it = m_traits.rbegin(); it != m_traits.rend(); ++it)
        delete *it;
    delete m_pRowTrait;
    if (m_bOwnsStore)
        delete m_pStore;
    delete m_pDropTarget;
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
    if (m_hCellTips != nullptr)
        ::SendMessageW(m_hCellTips, WM_SETFONT, reinterpret_cast<WPARAM>(cell), FALSE);
}

void CCellListCtrl::InstallRowTrait(CCellRowTrait* trait)
{
    delete m_pRowTrait;
    m_pRowTrait = trait;
}

namespace {

// The process-wide answers of IsSystemAtLeast: the highest version found met
// and the lowest found not met, as (major << 8) | minor.
int g_highestMet = 0;
int g_lowestUnmet = 0x7FFFFFFF;

} // namespace

bool CCellListCtrl::IsSystemAtLeast(int major, int minor)
{
    const int version = (major << 8) | minor;
    if (version <= g_highestMet)
        return true;
    if (version >= g_lowestUnmet)
        return false;
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    info.dwMajorVersion = static_cast<DWORD>(major);
    info.dwMinorVersion = static_cast<DWORD>(minor);
    DWORDLONG mask = ::VerSetConditionMask(0, VER_MAJORVERSION, VER_GREATER_EQUAL);
    mask = ::VerSetConditionMask(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
    const bool met = ::VerifyVersionInfoW(&info, VER_MAJORVERSION | VER_MINORVERSION, mask) != FALSE;
    if (met)
        g_highestMet = std::max(g_highestMet, version);
    else
        g_lowestUnmet = std::min(g_lowestUnmet, version);
    return met;
}

int CCellListCtrl::CommonControlsMajorVersion()
{
    HMODULE module = ::LoadLibraryW(L"comctl32.dll");
    if (module == nullptr)
        return 0;
    using DllGetVersionProc = HRESULT(CALLBACK*)(DLLVERSIONINFO*);
    auto getVersion = reinterpret_cast<DllGetVersionProc>(::GetProcAddress(module, "DllGetVersion"));
    DLLVERSIONINFO info{};
    info.cbSize = sizeof(info);
    const int major = getVersion != nullptr && SUCCEEDED(getVersion(&info)) ? static_cast<int>(info.dwMajorVersion) : 0;
    ::FreeLibrary(module);
    return major;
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
    if (!isAppThemed() || !isThemeActive() || CommonControlsMajorVersion() < 6 || !IsSystemAtLeast(6, 0)) {
        m_bExplorer = false;
        ::FreeLibrary(theme);
        return 1;
    }
    const HRESULT result = setWindowTheme(m_hWnd, on ? L"Explorer" : L"", nullptr);
    if (SUCCEEDED(result)) {
        m_bExplorer = on;
        if (on) {
            if (IsSystemAtLeast(5, 1))
                SetExtendedStyle(GetExtendedStyle() | LVS_EX_DOUBLEBUFFER);
            if (IsSystemAtLeast(6, 2))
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
    ApplyGridStyles();
}

int CCellListCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    const int result = CKitListCtrl::OnCreate(lpCreateStruct);
    if (result != -1)
        ApplyGridStyles();
    return result;
}

void CCellListCtrl::ApplyGridStyles()
{
    // Created by code that guarantees a report list that is not owner-drawn.
    ASSERT((GetStyle() & LVS_TYPEMASK) == LVS_REPORT);
    ASSERT(!(GetStyle() & LVS_OWNERDRAWFIXED));
    ModifyStyle(0, LVS_SHOWSELALWAYS);
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_GRIDLINES
        | LVS_EX_SUBITEMIMAGES | (IsSystemAtLeast(5, 1) ? LVS_EX_DOUBLEBUFFER : 0));
    UseExplorerTheme(true);
    // Cell tips come from this list's tool hit test, not from the list view.
    if (HWND tips = reinterpret_cast<HWND>(SendMessage(LVM_GETTOOLTIPS)))
        ::SendMessageW(tips, TTM_ACTIVATE, FALSE, 0);
    if (m_hCellTips == nullptr) {
        m_hCellTips = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr, nullptr, nullptr);
        if (m_hCellTips != nullptr && m_hCellFont != nullptr)
            ::SendMessageW(m_hCellTips, WM_SETFONT, reinterpret_cast<WPARAM>(m_hCellFont), FALSE);
    }
    RegisterAsDropTarget();
}

void CCellListCtrl::OnDestroy()
{
    m_nFocusColumn = -1;
    m_nSortColumn = -1;
    m_bAscending = false;
    m_bExplorer = false;
    m_bEmptyPainted = true;
    if (m_hCellTips != nullptr)
        ::DestroyWindow(m_hCellTips);
    m_hCellTips = nullptr;
    m_nTipTool = -1;
    delete m_pDropTarget;
    m_pDropTarget = nullptr;
    for (auto it = m_traits.rbegin(); it != m_traits.rend(); ++it)
        delete *it;
    m_traits.clear();
    if (m_hRowFont != nullptr)
        ::DeleteObject(m_hRowFont);
    if (m_hCellFont != nullptr)
        ::DeleteObject(m_hCellFont);
    m_hRowFont = nullptr;
    m_hCellFont = nullptr;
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
    OnColumnShownChanged();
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
        // Saved after the platform took the width, so the store holds the
        // new one rather than the width being replaced.
        const LRESULT result = Default();
        OnColumnWidthChanged();
        return result;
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
            if (header->hdr.code == HDN_ENDTRACKA || header->hdr.code == HDN_ENDTRACKW)
                OnColumnWidthChanged();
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
    const NMHDR* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr->code == TTN_GETDISPINFOW || hdr->code == TTN_GETDISPINFOA) {
        *pResult = OnTipText(hdr) ? 1 : 0;
        return TRUE;
    }
    return CKitListCtrl::DefaultListNotify(wParam, lParam, pResult);
}

UINT CCellListCtrl::TrackMenu(HMENU menu, int x, int y)
{
    return static_cast<UINT>(::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, 0, m_hWnd,
        nullptr));
}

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
        CellTextOf(-1, c, title);
        UINT flags = MF_STRING;
        if (trait->GetColumnState().shown)
            flags |= MF_CHECKED;
        if (trait->GetColumnState().pinnedShown)
            flags |= MF_DISABLED;
        ::AppendMenuW(menu, flags, firstId + c, title.GetString());
    }
}

bool CCellListCtrl::AppendProfileItems(HMENU menu, int firstId, std::vector<CString>& names)
{
    CString title;
    const CString active = QueryColumnProfiles(title, names);
    if (names.empty())
        return false;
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
    HMENU menu = ::CreatePopupMenu();
    const int count = GetHeaderColumnCount();
    CString text;
    if (QueryColumnEditorItem(col, text))
        ::AppendMenuW(menu, MF_STRING, 1, text.GetString());
    if (QueryColumnPickerItem(text))
        ::AppendMenuW(menu, MF_STRING, 2, text.GetString());
    else
        AppendColumnItems(menu, 4);
    std::vector<CString> names;
    const bool profiles = AppendProfileItems(menu, count + 5, names);
    if (QueryResetColumnsItem(text)) {
        if (!profiles)
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(menu, MF_STRING, 3, text.GetString());
    }
    const int command = static_cast<int>(TrackMenu(menu, x, y));
    ::DestroyMenu(menu);
    if (command == 1) {
        OpenColumnEditor(col);
    } else if (command == 2) {
        OpenColumnPicker();
    } else if (command == 3) {
        ResetColumnsToDefault();
    } else if (command >= 4 && command < 4 + count) {
        SetColumnShown(command - 4, !IsColumnShown(command - 4));
    } else if (command >= count + 5 && command - count - 5 < static_cast<int>(names.size())) {
        ActivateColumnProfile(names[command - count - 5]);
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

void CCellListCtrl::AttachStateStore(ColumnStateStore* store, bool owns)
{
    if (m_bOwnsStore && m_pStore != store)
        delete m_pStore;
    m_pStore = store;
    m_bOwnsStore = owns;
    if (store == nullptr)
        return;
    if (!store->HasDefault())
        SaveColumnState(store->DefaultStore());
    RestoreColumnState(store);
}

namespace {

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

void CCellListCtrl::SaveColumnState(ColumnStateStore* store)
{
    if (store == nullptr)
        return;
    const GridColumnLayout layout = ReadLayout(*this);
    if (layout.order.size() != layout.states.size())
        return;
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

void CCellListCtrl::SaveColumnWidth(int i, int col, ColumnStateStore* store)
{
    store->WriteInt(ColumnWidthKey(i), GetColumnWidth(col));
}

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
    m_pStore = nullptr;
    GridColumnLayout layout = ReadLayout(*this);
    const std::vector<int> widthsBefore = layout.widths;
    if (layout.order.size() == layout.states.size() && RestoreColumnLayout(*store, layout)) {
        SetRedraw(FALSE);
        for (size_t col = 0; col < layout.states.size(); ++col)
            m_traits[col]->GetColumnState() = layout.states[col];
        // Widths through the list, so a column that is not sizable keeps its own.
        int i = store->ReadInt(L"ColumnCount", 0);
        std::vector<bool> restored(layout.states.size(), false);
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
        for (size_t col = 0; col < layout.states.size(); ++col)
            if (!layout.states[col].shown)
                SendMessage(LVM_SETCOLUMNWIDTH, col, 0);
        SendMessage(LVM_SETCOLUMNORDERARRAY, layout.order.size(), reinterpret_cast<LPARAM>(layout.order.data()));
    }
    SetRedraw(TRUE);
    Invalidate();
    UpdateWindow();
    m_pStore = kept;
}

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
    SaveColumnState(m_pStore);
    m_pStore->SelectProfile(name.GetString());
    RestoreColumnState(m_pStore);
}

void CCellListCtrl::OnColumnShownChanged()
{
    if (m_pStore != nullptr)
        SaveColumnState(m_pStore);
}

void CCellListCtrl::OnColumnWidthChanged()
{
    if (m_pStore != nullptr)
        SaveColumnState(m_pStore);
}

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
    if (point.x == -1 && point.y == -1) {
        ShowMenuForKeyboard(pWnd, point.x, point.y);
        return;
    }
    SetFocusColumn(m_nFocusColumn, true);
    HWND header = GetHeaderHandle();
    RECT headerRect;
    ::GetWindowRect(header, &headerRect);
    if (::PtInRect(&headerRect, point)) {
        HDHITTESTINFO hit{};
        hit.pt = point;
        ::ScreenToClient(header, &hit.pt);
        hit.pt.x += GetScrollPos(SB_HORZ);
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
    if (hit.iItem < 0)
        ShowGridMenu(pWnd, point.x, point.y);
    else
        ShowCellMenu(pWnd, point.x, point.y, hit.iItem, hit.iSubItem);
}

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
    if (m_nFocusColumn == -1)
        GetItemRect(row, &rect, LVIR_BOUNDS);
    else
        CellRect(row, m_nFocusColumn, 0, rect);
    ClientToScreen(&rect);
    const int d = std::min(rect.Height() / 2, rect.Width() / 2);
    ShowCellMenu(window, rect.left + d, rect.top + rect.Height() / 2, row, m_nFocusColumn);
}

void CCellListCtrl::OnRButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    int col = -1;
    if (HitCell(point, col) >= 0)
        SetFocusColumn(col, false);
    CKitListCtrl::OnRButtonDown(nFlags, point);
}

void CCellListCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    SetFocus();
    CKitListCtrl::OnHScroll(nSBCode, nPos, pScrollBar);
    RefreshAfterScroll();
}

void CCellListCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    SetFocus();
    CKitListCtrl::OnVScroll(nSBCode, nPos, pScrollBar);
    RefreshAfterScroll();
}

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
    const LRESULT result = Default();
    if (m_dRowHeightFactor >= 0.0)
        SetRowHeightFactor(m_dRowHeightFactor);
    return result;
}

// ---- Tooltips -----------------------------------------------------------------------------------

CPoint CCellListCtrl::CursorPoint() const
{
    const DWORD position = ::GetMessagePos();
    CPoint point(static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position)));
    ScreenToClient(&point);
    return point;
}

bool CCellListCtrl::GetCellTipText(int row, int col, CString& text)
{
    if (row == -1 || col == -1)
        return false;
    return CellTextOf(row, col, text);
}

INT_PTR CCellListCtrl::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    if (!WantsTooltip(point))
        return -1;
    int col = -1;
    const int row = HitCell(CursorPoint(), col);
    // Each cell is a tool of its own, so moving to another cell asks again.
    const INT_PTR id = static_cast<INT_PTR>(row) * 1000 + col;
    if (pTI != nullptr) {
        pTI->hwnd = m_hWnd;
        pTI->uId = static_cast<UINT_PTR>(id);
        pTI->lpszText = LPSTR_TEXTCALLBACKW;
        GetClientRect(&pTI->rect);
    }
    return id;
}

LRESULT CCellListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_hCellTips != nullptr && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
        RelayToCellTips(message, wParam, lParam);
    return CKitListCtrl::WindowProc(message, wParam, lParam);
}

void CCellListCtrl::RelayToCellTips(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEMOVE) {
        // Each cell is its own tool: a new cell replaces the tool, so the tip
        // asks for its text again.
        TOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        const INT_PTR id = OnToolHitTest(point, &tool);
        if (id != m_nTipTool) {
            if (m_nTipTool != -1) {
                TOOLINFOW old{};
                old.cbSize = sizeof(old);
                old.hwnd = m_hWnd;
                old.uId = static_cast<UINT_PTR>(m_nTipTool);
                ::SendMessageW(m_hCellTips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&old));
            }
            m_nTipTool = id;
            if (id != -1)
                ::SendMessageW(m_hCellTips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
    MSG msg{};
    msg.hwnd = m_hWnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = static_cast<DWORD>(::GetMessageTime());
    const DWORD position = ::GetMessagePos();
    msg.pt = POINT{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    ::SendMessageW(m_hCellTips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

bool CCellListCtrl::OnTipText(const NMHDR* hdr)
{
    int col = -1;
    const int row = HitCell(CursorPoint(), col);
    CString text;
    if (!GetCellTipText(row, col, text) || text.IsEmpty())
        return false;
    if (m_nTipMaxWidth > 0)
        ::SendMessageW(hdr->hwndFrom, TTM_SETMAXTIPWIDTH, 0, m_nTipMaxWidth);
    if (hdr->code == TTN_GETDISPINFOA) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(const_cast<NMHDR*>(hdr));
        // Whole characters only, at most 79 bytes in the system code page.
        int used = 0;
        for (int i = 0; i < text.GetLength(); ++i) {
            char bytes[8];
            const int n = ::WideCharToMultiByte(CP_ACP, 0, text.GetString() + i, 1, bytes, 8, nullptr, nullptr);
            if (n <= 0 || used + n > 79)
                break;
            memcpy(info->szText + used, bytes, static_cast<size_t>(n));
            used += n;
        }
        info->szText[used] = '\0';
        info->lpszText = info->szText;
    } else {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(const_cast<NMHDR*>(hdr));
        wcsncpy(info->szText, text.GetString(), 79);
        info->szText[79] = L'\0';
        info->lpszText = info->szText;
    }
    return true;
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
    case VK_SPACE:
        if (!ctrl) {
            const int row = GetNextItem(-1, LVNI_FOCUSED);
            CRect image;
            if (!(GetExtendedStyle() & LVS_EX_CHECKBOXES)) {
                // A space on a cell with an image is a click on the image.
                if (row >= 0 && m_nFocusColumn >= 0 && CellRect(row, m_nFocusColumn, 1, image))
                    StartCellEdit(row, m_nFocusColumn, image.TopLeft());
            } else if ((GetStyle() & LVS_OWNERDATA) && row >= 0) {
                OnVirtualRowCheckChanged(row, !IsVirtualRowChecked(row));
            }
        }
        break;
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
    if (kind == 2 && col == 0 && (GetExtendedStyle() & LVS_EX_CHECKBOXES)) {
        if (!GetSubItemRect(row, col, LVIR_LABEL, rect))
            return false;
        PlaceRowRect(row, rect);
        return true;
    }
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
    const bool smallImages = SendMessage(LVM_GETIMAGELIST, LVSIL_SMALL) != 0;
    if (kind == 1) {
        CRect icon;
        GetSubItemRect(row, col, LVIR_ICON, icon);
        rect = icon;
    } else if (kind == 2 && col == 0 && smallImages) {
        GetSubItemRect(row, 0, LVIR_LABEL, rect);
    } else if (kind == 2 && col > 0 && smallImages && (GetExtendedStyle() & LVS_EX_SUBITEMIMAGES)
               && CellImage(row, col) != -1) {
        CRect icon;
        GetSubItemRect(row, col, LVIR_ICON, icon);
        rect.left += icon.Width();  // the text stands right of the image
    }
    PlaceRowRect(row, rect);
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

void CCellListCtrl::DrawRowByTrait(int row, NMLVCUSTOMDRAW* draw, LRESULT* result)
{
    if (CCellRowTrait* trait = GetRowTraitFor(row))
        trait->CustomDrawRow(*this, draw, result);
}

void CCellListCtrl::DrawCellByTrait(int /*row*/, int col, NMLVCUSTOMDRAW* draw, LRESULT* result)
{
    if (!IsColumnShown(col))
        *result = CDRF_SKIPDEFAULT;
    else if (CCellColumnTrait* trait = ColumnTraitAt(col))
        trait->CustomDrawCell(*this, draw, result);
}

bool CCellListCtrl::ApplyCellFont(NMLVCUSTOMDRAW* draw, LOGFONTW& font)
{
    return GetCellFontOverride(static_cast<int>(draw->nmcd.dwItemSpec), draw->iSubItem, font);
}

BOOL CCellListCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    *pResult = CDRF_DODEFAULT;
    *pResult = 0;
    const int row = static_cast<int>(draw->nmcd.dwItemSpec);
    if (draw->nmcd.dwDrawStage & CDDS_SUBITEM) {
        DrawRowByTrait(row, draw, pResult);
        if (!(*pResult & CDRF_SKIPDEFAULT))
            DrawCellByTrait(row, draw->iSubItem, draw, pResult);
        return TRUE;
    }
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        *pResult |= CDRF_NOTIFYITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT:
        *pResult |= CDRF_NOTIFYPOSTPAINT | CDRF_NOTIFYSUBITEMDRAW;
        DrawRowByTrait(row, draw, pResult);
        break;
    case CDDS_ITEMPOSTPAINT:
        DrawRowByTrait(row, draw, pResult);
        break;
    default:
        break;
    }
    return TRUE;  // always eaten
}

namespace {

// Compares two rows tagged with their old indexes by their wanted places.
int CALLBACK CompareRanks(LPARAM left, LPARAM right, LPARAM context)
{
    const auto& rank = *reinterpret_cast<const std::vector<int>*>(context);
    return rank[static_cast<size_t>(left)] - rank[static_cast<size_t>(right)];
}

} // namespace

bool CCellListCtrl::SetRowData(int row, LPARAM data)
{
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    item.lParam = data;
    return SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)) != FALSE;
}

bool CCellListCtrl::ReorderRows(const std::vector<int>& newOrder)
{
    const int count = GetItemCount();
    if (static_cast<int>(newOrder.size()) != count)
        return false;
    // Each row carries its old index in its item data during the sort (the
    // list's own sort hands the comparison the item data, which travels with
    // the row, while an index may not name the same row throughout); the
    // changes of item data are not reported to the parent.
    std::vector<LPARAM> saved(count);
    std::vector<int> rank(count);
    m_bRetagging = true;
    for (int row = 0; row < count; ++row) {
        saved[row] = static_cast<LPARAM>(GetItemData(row));
        SetRowData(row, row);
        rank[static_cast<size_t>(newOrder[row])] = row;
    }
    const BOOL sorted = static_cast<BOOL>(SendMessage(LVM_SORTITEMS, reinterpret_cast<WPARAM>(&rank),
        reinterpret_cast<LPARAM>(&CompareRanks)));
    std::vector<int> moved(count);
    for (int row = 0; row < count; ++row) {
        moved[row] = static_cast<int>(GetItemData(row));
        SetRowData(row, saved[static_cast<size_t>(moved[row])]);
    }
    m_bRetagging = false;
    if (sorted)
        OnRowsReordered(moved);
    return sorted != FALSE;
}

BOOL CCellListCtrl::OnItemChangeWhileRetagging(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (m_bRetagging)
        return TRUE;  // eaten while rows carry their tags
    // Check boxes of an owner-data list: the state image says checked (2) or not (1).
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    if (pNMHDR->code == LVN_ITEMCHANGED && (GetStyle() & LVS_OWNERDATA)
        && (GetExtendedStyle() & LVS_EX_CHECKBOXES) && (change->uChanged & LVIF_STATE) && change->iSubItem == 0
        && change->iItem >= 0) {  // -1 is every row at once (the style applied), not a click
        const UINT image = (change->uNewState & LVIS_STATEIMAGEMASK) >> 12;
        if (image == 1)
            OnVirtualRowCheckChanged(change->iItem, false);
        else if (image == 2)
            OnVirtualRowCheckChanged(change->iItem, true);
    }
    return FALSE;
}

// ---- Owner-data lists ------------------------------------------------------------------------

void CCellListCtrl::OnVirtualRowCheckChanged(int /*row*/, bool /*checked*/)
{
    Invalidate();
    UpdateWindow();
}

void CCellListCtrl::FillVirtualCell(LVITEMW& item)
{
    if (item.mask & LVIF_TEXT) {
        CString text;
        if (GetVirtualCellText(item.iItem, item.iSubItem, text) && item.pszText != nullptr && item.cchTextMax > 0) {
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
    if (item.iItem < 0 || item.iItem >= GetItemCount() || item.iSubItem < 0
        || item.iSubItem >= GetHeaderColumnCount())
        return FALSE;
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
    if ((GetStyle() & LVS_OWNERDATA) || GetItemCount() == 0)
        return TRUE;
    CCellColumnTrait* trait = ColumnTraitAt(nCol);
    if (trait == nullptr)
        return FALSE;
    HCURSOR old = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    // Every row's record for the column, read once; the order is worked out
    // here (stable: equal rows keep their order) and handed to the list.
    const int count = GetItemCount();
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

// ---- Row drag and drop --------------------------------------------------------------------------

bool CCellListCtrl::RegisterAsDropTarget()
{
    if (m_pDropTarget != nullptr)
        return true;
    m_pDropTarget = new COleDropTargetWnd<CCellListCtrl>();
    if (!m_pDropTarget->Register(this)) {
        // Without OLE (not initialised on this thread) the list takes no drops.
        delete m_pDropTarget;
        m_pDropTarget = nullptr;
        return false;
    }
    return true;
}

BOOL CCellListCtrl::OnBeginDrag(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    SetFocusColumn(m_nFocusColumn, true);
    const int focused = GetNextItem(-1, LVNI_FOCUSED);
    SetFocusColumn(-1, false);
    DROPEFFECT effect = DROPEFFECT_NONE;
    {
        COleDataSourceWnd<CCellListCtrl> data(m_pDropTarget);
        COleDropSourceWnd<CCellListCtrl> source(this);
        effect = RunDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
    }
    MarkDropRow(-1);
    if (effect == DROPEFFECT_NONE && focused >= 0)
        SetItemState(focused, LVIS_FOCUSED, LVIS_FOCUSED);
    *pResult = 0;
    return FALSE;  // the parent sees the drag start too
}

DROPEFFECT CCellListCtrl::RunDragDrop(COleDataSource* dataSource, COleDropSource* dropSource, DWORD effects)
{
    CString text;
    if (SendMessage(LVM_GETSELECTEDCOUNT) == 0 || !DragTextOf(text))
        return DROPEFFECT_NONE;
    const size_t bytes = (static_cast<size_t>(text.GetLength()) + 1) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    void* target = memory != nullptr ? ::GlobalLock(memory) : nullptr;
    if (target == nullptr) {
        if (memory != nullptr)
            ::GlobalFree(memory);
        return DROPEFFECT_NONE;
    }
    memcpy(target, text.GetString(), bytes);
    ::GlobalUnlock(memory);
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
        if (point.y > client.top + header.Height() + h && point.y > client.bottom - h) {
            ::Sleep(100);
            Scroll(CSize(0, h));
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
    if (drop == -1)
        drop = GetItemCount();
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
