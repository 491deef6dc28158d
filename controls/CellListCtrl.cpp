// CellListCtrl.cpp: CCellListCtrl (see CellListCtrl.h) — set-up, window
// life, tips, the focus cell, the mouse, cell texts and the clipboard,
// drawing and sorting. Columns, editing, owner data and row drag and drop
// are in CellListCtrl<Topic>.cpp.
#include "controls/CellListCtrl.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>

#include "platform/ui/DC.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ToolTipCtrl.h"

// Puts a trait-driven grid on top of a list view by keeping one trait per column and routing
// window messages through the traits. Column inserts and deletes go to the platform first, and the
// trait vector follows, so a column index serves for both. Painting asks the row trait first and
// then the column trait, while clicks go from a hit test to the decision whether an edit starts.
// Text for tips and the clipboard is built up from cell to row to selection. The window's
// resources are released in OnDestroy, so the object can outlive its window.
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

bool CCellListCtrl::KeyDown(int key)
{
    // The high bit of GetKeyState means the key is down; the low bit is the toggle state and must
    // not count.
    return (::GetKeyState(key) & 0x8000) != 0;
}

// A row trait is in place from the start, so GetRowTraitFor has one to give before InstallRowTrait
// is called.
CCellListCtrl::CCellListCtrl() : m_pRowTrait(new CCellRowTraitText()), m_clock([] { return std::time(nullptr); })
{
}

// Repeats much of OnDestroy for an object whose window never existed; after OnDestroy those
// members are null or empty and nothing is deleted twice. The row trait and an owned store are
// released only here, so they survive the loss of the window.
CCellListCtrl::~CCellListCtrl()
{
    DeleteSortMarker();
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
    // WM_GETFONT answers null while the control uses the system font, so a stock font stands in to
    // give GetObject something to describe.
    HFONT current = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    if (current == nullptr)
        current = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTW font{};
    ::GetObjectW(current, sizeof(font), &font);
    // The cell font has to be created before the LOGFONT is scaled below, since both fonts come
    // from the same structure.
    HFONT cell = ::CreateFontIndirectW(&font);
    // The sign is kept and the fraction is cut toward zero: a height of -11 with factor 1.5 gives
    // -16.5, stored as -16.
    font.lfHeight = static_cast<LONG>(font.lfHeight * factor);
    font.lfWidth = static_cast<LONG>(font.lfWidth * factor);
    HFONT row = ::CreateFontIndirectW(&font);
    // The factor reads -1 while WM_SETFONT is being handled and gets its real value afterwards, so
    // a handler running inside the send can tell this font change from others.
    m_dRowHeightFactor = -1.0;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(row), TRUE);
    m_dRowHeightFactor = factor;
    // The old fonts go only after the list has been given the new one, because a control keeps
    // using the handle it was given and does not copy the font.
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

// The destructor deletes the installed trait, so pass a heap object that no other list holds.
// DrawRowByTrait accepts a null trait and then leaves the row to the platform.
void CCellListCtrl::InstallRowTrait(CCellRowTrait* trait)
{
    delete m_pRowTrait;
    m_pRowTrait = trait;
}

namespace {

// The process-wide answers of IsSystemAtLeast: the highest version found met
// and the lowest found not met, as (major << 8) | minor.
int g_highestMet = 0;
// With these starting values both shortcuts miss for a real version, so the first question reaches
// the system; each answer then narrows the gap between the two bounds.
int g_lowestUnmet = 0x7FFFFFFF;

} // namespace

// Versions are ordered, so one answer settles others: once 6.0 (0x0600) is met, 5.1 (0x0501) is
// answered without a system call. The packing holds only while minor stays below 256.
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
    // Major and minor are compared in order of weight, the minor deciding only when the majors are
    // equal, so a 10.0 system meets 6.2 although 0 is less than 2.
    DWORDLONG mask = ::VerSetConditionMask(0, VER_MAJORVERSION, VER_GREATER_EQUAL);
    mask = ::VerSetConditionMask(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
    // From Windows 8.1 on the answer depends on the application manifest: a newer system the
    // manifest does not list is reported as 6.2.
    const bool met = ::VerifyVersionInfoW(&info, VER_MAJORVERSION | VER_MINORVERSION, mask) != FALSE;
    if (met)
        g_highestMet = std::max(g_highestMet, version);
    else
        g_lowestUnmet = std::min(g_lowestUnmet, version);
    return met;
}

// Asks the DLL itself, because the version loaded depends on the process's manifest and not just
// on the system. Any failure gives 0, which callers testing for at least 6 read as old controls.
int CCellListCtrl::CommonControlsMajorVersion()
{
    HMODULE module = ::LoadLibraryW(L"comctl32.dll");
    if (module == nullptr)
        return 0;
    using DllGetVersionProc = HRESULT(CALLBACK*)(DLLVERSIONINFO*);
    auto getVersion = reinterpret_cast<DllGetVersionProc>(::GetProcAddress(module, "DllGetVersion"));
    DLLVERSIONINFO info{};
    // DllGetVersion checks cbSize to learn which structure it was handed, so it must be set before
    // the call.
    info.cbSize = sizeof(info);
    const int major = getVersion != nullptr && SUCCEEDED(getVersion(&info)) ? static_cast<int>(info.dwMajorVersion) : 0;
    ::FreeLibrary(module);
    return major;
}

// The BOOL carries an HRESULT, so the usual reading is reversed: 0 (S_OK) means the theme was set,
// 1 that it could not be applied here, and a negative value that SetWindowTheme failed.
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
    // Without active theming, version 6 controls and at least system 6.0 there is no Explorer
    // look, so the flag is cleared even when the caller asked for it.
    if (!isAppThemed() || !isThemeActive() || CommonControlsVersion() < 6 || !IsSystemAtLeast(6, 0)) {
        m_bExplorer = false;
        ::FreeLibrary(theme);
        return 1;
    }
    const HRESULT result = setWindowTheme(m_hWnd, on ? L"Explorer" : L"", nullptr);
    if (SUCCEEDED(result)) {
        m_bExplorer = on;
        // These style changes go one way: calling again with false neither removes double
        // buffering nor brings the grid lines back.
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

// Column 0 of a list view carries the item label and has limits of its own, such as left
// alignment. A zero-width column in that place lets the visible ones be ordinary sub-items.
void CCellListCtrl::InsertHiddenFirstColumn()
{
    auto* trait = new CCellColumnTrait();
    // Must be set before the insert, which reads it to force the width to 0 and mark the column as
    // not shown.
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
    // Clamping first makes the trait's place and the column's place the same number, even when the
    // caller passes an index past the end.
    col = std::clamp(col, 0, GetHeaderColumnCount());
    // The trait goes in before the message is sent. OnInsertColumn runs inside that send and adds
    // a default text trait when it finds fewer traits than columns, which would leave this column
    // with two.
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
    // On refusal the trait is deleted, so the vector matches the header again; the caller must not
    // use its trait pointer after -1.
    if (index < 0) {
        DeleteColumnTrait(col);
        return -1;
    }
    // Called last, when the column exists and its trait is in place, so the trait can ask the list
    // about its own column.
    trait->OnColumnInserted(*this, index);
    return index;
}

void CCellListCtrl::StoreColumnTrait(int col, CCellColumnTrait* trait)
{
    col = std::clamp(col, 0, ColumnTraitCount());
    m_traits.insert(m_traits.begin() + col, trait);
}

// An index out of range is ignored, so OnDeleteColumn can hand over its message parameter
// unchecked.
void CCellListCtrl::DeleteColumnTrait(int col)
{
    if (col < 0 || col >= ColumnTraitCount())
        return;
    delete m_traits[col];
    m_traits.erase(m_traits.begin() + col);
}

// Gives null for an index out of range, such as the -1 that stands for no column; callers have to
// test for it.
CCellColumnTrait* CCellListCtrl::ColumnTraitAt(int col) const
{
    return col >= 0 && col < ColumnTraitCount() ? m_traits[col] : nullptr;
}

// ---- Window life -------------------------------------------------------------------------

void CCellListCtrl::PreSubclassWindow()
{
    CKitListCtrl::PreSubclassWindow();
    // A list control attached to an existing window gets no WM_CREATE, so the styles have to be
    // applied here as well as in OnCreate.
    ApplyGridStyles();
}

int CCellListCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    const int result = CKitListCtrl::OnCreate(lpCreateStruct);
    if (result != -1)
        ApplyGridStyles();
    return result;
}

// Reached from both PreSubclassWindow and OnCreate, so it must bear running twice on one window:
// style bits are or-ed in, and the tip window is created only while there is none.
void CCellListCtrl::ApplyGridStyles()
{
    // Created by code that guarantees a report list that is not owner-drawn.
    ASSERT((GetStyle() & LVS_TYPEMASK) == LVS_REPORT);
    ASSERT(!(GetStyle() & LVS_OWNERDRAWFIXED));
    // Keeps the selection visible when the focus moves elsewhere, for example into a cell's
    // editor.
    ModifyStyle(0, LVS_SHOWSELALWAYS);
    // CellRect relies on LVS_EX_SUBITEMIMAGES: without it, cells right of column 0 have no icon
    // rectangle.
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_GRIDLINES
        | LVS_EX_SUBITEMIMAGES | (IsSystemAtLeast(5, 1) ? LVS_EX_DOUBLEBUFFER : 0));
    // Has to follow the style call above, since on system 6.2 and later it takes off the grid
    // lines just set.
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

// Puts the window-bound state back to its starting values so the same object can be given a new
// window. It works before the base handler and while the header still exists, since WM_DESTROY
// reaches a parent before its children are destroyed.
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
    // A later tip window starts without tools; a leftover id would make RelayToCellTips delete one
    // it does not have.
    m_nTipTool = -1;
    DeleteSortMarker();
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

// The header does not delete the bitmaps its items show: the grid's sort
// marker goes with the grid.
void CCellListCtrl::DeleteSortMarker()
{
    if (m_hSortMarker == nullptr)
        return;
    // The destructor may come here with no window left; then the header loop is skipped and just
    // the bitmap is deleted.
    HWND header = ::IsWindow(m_hWnd) ? GetHeaderHandle() : nullptr;
    const int count = header != nullptr ? GetHeaderColumnCount() : 0;
    for (int c = 0; c < count; ++c) {
        HDITEMW item{};
        item.mask = HDI_FORMAT | HDI_BITMAP;
        ::SendMessageW(header, HDM_GETITEMW, c, reinterpret_cast<LPARAM>(&item));
        // Each item showing the marker must let go of it before DeleteObject, or the header would
        // go on painting with a dead handle. Other bitmaps and the text format bits stay as they
        // are.
        if (item.hbm == m_hSortMarker) {
            item.fmt &= ~(HDF_BITMAP | HDF_BITMAP_ON_RIGHT);
            item.hbm = nullptr;
            ::SendMessageW(header, HDM_SETITEMW, c, reinterpret_cast<LPARAM>(&item));
        }
    }
    ::DeleteObject(m_hSortMarker);
    m_hSortMarker = nullptr;
}

LRESULT CCellListCtrl::OnDeleteColumn(WPARAM wParam, LPARAM /*lParam*/)
{
    // The platform goes first: if it refuses the delete, the trait must stay, or the traits of
    // later columns would sit one place off.
    const LRESULT result = Default();
    if (result)
        DeleteColumnTrait(static_cast<int>(wParam));
    return result;
}

LRESULT CCellListCtrl::OnInsertColumn(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    const LRESULT result = Default();
    // Gives a text trait to columns inserted by the plain message. With 3 columns and 3 traits, a
    // plain insert makes 4 columns against 3 traits, so one is added; InsertTraitColumn has
    // already raised the traits to 4, so nothing is.
    if (result >= 0 && ColumnTraitCount() < GetHeaderColumnCount())
        StoreColumnTrait(static_cast<int>(result), new CCellColumnTraitText());
    return result;
}

// ---- Tooltips -----------------------------------------------------------------------------------

CPoint CCellListCtrl::CursorPoint() const
{
    // This is the position when the message was posted, in screen coordinates, not where the mouse
    // is by now.
    const DWORD position = ::GetMessagePos();
    // The casts to short keep the sign for monitors left of or above the primary one: 0xFFF6 has
    // to become -10, not 65526.
    CPoint point(static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position)));
    ScreenToClient(&point);
    return point;
}

bool CCellListCtrl::GetCellTipText(int row, int col, CString& text)
{
    // The check must come before CellTextOf, which takes row -1 as a request for the column title
    // and would show that over empty space.
    if (row == -1 || col == -1)
        return false;
    return CellTextOf(row, col, text);
}

// The id is row * 1000 + col, so row 2, column 3 gives 2003; ids stay distinct below 1000 columns.
// A miss gives -1001, not -1, and so counts as a tool for which OnTipText finds no text. Only a
// refusal by WantsTooltip means no tool.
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
        // No text is fetched here; the tip window asks for it when about to show, and OnTipText
        // answers.
        pTI->lpszText = LPSTR_TEXTCALLBACKW;
        // The tool covers the whole client area, so the tip window cannot notice a move between
        // cells; RelayToCellTips does that by comparing ids.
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
            // Moving from row 2, column 3 to column 4 removes tool 2003 and adds 2004. The tip
            // window finds a tool by window and id together, so both are filled in.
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
    // Relayed after the swap, so that the tip window matches this very move against the new cell's
    // tool.
    RelayAsCurrent(m_hCellTips, m_hWnd, message, wParam, lParam);
}

bool CCellListCtrl::OnTipText(const NMHDR* hdr)
{
    int col = -1;
    const int row = HitCell(CursorPoint(), col);
    CString text;
    if (!GetCellTipText(row, col, text) || text.IsEmpty())
        return false;
    // A tooltip breaks lines only once a maximum width is set; a very large one leaves the text's
    // own line breaks as the practical limit.
    if (m_nTipMaxWidth > 0)
        ::SendMessageW(hdr->hwndFrom, TTM_SETMAXTIPWIDTH, 0, m_nTipMaxWidth);
    if (hdr->code == TTN_GETDISPINFOA) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(const_cast<NMHDR*>(hdr));
        // Whole characters only, at most 79 bytes in the system code page.
        int used = 0;
        for (int i = 0; i < text.GetLength(); ++i) {
            char bytes[8];
            const int n = ::WideCharToMultiByte(CP_ACP, 0, text.GetString() + i, 1, bytes, 8, nullptr, nullptr);
            // With 78 bytes used, a two-byte character would make 80 and ends the loop, so no half
            // character is left before the closing null.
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
        // wcsncpy writes no null when the text has 79 characters or more, so the last of the 80
        // places is closed by hand.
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
    // The focus cell lies in the focused row, so repainting that one row is enough; with no
    // focused row just the column is remembered.
    const int row = GetNextItem(-1, LVNI_FOCUSED);
    CRect bounds;
    if (row >= 0 && GetItemRect(row, &bounds, LVIR_BOUNDS)) {
        InvalidateRect(&bounds, TRUE);
        UpdateWindow();
    }
}

// A column of -1 means no focus cell. Stepping right from there enters the first shown column, and
// stepping left off the first column returns to it.
void CCellListCtrl::StepFocusColumn(bool toRight)
{
    if (GetItemCount() == 0) {
        SetFocusColumn(-1, false);
        return;
    }
    int col = m_nFocusColumn;
    if (col != -1) {
        // Steps follow the order on screen, not the column indexes: with order 2, 0, 1 and focus
        // on column 0, right goes to column 1 and left to column 2.
        const std::vector<int> order = GetColumnOrder();
        const auto at = std::find(order.begin(), order.end(), col);
        const int position = static_cast<int>(at - order.begin()) + (toRight ? 1 : -1);
        if (position >= 0 && position < static_cast<int>(order.size())) {
            // A hidden neighbour is not skipped over: stepping right stays where it is, and
            // stepping left gives up the focus cell, as at the left end.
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
    // Header rectangles do not move with the list's scrolling, so the scroll position is taken off
    // to get client coordinates.
    const int x1 = item.left - scroll;
    const int x2 = item.right - scroll;
    CRect client;
    GetClientRect(&client);
    if (partialOk && x1 < client.right && x2 > 0)
        return true;
    int amount = 0;
    // A column wider than the view, or cut off at the left, is aligned by its left edge; otherwise
    // the list scrolls just far enough. An item from 300 to 400 with scroll 50 and a view 320 wide
    // ends at 350, so it scrolls by 30.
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
    // Callers rely on a miss giving -1 for the column too, whatever sub-item the hit test left in
    // the structure.
    col = hit.iItem >= 0 ? hit.iSubItem : -1;
    return hit.iItem;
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
    // 0 means no edit, 2 an edit that starts without the platform seeing the click, and any other
    // value an edit after normal click handling.
    int r = ClickStartsEdit(row, col, point, false);
    if (r != 2) {
        SetFocusColumn(col, false);
        CKitListCtrl::OnLButtonDown(nFlags, point);
        // Code run during the base handler may have moved the focus column. The clicked column is
        // then put back, and the edit is dropped.
        if (m_nFocusColumn != col) {
            SetFocusColumn(col, false);
            r = 0;
        }
        // Without full-row select the platform selects only on the first
        // column's label: a click on another cell focuses and selects its
        // row here.
        if (!(GetExtendedStyle() & LVS_EX_FULLROWSELECT) && GetNextItem(-1, LVNI_FOCUSED) != row) {
            if (!KeyDown(VK_CONTROL) && !KeyDown(VK_SHIFT)) {
                // Index -1 addresses every row, so the old selection is cleared before this row is
                // selected. With Ctrl or Shift held, only the focus moves and the selection stays.
                SetItemState(-1, 0, LVIS_SELECTED);
                SetItemState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
            } else {
                SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
            }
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
    // The answers read as in OnLButtonDown: 2 keeps the click from the platform, 0 starts no edit.
    const int r = ClickStartsEdit(row, col, point, true);
    if (r != 2)
        CKitListCtrl::OnLButtonDblClk(nFlags, point);
    if (r != 0)
        StartCellEdit(row, col, point);
}

// ---- Cells, text, clipboard ------------------------------------------------------------

HFONT CCellListCtrl::GetDrawFont() const
{
    // Once SetRowHeightFactor has run, the window font is the scaled one that sets the row height,
    // so cell text must use the separate copy.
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
    // A failed query answers -1, which CellRect takes as a cell without an image.
    if (!SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
        return -1;
    return item.iImage;
}

// Kind 1 is the icon, kind 2 the text, anything else the whole cell. False means the cell has no
// such part or the list gave no rectangle. Each successful path ends in PlaceRowRect, so a derived
// list that moves rows gets its say.
bool CCellListCtrl::CellRect(int row, int col, int kind, CRect& rect) const
{
    RECT header{};
    ::SendMessageW(GetHeaderHandle(), HDM_GETITEMRECT, col, reinterpret_cast<LPARAM>(&header));
    const int width = header.right - header.left;
    if (kind == 1 && col > 0 && !(GetExtendedStyle() & LVS_EX_SUBITEMIMAGES))
        return false;
    if (kind == 1 && CellImage(row, col) == -1)
        return false;
    // The label rectangle begins right of the check box, so the text area does not cover it.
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
        // For column 0 the platform's bounds span the whole row, so the cell is measured back from
        // the label's right edge: a label from 20 to 120 and a header width of 120 give 0 to 120.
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
    // Row -1 stands for the header, which lets RowTextOf build the title line with the same loop
    // as a data row. Titles are cut at 255 characters, and a failed query leaves an empty text.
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
    // Cells come in screen order without hidden columns, so copied text matches what the user
    // sees.
    for (int col : GetColumnOrder()) {
        if (!IsColumnShown(col))
            continue;
        CString cell;
        CellTextOf(row, col, cell);
        // A flag is used rather than a test for empty text, so that an empty first cell still gets
        // its tab: an empty cell and "b" give a tab and then "b".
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
    // One selected row with a focus cell yields that cell's text alone, without titles even when
    // withHeader is set.
    if (selected == 1 && m_nFocusColumn != -1)
        return CellTextOf(static_cast<int>(SendMessage(LVM_GETSELECTIONMARK)), m_nFocusColumn, text);
    // False tells the caller there is nothing to copy, so CopySelectionToClipboard leaves the
    // clipboard as it was.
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

HGLOBAL CCellListCtrl::GlobalTextOf(const CString& text)
{
    // The closing null is counted in, as CF_UNICODETEXT needs it: "ab" takes 3 characters, 6
    // bytes.
    const size_t bytes = (static_cast<size_t>(text.GetLength()) + 1) * sizeof(wchar_t);
    // The clipboard requires a movable block, which is why the memory must be locked before it is
    // written.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    void* target = memory != nullptr ? ::GlobalLock(memory) : nullptr;
    if (target == nullptr) {
        if (memory != nullptr)
            ::GlobalFree(memory);
        return nullptr;
    }
    memcpy(target, text.GetString(), bytes);
    ::GlobalUnlock(memory);
    return memory;
}

bool CCellListCtrl::CopySelectionToClipboard()
{
    CString text;
    if (!SelectionTextOf(text, true))
        return false;
    // The block is made before the clipboard is opened, so running out of memory does not cost the
    // user the present contents.
    HGLOBAL memory = GlobalTextOf(text);
    if (memory == nullptr)
        return false;
    if (!::OpenClipboard(m_hWnd)) {
        ::GlobalFree(memory);
        return false;
    }
    // Once SetClipboardData succeeds the system owns the block, so it is freed on the failure
    // paths alone.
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
    // False says no colours were chosen; a derived list overrides this and writes into the
    // references.
    return false;
}

bool CCellListCtrl::ApplyCellColors(NMLVCUSTOMDRAW* draw)
{
    // The references point straight at the draw structure's colour fields, so what GetCellColors
    // writes there takes effect without copying.
    return GetCellColors(static_cast<int>(draw->nmcd.dwItemSpec), draw->iSubItem, draw->clrText, draw->clrTextBk);
}

void CCellListCtrl::DrawRowByTrait(int row, NMLVCUSTOMDRAW* draw, LRESULT* result)
{
    if (CCellRowTrait* trait = GetRowTraitFor(row))
        trait->CustomDrawRow(*this, draw, result);
}

void CCellListCtrl::DrawCellByTrait(int /*row*/, int col, NMLVCUSTOMDRAW* draw, LRESULT* result)
{
    // A hidden column still gets draw calls, so default drawing is switched off for it and its
    // trait is not asked.
    if (!IsColumnShown(col))
        *result = CDRF_SKIPDEFAULT;
    else if (CCellColumnTrait* trait = ColumnTraitAt(col))
        trait->CustomDrawCell(*this, draw, result);
}

bool CCellListCtrl::ApplyCellFont(NMLVCUSTOMDRAW* draw, LOGFONTW& font)
{
    return GetCellFontOverride(static_cast<int>(draw->nmcd.dwItemSpec), draw->iSubItem, font);
}

// Each stage must ask for the next: the answer to the list's prepaint brings the item stages, and
// the answer to an item's prepaint brings its sub-items and its postpaint.
BOOL CCellListCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    *pResult = CDRF_DODEFAULT;
    *pResult = 0;
    const int row = static_cast<int>(draw->nmcd.dwItemSpec);
    // The sub-item flag comes combined with an item stage, so it is tested as a bit before the
    // switch, which compares whole values. The row trait goes first and can keep the column trait
    // out by setting CDRF_SKIPDEFAULT.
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
        // The notify flags are set before the trait is called, so the trait can add to them or
        // replace them.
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
    // The ranks live on ReorderRows' stack, which is enough because the sort finishes before its
    // message returns. They lie between 0 and the row count, so the subtraction cannot overflow.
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

// Turns the wanted order into ranks and lets the list sort by them. For rows A, B, C and newOrder
// 2, 0, 1 the ranks are 1, 2, 0, giving C, A, B. Only the size is checked, so the caller must pass
// each old index exactly once.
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
    // Runs whether or not the sort succeeded: each row's tag still tells which saved item data
    // belongs to it, and that data must go back.
    for (int row = 0; row < count; ++row) {
        moved[row] = static_cast<int>(GetItemData(row));
        SetRowData(row, saved[static_cast<size_t>(moved[row])]);
    }
    // Cleared before OnRowsReordered, so item changes made from there are reported normally again.
    m_bRetagging = false;
    if (sorted)
        OnRowsReordered(moved);
    return sorted != FALSE;
}

BOOL CCellListCtrl::OnItemChangeWhileRetagging(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // The zero result also lets LVN_ITEMCHANGING go ahead; a nonzero one would forbid the change
    // and leave the row without its tag.
    if (m_bRetagging)
        return TRUE;  // eaten while rows carry their tags
    // Check boxes of an owner-data list: the state image says checked (2) or not (1).
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    if (pNMHDR->code == LVN_ITEMCHANGED && (GetStyle() & LVS_OWNERDATA)
        && (GetExtendedStyle() & LVS_EX_CHECKBOXES) && (change->uChanged & LVIF_STATE) && change->iSubItem == 0
        && change->iItem >= 0) {  // -1 is every row at once (the style applied), not a click
        // The state image index sits in bits 12 to 15, so 0x2000 becomes 2. An index of 0, no
        // state image, reports nothing.
        const UINT image = (change->uNewState & LVIS_STATEIMAGEMASK) >> 12;
        if (image == 1)
            OnVirtualRowCheckChanged(change->iItem, false);
        else if (image == 2)
            OnVirtualRowCheckChanged(change->iItem, true);
    }
    return FALSE;
}
