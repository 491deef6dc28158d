// KitListBase.cpp: CKitListBase (see KitListBase.h).
#include "toolkit/controls/KitListBase.h"

#include <algorithm>
#include <vector>

#include "platform/core/Resources.h"
#include "platform/ui/DC.h"
#include "toolkit/controls/KitControlServices.h"
#include "toolkit/controls/KitHeaderCtrlTheme.h"
#include "toolkit/drawing/DCGuards.h"

// Gives a list view its colouring, sorting, column sizing and row editing through m_pListCtrl,
// which stays null until something else sets it. The OnList... methods take the list's messages:
// custom draw picks text and background for each cell, paint lays a band under the sorted column,
// and notify handles heading clicks, width limits and locking. Most column work needs report view
// and asks HeaderWindow for the header again on each call, giving up when there is none. Column
// numbers come in two kinds, the column index and the position on screen, with HDM_ORDERTOINDEX
// turning the second into the first. Set the owner window before calling the methods that use
// m_pListCtrl without checking it.
CKitListBase::CKitListBase()
    : m_nMinColWidth(0), m_nMaxColWidth(::GetSystemMetrics(SM_CXFULLSCREEN)), m_nSortColumn(-1),
      m_bUseToolkitFont(false), m_bSaveColumnWidths(false), m_bCustomColors(false), m_bRowColors(false),
      m_bSortColors(false), m_bSortAscending(true), m_bColumnsLocked(false), m_crCustomText(COLORREF(-1)),
      m_crCustomBack(COLORREF(-1)), m_crSortText(0), m_crSortBack(0), m_listRowColors(10), m_pListCtrl(nullptr)
{
    // Runs after the custom colours have been set to COLORREF(-1), since the sort colours are
    // worked out from them. With those unset, the system window colours are the starting point.
    RefreshMetrics();
}

CKitListBase::~CKitListBase() = default;

// ---- Helpers ------------------------------------------------------------------------------

BOOL CKitListBase::HasOwnerWindow() const
{
    return m_pListCtrl != nullptr && ::IsWindow(m_pListCtrl->m_hWnd);
}

BOOL CKitListBase::IsReportView() const
{
    return HasOwnerWindow() && (m_pListCtrl->GetStyle() & LVS_TYPEMASK) == LVS_REPORT;
}

// The header is the list view's child window with control id 0. It is looked up on each call
// instead of being cached, so a header that has gone yields null and not a stale handle.
HWND CKitListBase::HeaderWindow() const
{
    if (!HasOwnerWindow())
        return nullptr;
    HWND header = ::GetDlgItem(m_pListCtrl->m_hWnd, 0);
    return header != nullptr && ::IsWindow(header) ? header : nullptr;
}

// Takes a column index, not a screen position; callers that walk the columns as displayed must
// translate with HDM_ORDERTOINDEX first. It sends to m_pListCtrl without a check, so the caller
// must have made sure of the list.
int CKitListBase::ColumnWidth(int nCol) const
{
    return int(m_pListCtrl->SendMessage(LVM_GETCOLUMNWIDTH, WPARAM(nCol)));
}

CHeaderCtrl* CKitListBase::GetHeaderCtrl() const
{
    // CWnd::FromHandle gives the permanent object when the header has been subclassed, otherwise a
    // temporary wrapper, so the returned pointer should be used at once and not stored.
    HWND header = HeaderWindow();
    return header != nullptr ? static_cast<CHeaderCtrl*>(CWnd::FromHandle(header)) : nullptr;
}

CKitHeaderCtrl* CKitListBase::GetToolkitHeader() const
{
    CWnd* header = GetHeaderCtrl();
    // A header that was never attached to a toolkit object fails this class test, so callers get
    // null and skip the sort arrow work.
    return header != nullptr && header->IsKindOf(RUNTIME_CLASS(CKitHeaderCtrl))
        ? static_cast<CKitHeaderCtrl*>(header) : nullptr;
}

// ---- Colours ------------------------------------------------------------------------------

COLORREF CKitListBase::GetCustomTextColor() const
{
    // A custom colour counts only when the m_bCustomColors switch is on and the value is not
    // COLORREF(-1), the mark for "not set". Otherwise the current system colour is read afresh.
    return m_bCustomColors && m_crCustomText != COLORREF(-1) ? m_crCustomText : ::GetSysColor(COLOR_WINDOWTEXT);
}

COLORREF CKitListBase::GetCustomBackColor() const
{
    return m_bCustomColors && m_crCustomBack != COLORREF(-1) ? m_crCustomBack : ::GetSysColor(COLOR_WINDOW);
}

COLORREF CKitListBase::GetSortTextColor() const
{
    if (m_crSortText != COLORREF(-1))
        return m_crSortText;
    return GetCustomTextColor();
}

COLORREF CKitListBase::GetSortBackColor() const
{
    if (m_crSortBack != COLORREF(-1))
        return m_crSortBack;
    return GetCustomBackColor();
}

// Overwrites the maximum width and both sort colours, so values assigned to them earlier are lost.
// The sort colours are snapshots: after a change to the custom colours they stay as they were
// until this runs again.
void CKitListBase::RefreshMetrics()
{
    m_nMaxColWidth = ::GetSystemMetrics(SM_CXFULLSCREEN);
    m_crSortText = GetCustomTextColor();
    const COLORREF back = GetCustomBackColor();
    // The sort background is the normal one scaled by 247/255 per channel, a slightly darker
    // shade: 255 becomes 247, 128 becomes 124, and 0 stays 0, so a black background gets no
    // visible band.
    m_crSortBack = RGB(MulDiv(GetRValue(back), 247, 255), MulDiv(GetGValue(back), 247, 255),
        MulDiv(GetBValue(back), 247, 255));
}

void CKitListBase::OnListSettingChange()
{
    RefreshMetrics();
}

// Linear search by row number. The pointer leads into the list's own entry, so ColorRow can change
// it in place; null means the row has no colours of its own.
CKitListBase::ROWCOLOR* CKitListBase::FindRowColor(int iRow)
{
    for (POSITION pos = m_listRowColors.GetHeadPosition(); pos != nullptr;) {
        ROWCOLOR& entry = m_listRowColors.GetNext(pos);
        if (entry.iRow == iRow)
            return &entry;
    }
    return nullptr;
}

void CKitListBase::ColorRow(int iRow, COLORREF crText, COLORREF crBack, BOOL bRedraw)
{
    // The initialiser follows the structure's order, background before text, which is the reverse
    // of the parameters.
    ROWCOLOR rc = {iRow, crBack, crText};
    ColorRow(rc, bRedraw);
}

// Keeps one entry per row number by updating an existing entry instead of adding a second. Entries
// belong to the number, not to the item: CopyRow and MoveRow do not renumber them. The colours
// show only while m_bRowColors is set, which this method leaves alone.
void CKitListBase::ColorRow(const ROWCOLOR& rc, BOOL bRedraw)
{
    if (ROWCOLOR* entry = FindRowColor(rc.iRow)) {
        entry->crText = rc.crText;
        entry->crBack = rc.crBack;
    } else {
        m_listRowColors.AddHead(rc);
    }
    if (HasOwnerWindow() && bRedraw) {
        const int top = m_pListCtrl->GetTopIndex();
        // The upper bound is inclusive because GetCountPerPage counts only fully visible rows.
        // With top row 10 and 20 per page, rows 10 to 30 trigger the redraw, row 30 being the one
        // that may be partly visible.
        if (rc.iRow >= top && rc.iRow <= top + m_pListCtrl->GetCountPerPage())
            m_pListCtrl->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

void CKitListBase::OnListCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMLVCUSTOMDRAW* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    *pResult = CDRF_DODEFAULT;
    const DWORD stage = draw->nmcd.dwDrawStage;
    if (stage == CDDS_PREPAINT || stage == CDDS_ITEMPREPAINT) {
        *pResult = CDRF_NOTIFYSUBITEMDRAW;
        return;
    }
    if (stage != (CDDS_ITEMPREPAINT | CDDS_SUBITEM) || m_pListCtrl == nullptr)
        return;
    const int row = int(draw->nmcd.dwItemSpec);
    ROWCOLOR* entry = FindRowColor(row);
    const bool sortCell = m_bSortColors && draw->iSubItem == m_nSortColumn;
    const bool selected = m_pListCtrl->GetItemState(row, LVIS_SELECTED) == LVIS_SELECTED;
    const bool rowColour = m_bRowColors && entry != nullptr && !selected;
    // The order of the tests is the priority: disabled list, row colour, sorted column, custom
    // colours, system colours. Row colours give way on a selected row, while the sort and custom
    // branches do not look at the selection.
    if (!m_pListCtrl->IsWindowEnabled()) {
        draw->clrText = ::GetSysColor(COLOR_WINDOWTEXT);
        draw->clrTextBk = ::GetSysColor(COLOR_BTNFACE);
    } else if (rowColour) {
        draw->clrText = entry->crText;
        // Where a coloured row crosses the sorted column, the cell keeps the row's text colour but
        // takes the sort background, so the band runs unbroken down the list.
        draw->clrTextBk = sortCell ? GetSortBackColor() : entry->crBack;
    } else if (sortCell) {
        draw->clrText = GetSortTextColor();
        draw->clrTextBk = GetSortBackColor();
    } else if (m_bCustomColors) {
        draw->clrText = GetCustomTextColor();
        draw->clrTextBk = GetCustomBackColor();
    } else if (!selected) {
        // A selected row keeps the colours the list view put in the
        // notification, so its selection shows.
        draw->clrText = ::GetSysColor(COLOR_WINDOWTEXT);
        draw->clrTextBk = ::GetSysColor(COLOR_WINDOW);
    }
}

// ---- Painting ---------------------------------------------------------------------------

void CKitListBase::OnListPaint()
{
    CPaintDC paintDC(m_pListCtrl);
    HWND header = IsReportView() ? HeaderWindow() : nullptr;
    if (header != nullptr) {
        CRect rcHeader;
        ::GetWindowRect(header, &rcHeader);
        m_pListCtrl->ScreenToClient(&rcHeader);
        // The header is a child window that paints itself; leaving its area out keeps the list's
        // buffer from being drawn over it.
        paintDC.ExcludeClipRect(&rcHeader);
    }
    COLORREF back = GetCustomBackColor();
    if (!m_pListCtrl->IsWindowEnabled())
        back = ::GetSysColor(COLOR_BTNFACE);
    CRect rcClient;
    m_pListCtrl->GetClientRect(&rcClient);
    {
        // The inner block ends the buffer's life before paintDC, on which it is built, closes the
        // paint cycle.
        CKitBufferDC dc(paintDC.m_hDC, rcClient);
        dc.FillSolidRect(&rcClient, back);
        if (header != nullptr) {
            // The position starts at zero through the initialiser, so a list without a horizontal
            // scroll bar gets no shift if the call fails.
            SCROLLINFO scroll = {sizeof(scroll), SIF_POS};
            ::GetScrollInfo(m_pListCtrl->m_hWnd, SB_HORZ, &scroll);
            CRect column = rcClient;
            column.left -= scroll.nPos;
            const int count = int(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
            // Walks the columns in screen order, since each left edge is the sum of the widths
            // before it. With a scroll position of 50 and widths 100 and 80, the first column
            // spans -50 to 50 and the second 50 to 130. The band fills the full client height, so
            // it also shows below the last row.
            for (int i = 0; i < count; ++i) {
                const int index = int(::SendMessageW(header, HDM_ORDERTOINDEX, WPARAM(i), 0));
                const int width = ColumnWidth(index);
                column.right = column.left + width;
                if (m_bSortColors && index == m_nSortColumn) {
                    dc.FillSolidRect(&column, GetSortBackColor());
                    break;
                }
                column.left += width;
            }
        }
        // The list view draws itself into the buffer, passed as wParam, after the background and
        // band are in place; the other order would cover the rows.
        m_pListCtrl->DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc.m_hDC), 0);
        if (header != nullptr) {
            ::InvalidateRect(header, nullptr, TRUE);
            ::UpdateWindow(header);
        }
    }
}

LRESULT CKitListBase::OnListPrintClient(WPARAM wParam, LPARAM lParam)
{
    // Erases first so that the printed image has a background under the items; wParam carries the
    // target device context for both messages.
    m_pListCtrl->DefWindowProc(WM_ERASEBKGND, wParam, 0);
    return m_pListCtrl->DefWindowProc(WM_PRINTCLIENT, wParam, lParam);
}

// Must run while the list and its header still exist, because SaveColumnWidths reads the widths
// from the live windows and writes nothing without a header.
void CKitListBase::OnListDestroy()
{
    if (m_bSaveColumnWidths)
        SaveColumnWidths();
}

// ---- Sorting and header --------------------------------------------------------------

int CKitListBase::SetSortColumn(int nCol, BOOL bAscending)
{
    const int previous = m_nSortColumn;
    m_nSortColumn = nCol;
    // Only the value 1 is recorded as ascending, so callers should pass TRUE and not just a
    // nonzero value.
    m_bSortAscending = (bAscending == 1);
    CKitHeaderCtrl* header = GetToolkitHeader();
    if (header != nullptr && ::IsWindow(header->m_hWnd))
        return header->SetSortImage(nCol, bAscending);
    return previous;
}

// Does no sorting here and just reports success; OnListNotify calls it after a heading click, once
// the new column and direction are stored.
BOOL CKitListBase::SortByColumn(int, BOOL)
{
    return TRUE;
}

BOOL CKitListBase::AttachHeader(BOOL bBoldFont)
{
    // Refuses a second attach, since m_wndHeader can hold one window at a time. The view must
    // already be in report mode for a header to be found.
    if (!IsReportView() || m_wndHeader.m_hWnd != nullptr)
        return FALSE;
    HWND header = HeaderWindow();
    if (header == nullptr || !m_wndHeader.SubclassWindow(header))
        return FALSE;
    m_wndHeader.InitializeHeader(bBoldFont);
    return TRUE;
}

void CKitListBase::SetColumnsLocked(BOOL bLocked)
{
    m_bColumnsLocked = bLocked != FALSE;
}

BOOL CKitListBase::OnListNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    NMHEADERW* header = reinterpret_cast<NMHEADERW*>(lParam);
    switch (header->hdr.code) {
    case HDN_ITEMCHANGINGA:
    case HDN_ITEMCHANGINGW:
    case HDN_ENDTRACKW:
        // Raises the proposed width inside the notification itself, so the header goes on with the
        // corrected value. The mask is tested first because cxy has meaning only when HDI_WIDTH is
        // set.
        if (header->pitem != nullptr && (header->pitem->mask & HDI_WIDTH) && header->pitem->cxy < m_nMinColWidth)
            header->pitem->cxy = m_nMinColWidth;
        break;
    case HDN_BEGINTRACKA:
    case HDN_BEGINTRACKW:
    case HDN_DIVIDERDBLCLICKA:
    case HDN_DIVIDERDBLCLICKW:
        // The result 1 makes the header refuse the drag or the double-click on the divider, and
        // the early return skips the default handling. Width changes made by code in this class do
        // not consult the lock.
        if (m_bColumnsLocked) {
            *pResult = 1;
            return TRUE;
        }
        break;
    case HDN_ITEMCLICKA:
    case HDN_ITEMCLICKW:
        if (CKitHeaderCtrl* kitHeader = GetToolkitHeader()) {
            bool ascending;
            // A left click on a new column starts ascending, and another on the same column
            // reverses it. With column 2 ascending, clicking 2 gives descending, clicking 2 again
            // ascending, and clicking 3 ascending. The right button keeps the header's present
            // direction; other buttons leave the sort as it is.
            if (header->iButton == 0)
                ascending = header->iItem != m_nSortColumn || !m_bSortAscending;
            else if (header->iButton == 1)
                ascending = kitHeader->m_bAscending != FALSE;
            else
                break;
            m_nSortColumn = header->iItem;
            m_bSortAscending = ascending;
            kitHeader->SetSortImage(header->iItem, ascending);
            SortByColumn(header->iItem, ascending);
        }
        break;
    default:
        break;
    }
    return DefaultListNotify(wParam, lParam, pResult);
}

// ---- Column widths ---------------------------------------------------------------------

void CKitListBase::EnableColumnWidthSaving(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    m_bSaveColumnWidths = true;
    m_strSection = lpszSection != nullptr ? lpszSection : L"Settings";
    m_strEntry = lpszEntry != nullptr ? lpszEntry : L"Column Info";
    if (lpszDefault != nullptr)
        m_strDefault = lpszDefault;
    RestoreColumnWidths();
}

// The string keeps one "%d," field per column in column-index order, the
// order in which GetStoredColumnWidth reads it back, so a column whose
// heading was dragged elsewhere still gets its own width.
void CKitListBase::SaveColumnWidths()
{
    HWND header = IsReportView() ? HeaderWindow() : nullptr;
    if (header == nullptr)
        return;
    CString widths;
    const int count = int(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        widths.AppendFormat(L"%d,", ColumnWidth(i));
    KitWriteProfileString(m_strSection, m_strEntry, widths);
}

int CKitListBase::GetStoredColumnWidth(int nCol)
{
    const CString stored = KitGetProfileString(m_strSection, m_strEntry, m_strDefault);
    if (!stored.IsEmpty()) {
        int field = 0, start = 0;
        // Skips nCol commas. For "100,80,120," and column 2, start goes from 0 to 4 to 7 and the
        // field read is "120". Column 3 would start at 11, the length of the string, and so falls
        // through to the current width, as does a missing or empty field.
        while (field < nCol && start >= 0) {
            start = stored.Find(L',', start);
            if (start >= 0)
                ++start;
            ++field;
        }
        if (start >= 0 && start < stored.GetLength()) {
            int end = stored.Find(L',', start);
            const CString text = end < 0 ? stored.Mid(start) : stored.Mid(start, end - start);
            if (!text.IsEmpty())
                return _wtoi(text);
        }
    }
    return ColumnWidth(nCol);
}

void CKitListBase::RestoreColumnWidth(int nCol)
{
    m_pListCtrl->SendMessage(LVM_SETCOLUMNWIDTH, WPARAM(nCol), MAKELPARAM(GetStoredColumnWidth(nCol), 0));
}

void CKitListBase::RestoreColumnWidths()
{
    HWND header = IsReportView() ? HeaderWindow() : nullptr;
    if (header == nullptr)
        return;
    // Goes by screen position but translates to the index before restoring, so each column still
    // gets the field saved under its own index.
    for (int i = 0; i < int(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)); ++i)
        RestoreColumnWidth(int(::SendMessageW(header, HDM_ORDERTOINDEX, WPARAM(i), 0)));
}

// A negative nCol sizes all columns; otherwise nCol is one screen position. Outside report view
// GetColumnCount gives -1, so the negative case ends without a pass through the loop.
void CKitListBase::AutoSizeColumn(int nCol)
{
    HWND header = HeaderWindow();
    if (header == nullptr)
        return;
    m_pListCtrl->SetRedraw(FALSE);
    const int last = nCol < 0 ? GetColumnCount() - 1 : nCol;
    CKitHeaderCtrl* kitHeader = GetToolkitHeader();
    for (int i = std::max(nCol, 0); i <= last; ++i) {
        const int index = int(::SendMessageW(header, HDM_ORDERTOINDEX, WPARAM(i), 0));
        // Measuring changes the real column: the list view fits it to its contents and the width
        // is read back. Redrawing is off around the loop so these intermediate widths are not
        // seen.
        m_pListCtrl->SendMessage(LVM_SETCOLUMNWIDTH, WPARAM(index), MAKELPARAM(LVSCW_AUTOSIZE, 0));
        const int contents = ColumnWidth(index);
        wchar_t text[257] = {};
        LVCOLUMNW column = {};
        column.mask = LVCF_TEXT;
        column.pszText = text;
        column.cchTextMax = 256;
        m_pListCtrl->SendMessage(LVM_GETCOLUMNW, WPARAM(index), reinterpret_cast<LPARAM>(&column));
        HDC screen = ::GetDC(nullptr);
        HFONT font = reinterpret_cast<HFONT>(::SendMessageW(header, WM_GETFONT, 0, 0));
        HGDIOBJ old = font ? ::SelectObject(screen, font) : nullptr;
        SIZE size = {};
        ::GetTextExtentPoint32W(screen, text, int(wcslen(text)), &size);
        if (old != nullptr)
            ::SelectObject(screen, old);
        ::ReleaseDC(nullptr, screen);
        int required = size.cx + 12;
        if (kitHeader != nullptr && kitHeader->HasSortArrow() && i == m_nSortColumn)
            required = size.cx + 36;
        // The wider of contents and heading wins, then the limits apply. Contents of 90 and a
        // heading text of 100, which needs 112 with its 12 of padding, give 112. The maximum is
        // tested last, so it prevails if the two limits ever cross.
        int width = std::max(contents, required);
        if (width < m_nMinColWidth)
            width = m_nMinColWidth;
        if (width > m_nMaxColWidth)
            width = m_nMaxColWidth;
        m_pListCtrl->SendMessage(LVM_SETCOLUMNWIDTH, WPARAM(index), MAKELPARAM(width, 0));
    }
    m_pListCtrl->SetRedraw(TRUE);
    m_pListCtrl->Invalidate(TRUE);
}

// ---- Styles and columns ------------------------------------------------------------------

void CKitListBase::SetListExtendedStyle(DWORD dwExStyle)
{
    // Only adds styles, because the current ones are merged in; use ModifyListExtendedStyle to
    // remove some.
    m_pListCtrl->SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(dwExStyle | GetListExtendedStyle()));
}

DWORD CKitListBase::GetListExtendedStyle()
{
    return DWORD(m_pListCtrl->SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE));
}

BOOL CKitListBase::ModifyListExtendedStyle(DWORD dwRemove, DWORD dwAdd)
{
    if (m_pListCtrl == nullptr)
        return FALSE;
    const DWORD current = GetListExtendedStyle();
    // Removal comes before addition, so a bit in both arguments ends up set. Current 0x21 with
    // 0x01 removed and 0x10 added gives 0x30. If nothing changes, no message is sent and the
    // result is FALSE.
    const DWORD style = dwAdd | (current & ~dwRemove);
    if (style == current)
        return FALSE;
    m_pListCtrl->SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(style));
    return TRUE;
}

// Returns -1, not 0, when there is no header or no report view, so callers can tell that apart
// from a list with no columns.
int CKitListBase::GetColumnCount()
{
    HWND header = IsReportView() ? HeaderWindow() : nullptr;
    return header != nullptr ? int(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : -1;
}

int CKitListBase::AddColumn(LPCTSTR lpszHeading, int nWidth, int nFormat)
{
    HWND header = IsReportView() ? HeaderWindow() : nullptr;
    if (header == nullptr)
        return -1;
    const int count = int(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    // A width of -1 copies the width of the column with the highest index. In a list without
    // columns there is nothing to copy, and the zeroed structure gives a width of 0.
    if (nWidth == -1) {
        HDITEMW item = {};
        item.mask = HDI_WIDTH;
        ::SendMessageW(header, HDM_GETITEMW, WPARAM(count - 1), reinterpret_cast<LPARAM>(&item));
        nWidth = item.cxy;
    }
    LVCOLUMNW column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = nFormat;
    column.cx = nWidth;
    column.pszText = const_cast<LPWSTR>(lpszHeading);
    column.iSubItem = count;
    return int(m_pListCtrl->SendMessage(LVM_INSERTCOLUMNW, WPARAM(count), reinterpret_cast<LPARAM>(&column)));
}

// Inserts at positions 0 to nCols - 1 with matching subitem numbers, which suits a list that has
// no columns yet. A failure stops the work but leaves the columns already inserted. Both arrays
// need at least nCols elements.
BOOL CKitListBase::BuildColumns(int nCols, int* pWidths, LPCTSTR* pHeadings)
{
    for (int i = 0; i < nCols; ++i) {
        LVCOLUMNW column = {};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        column.cx = pWidths[i];
        column.pszText = const_cast<LPWSTR>(pHeadings[i]);
        column.iSubItem = i;
        if (m_pListCtrl->SendMessage(LVM_INSERTCOLUMNW, WPARAM(i), reinterpret_cast<LPARAM>(&column)) == -1)
            return FALSE;
    }
    return TRUE;
}

BOOL CKitListBase::BuildColumnsFromResources(int nCols, int* pWidths, int* pStringIds)
{
    // Leaves before the vectors are made, as a negative count would turn into a huge size.
    if (nCols <= 0)
        return TRUE;
    std::vector<CString> headings(nCols);
    std::vector<LPCTSTR> pointers(nCols);
    for (int i = 0; i < nCols; ++i) {
        if (!headings[i].LoadString(UINT(pStringIds[i])))
            headings[i].Empty();
        // These pointers lead into the strings in headings, which is sized once and not changed
        // afterwards, so they hold until BuildColumns returns. A string that fails to load becomes
        // an empty heading.
        pointers[i] = headings[i];
    }
    return BuildColumns(nCols, pWidths, pointers.data());
}

// Returns the row, or -1 for a miss. In report view *pColumn is the screen position, not the
// column index, and it stays 0 on a miss. In other views the list view's own hit test decides and
// the column is 0.
int CKitListBase::HitTestCell(CPoint point, int* pColumn)
{
    LVHITTESTINFO hit = {};
    hit.pt = point;
    const int row = int(m_pListCtrl->SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (pColumn != nullptr)
        *pColumn = 0;
    if (!IsReportView())
        return row;
    HWND header = HeaderWindow();
    if (header == nullptr)
        return -1;
    const int top = m_pListCtrl->GetTopIndex();
    const int last = std::min(top + m_pListCtrl->GetCountPerPage(), m_pListCtrl->GetItemCount());
    const int columns = int(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = top; i <= last; ++i) {
        CRect bounds;
        // LVM_GETITEMRECT reads the wanted part of the item from the left field and then
        // overwrites the rectangle with the result.
        bounds.left = LVIR_BOUNDS;
        if (!m_pListCtrl->SendMessage(LVM_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&bounds)))
            continue;
        if (!bounds.PtInRect(point))
            continue;
        int left = bounds.left;
        for (int j = 0; j < columns; ++j) {
            const int width = ColumnWidth(int(::SendMessageW(header, HDM_ORDERTOINDEX, WPARAM(j), 0)));
            // Both edges count, so a point on a shared edge goes to the left column. With the row
            // starting at 0 and widths 100 and 80, x = 100 gives position 0 and x = 120 gives
            // position 1.
            if (point.x >= left && point.x <= left + width) {
                if (pColumn != nullptr)
                    *pColumn = j;
                return i;
            }
            left += width;
        }
    }
    return -1;
}

// Copies text, image and item data, but not the state, so the copy is not selected along with its
// source. Both rows then carry the same item data value. The main text is cut to what fits a
// 256-character buffer. Returns where the source row stands after the insertion, or -1 on failure.
int CKitListBase::CopyRow(int nFrom, int nTo)
{
    if (nFrom == nTo || nFrom < 0 || nTo < 0)
        return -1;
    wchar_t text[257] = {};
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = nFrom;
    item.pszText = text;
    item.cchTextMax = 256;
    if (!m_pListCtrl->SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
        return -1;
    item.iItem = nTo;
    if (m_pListCtrl->SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)) == -1)
        return -1;
    // Inserting above the source pushes it down by one. Copying row 5 to 2 leaves the source at 6,
    // while copying 2 to 5 leaves it at 2; reading the cells from the old number would take them
    // from the wrong row.
    const int source = nTo < nFrom ? nFrom + 1 : nFrom;
    const int columns = GetColumnCount();
    for (int sub = 1; sub < columns; ++sub) {
        const CString cell = m_pListCtrl->GetItemText(source, sub);
        if (!cell.IsEmpty())
            m_pListCtrl->SetItemText(nTo, sub, cell);
    }
    return source;
}

BOOL CKitListBase::MoveRow(int nFrom, int nTo)
{
    const int source = CopyRow(nFrom, nTo);
    if (source < 0)
        return FALSE;
    // Deletes by the adjusted number from CopyRow, so the original goes and not the copy. Moving 5
    // to 2 deletes row 6. The copy is made first, so a failed copy leaves the original in place.
    return m_pListCtrl->SendMessage(LVM_DELETEITEM, WPARAM(source)) == 1;
}

BOOL CKitListBase::InitializeList()
{
    if (!HasOwnerWindow())
        return FALSE;
    // The font switch is read only at this moment, so m_bUseToolkitFont has to be set before the
    // call.
    if (m_bUseToolkitFont)
        m_pListCtrl->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(KitRegularFont()->GetSafeHandle()), TRUE);
    return TRUE;
}
