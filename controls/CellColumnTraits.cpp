// CellColumnTraits.cpp: the column traits and cell editors (see
// CellColumnTraits.h).
#include "controls/CellColumnTraits.h"

#include <cwchar>
#include <cwctype>

#include "controls/CellListCtrl.h"
#include "platform/ui/DC.h"

// ---- Text trait ---------------------------------------------------------------------------

bool CCellColumnTraitText::TextColorOf(NMLVCUSTOMDRAW* /*draw*/, COLORREF& color)
{
    // COLORREF(-1) marks "no colour set"; an RGB() value has a zero top byte and so cannot equal
    // it. On false, color stays unwritten, and the caller must not read it.
    if (m_textColor == COLORREF(-1))
        return false;
    color = m_textColor;
    return true;
}

bool CCellColumnTraitText::BackColorOf(NMLVCUSTOMDRAW* /*draw*/, COLORREF& color)
{
    if (m_backColor == COLORREF(-1))
        return false;
    color = m_backColor;
    return true;
}

// Works in two calls per cell: the pre-paint stage saves the colours and applies the overrides,
// the post-paint stage undoes them. Post-paint only comes if pre-paint asked for it with
// CDRF_NOTIFYPOSTPAINT, so each branch that changes something sets that flag.
void CCellColumnTraitText::CustomDrawCell(CCellListCtrl& list, NMLVCUSTOMDRAW* draw, LRESULT* result)
{
    if (draw->nmcd.dwDrawStage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
        // Saved before the first override; saved later, the post-paint stage would put back the
        // cell's own colours instead of the list's.
        m_savedText = draw->clrText;
        m_savedBack = draw->clrTextBk;
        COLORREF color;
        if (TextColorOf(draw, color)) {
            draw->clrText = color;
            *result |= CDRF_NOTIFYPOSTPAINT | CDRF_NEWFONT;
        }
        if (BackColorOf(draw, color)) {
            draw->clrTextBk = color;
            *result |= CDRF_NOTIFYPOSTPAINT | CDRF_NEWFONT;
        }
        // Runs after the trait's colours, so colours the list sets for this single cell win over
        // those of the column.
        if (list.ApplyCellColors(draw))
            *result |= CDRF_NOTIFYPOSTPAINT | CDRF_NEWFONT;
        LOGFONTW font{};
        // Both calls are made before the test, since a short-circuited || would skip AdjustFont
        // whenever the list supplies a font. The trait goes second and so can alter what the list
        // filled in.
        const bool byList = list.ApplyCellFont(draw, font);
        const bool byTrait = AdjustFont(draw, font);
        if (byList || byTrait) {
            // The control draws the text after this handler returns, so the font has to outlive
            // the call. It is kept in m_hCellFont until post-paint deletes it.
            m_hCellFont = ::CreateFontIndirectW(&font);
            m_hPreviousFont = ::SelectObject(draw->nmcd.hdc, m_hCellFont);
            *result |= CDRF_NOTIFYPOSTPAINT | CDRF_NEWFONT;
        }
    } else if (draw->nmcd.dwDrawStage == (CDDS_ITEMPOSTPAINT | CDDS_SUBITEM)) {
        // The old font is selected back before the delete, because a GDI font must not be deleted
        // while it is selected into a device context. Clearing the handles keeps a later cell
        // without its own font from deleting them again.
        if (m_hCellFont != nullptr) {
            ::SelectObject(draw->nmcd.hdc, m_hPreviousFont);
            ::DeleteObject(m_hCellFont);
            m_hCellFont = nullptr;
            m_hPreviousFont = nullptr;
        }
        draw->clrText = m_savedText;
        draw->clrTextBk = m_savedBack;
        *result |= CDRF_NEWFONT;
    }
}

int CCellColumnTraitText::CompareTexts(LPCWSTR left, LPCWSTR right, bool ascending)
{
    if (m_numericSort) {
        // wcstol reads the leading number only: "12 kg" counts as 12, and text that does not start
        // with a number counts as 0. Values beyond the range of long are clamped to its ends, so
        // two of them on the same side compare as equal.
        const long a = std::wcstol(left, nullptr, 10);
        const long b = std::wcstol(right, nullptr, 10);
        // Compared, not subtracted: the difference of two far-apart numbers
        // overflows and would answer the wrong order.
        const int order = (a > b) - (a < b);
        // For 5 and 3, order is 1 - 0 = 1, so ascending puts 5 after 3, and descending answers -1.
        return ascending ? order : -order;
    }
    // Case is ignored, so "abc" and "ABC" are equal. Descending swaps the arguments instead of
    // negating the result.
    return ascending ? _wcsicmp(left, right) : _wcsicmp(right, left);
}

int CCellColumnTraitText::MeasureTextHeight(CCellListCtrl& list)
{
    // The device context starts with a default font, so the list's font must be selected before
    // measuring. DT_CALCRECT draws nothing and only stretches the empty rectangle around the text,
    // whose height is the answer.
    HDC dc = ::GetDC(list.m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, list.GetDrawFont());
    RECT rect{0, 0, 0, 0};
    ::DrawTextW(dc, L"yjp\x571F", -1, &rect, DT_CALCRECT | DT_SINGLELINE);
    ::SelectObject(dc, old);
    ::ReleaseDC(list.m_hWnd, dc);
    return rect.bottom - rect.top;
}

CRect CCellColumnTraitText::EditorRect(CCellListCtrl& list, int row, int col)
{
    CRect rect;
    // Part 2 of CellRect is the text area and part 1 the image area, as the click handling below
    // also uses them.
    list.CellRect(row, col, 2, rect);
    if (list.GetExtendedStyle() & LVS_EX_GRIDLINES)
        rect.bottom -= ::GetSystemMetrics(SM_CXBORDER);
    // Column 0 counts as having an image as soon as a small image list is set. Other columns also
    // need the sub-item image style and an image of their own, where -1 means none.
    const bool imageArea = (col == 0 && list.GetImageList(LVSIL_SMALL) != nullptr)
        || (col > 0 && (list.GetExtendedStyle() & LVS_EX_SUBITEMIMAGES) && list.GetImageList(LVSIL_SMALL) != nullptr
            && list.CellImage(row, col) != -1);
    if (imageArea)
        rect.left += ::GetSystemMetrics(SM_CXBORDER);
    else if (col != list.FirstShownColumn())
        rect.left -= ::GetSystemMetrics(SM_CXBORDER);
    // A low row still gets an editor tall enough for its text. With a text height of 16 and an
    // edge of 2 the minimum is 16 + 2 * 2 = 20, so a 17 pixel cell gets a 20 pixel editor that
    // reaches over the row below.
    const int minimum = MeasureTextHeight(list) + 2 * ::GetSystemMetrics(SM_CXEDGE);
    if (rect.Height() < minimum)
        rect.bottom = rect.top + minimum;
    return rect;
}

// ---- Image trait --------------------------------------------------------------------------

int CCellColumnTraitImage::ClassifyClick(CCellListCtrl& list, int row, int col, CPoint pt, bool doubleClick)
{
    if (row < 0 || col < 0 || doubleClick)
        return 0;
    // Unless single-click editing is on, a click edits only the cell that already has the focus; a
    // click on another cell answers 0 here.
    int answer = (m_singleClickEdit || (row == list.GetNextItem(-1, LVNI_FOCUSED) && col == list.GetFocusColumn()))
        ? 1
        : 0;
    if (m_spreadToSelection) {
        CRect image, text;
        const bool hasImage = list.CellRect(row, col, 1, image);
        // The check box has no rectangle of its own here: a click in column 0 that hits neither
        // the image nor the text counts as one. Answer 1 lets the default handling toggle the box
        // first, which SpreadCheckToSelection relies on.
        if (col == 0 && (list.GetExtendedStyle() & LVS_EX_CHECKBOXES) && (!hasImage || !image.PtInRect(pt))
            && !(list.CellRect(row, col, 2, text) && text.PtInRect(pt)))
            answer = 1;  // a check-box click
        // Overrides an earlier 1, because a click that flips the image must not go through the
        // default handling as well. With fewer than two images there is nothing to flip to.
        if (m_images.size() >= 2 && hasImage && image.PtInRect(pt))
            answer = 2;
    }
    return answer;
}

CWnd* CCellColumnTraitImage::BeginEditAt(CCellListCtrl& list, int row, int col, CPoint pt)
{
    // The point (-1, -1) stands for an edit started without a click position, so there is nothing
    // to hit-test and the cell editor opens directly.
    if (pt.x == -1 && pt.y == -1)
        return BeginCellEdit(list, row, col);
    CRect text, image;
    if (list.CellRect(row, col, 2, text) && text.PtInRect(pt))
        return BeginCellEdit(list, row, col);
    const bool hasImage = list.CellRect(row, col, 1, image);
    if (hasImage && image.PtInRect(pt))
        return FlipImage(list, row, col);
    // Reached only when the click hit neither text nor image, which in column 0 leaves the check
    // box, as in ClassifyClick.
    if (col == 0 && m_spreadToSelection && (list.GetExtendedStyle() & LVS_EX_CHECKBOXES))
        return SpreadCheckToSelection(list, row);
    return nullptr;
}

// A cell is locked if its column is not editable, or if it shows an image that was added as not
// editable. With images 0 (editable) and 1 (not), a click on the text of a cell showing 1 is
// refused, while one showing 0 can be edited.
bool CCellColumnTraitImage::IsCellLocked(CCellListCtrl& list, int row, int col, CPoint pt)
{
    if (!GetColumnState().editable)
        return true;
    if (m_images.empty())
        return false;
    bool tested = false;
    for (const auto& [image, cell] : m_images) {
        if (cell.editable)
            continue;
        // These checks do not depend on the map entry, so they run once, and only if some image is
        // not editable. A click outside the text is not locked, which leaves image flips and
        // check-box clicks working on such cells.
        if (!tested) {
            tested = true;
            CRect text;
            if (pt.x != -1 && pt.y != -1 && !(list.CellRect(row, col, 2, text) && text.PtInRect(pt)))
                return false;
            if (list.CellImage(row, col) == -1)
                return false;
        }
        if (list.CellImage(row, col) == image)
            return true;
    }
    return false;
}

int CCellColumnTraitImage::CompareRows(const LVITEMW& left, const LVITEMW& right, bool ascending)
{
    // The image index decides first, and rows with the same image fall through to the text order.
    if (m_sortByImage && left.iImage != right.iImage)
        return ascending ? left.iImage - right.iImage : right.iImage - left.iImage;
    return CompareTexts(left.pszText, right.pszText, ascending);
}

int CCellColumnTraitImage::NextImageOf(CCellListCtrl& list, int row, int col)
{
    if (m_images.size() < 2)
        return -1;
    const auto found = m_images.find(list.CellImage(row, col));
    if (found == m_images.end())
        return -1;
    auto next = std::next(found);
    // The map is sorted by image index, so with images 0, 3 and 7 the step goes from 3 to 7 and
    // from 7 back to 0.
    return (next == m_images.end() ? m_images.begin() : next)->first;
}

CWnd* CCellColumnTraitImage::FlipImage(CCellListCtrl& list, int row, int col)
{
    if (m_images.size() < 2)
        return m_editOnImageClick ? BeginCellEdit(list, row, col) : nullptr;
    const int next = NextImageOf(list, row, col);
    if (next == -1)
        return nullptr;
    // Does not change the list itself: it reports the new image as a finished edit, and whoever
    // handles the notification has to store it. The old image is read per row, since spread rows
    // may show different ones.
    auto flip = [&](int target) {
        const int old = list.CellImage(target, col);
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iImage = next;
        // next came out of the map, so operator[] finds an entry and adds none. The local copy
        // keeps pszText valid while the notification is being handled.
        CString text = m_images[next].text;
        const auto oldCell = m_images.find(old);
        // The text goes along only if it differs from the one tied to the old image, or if the old
        // image is unknown. Otherwise the mask holds the image alone and the cell text is left out
        // of the report.
        if (oldCell == m_images.end() || oldCell->second.text != text) {
            item.mask |= LVIF_TEXT;
            item.pszText = const_cast<LPWSTR>(text.GetString());
            item.cchTextMax = text.GetLength();
        }
        SendEndLabelEdit(&list, target, col, item);
    };
    // Read before the first flip, because the parent's handler runs inside flip and could change
    // the selection. Rows already showing the target image are skipped when spreading.
    const bool spread = m_spreadToSelection && (list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED);
    flip(row);
    if (spread)
        for (int other = list.GetNextItem(-1, LVNI_SELECTED); other != -1; other = list.GetNextItem(other, LVNI_SELECTED))
            if (other != row && list.CellImage(other, col) != next)
                flip(other);
    return nullptr;
}

CWnd* CCellColumnTraitImage::SpreadCheckToSelection(CCellListCtrl& list, int row)
{
    // A click on a row outside the selection affects that row alone.
    if (!(list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED))
        return nullptr;
    const bool ownerData = (list.GetStyle() & LVS_OWNERDATA) != 0;
    // An owner-data list does not keep check states itself, so they are asked from, and reported
    // to, the virtual-row methods. The clicked row must already carry its new state here, since
    // that is what gets copied.
    const bool checked = ownerData ? list.IsVirtualRowChecked(row) : list.GetCheck(row) != FALSE;
    for (int other = list.GetNextItem(-1, LVNI_SELECTED); other != -1; other = list.GetNextItem(other, LVNI_SELECTED)) {
        if (other == row)
            continue;
        const bool state = ownerData ? list.IsVirtualRowChecked(other) : list.GetCheck(other) != FALSE;
        // Rows already in the wanted state are left alone, which avoids needless change
        // notifications.
        if (state == checked)
            continue;
        if (ownerData)
            list.OnVirtualRowCheckChanged(other, checked);
        else
            list.SetCheck(other, checked);
    }
    return nullptr;
}

// ---- Edit trait ---------------------------------------------------------------------------

namespace {

int HeaderFormat(CCellListCtrl& list, int col)
{
    // Zeroed first, so if the header does not answer, the format reads as 0, meaning left-aligned.
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    ::SendMessageW(list.GetHeaderHandle(), HDM_GETITEMW, col, reinterpret_cast<LPARAM>(&item));
    return item.fmt;
}

} // namespace

CEdit* CCellColumnTraitEdit::CreateEditorWindow(CCellListCtrl& list, int row, int col, DWORD style, const CRect& rect)
{
    // The editor deletes itself in PostNcDestroy when its window is destroyed, so the caller must
    // not delete the pointer it gets or keep it past the edit.
    auto* editor = new CCellEditorText(row, col);
    if (!editor->Create(style | WS_CHILD, rect, &list, 0)) {
        delete editor;
        return nullptr;
    }
    return editor;
}

CWnd* CCellColumnTraitEdit::BeginCellEdit(CCellListCtrl& list, int row, int col)
{
    const CRect rect = EditorRect(list, row, col);
    DWORD style = m_editorStyle;
    // The editor takes its alignment from the column header; a left-aligned column adds no style
    // bit.
    const int format = HeaderFormat(list, col);
    if (format & HDF_CENTER)
        style |= ES_CENTER;
    else if (format & HDF_RIGHT)
        style |= ES_RIGHT;
    CEdit* editor = CreateEditorWindow(list, row, col, style, rect);
    if (editor == nullptr)
        return nullptr;
    editor->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(list.GetDrawFont()), 0);
    // Margins in pixels, left in the low word and right in the high word. The first matching case
    // wins, so the column 0 cases go before the alignment; a right-aligned column 2 gets 0 and 7,
    // a left-aligned one 4 and 0.
    int left = 4;
    int right = 0;
    if (col == 0 && list.GetImageList(LVSIL_SMALL) != nullptr) {
        left = 0;
    } else if (col == 0 && ((list.GetExtendedStyle() & LVS_EX_CHECKBOXES) || list.FirstShownColumn() != 0)) {
        left = 1;
    } else if (style & ES_CENTER) {
        left = 0;
    } else if (style & ES_RIGHT) {
        left = 0;
        right = 7;
    }
    editor->SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(left, right));
    // -1 keeps the control's own limit. EM_LIMITTEXT restricts typing only; a longer cell text set
    // below is not cut.
    if (m_maxTextLength != -1)
        editor->SendMessage(EM_LIMITTEXT, m_maxTextLength, 0);
    editor->SetWindowText(list.GetItemText(row, col));
    // Selects the whole text, so the first typed character replaces it.
    editor->SendMessage(EM_SETSEL, 0, -1);
    return editor;
}

// ---- Combo trait --------------------------------------------------------------------------

bool CCellColumnTraitCombo::AddChoice(int key, LPCWSTR text)
{
    // Choices keep the order they were added in, and duplicates are not filtered. The key comes
    // back as lParam in the end-of-edit report when its choice is selected.
    m_choices.emplace_back(key, CString(text));
    return true;
}

CCellEditorComboBox* CCellColumnTraitCombo::CreateEditorWindow(CCellListCtrl& list, int row, int col, DWORD style,
    const CRect& rect)
{
    auto* editor = new CCellEditorComboBox(row, col, m_maxDropDownWidth, m_maxVisibleItems, m_showDropDown);
    if (!editor->Create(style | WS_CHILD, rect, &list, 0)) {
        delete editor;
        return nullptr;
    }
    if (HeaderFormat(list, col) & HDF_RIGHT)
        editor->ModifyStyleEx(0, WS_EX_RIGHT);
    editor->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(list.GetDrawFont()), 0);
    return editor;
}

CWnd* CCellColumnTraitCombo::BeginCellEdit(CCellListCtrl& list, int row, int col)
{
    const CRect rect = EditorRect(list, row, col);
    CCellEditorComboBox* editor = CreateEditorWindow(list, row, col, m_comboStyle, rect);
    // Stored before the null test, so a failed creation does not leave CurrentEditor() pointing at
    // an earlier editor. The window deletes itself, so EndEdit must clear this pointer when the
    // edit is over.
    m_pEditor = editor;
    if (editor == nullptr)
        return nullptr;
    const CString cellText = list.GetItemText(row, col);
    if (m_choices.empty()) {
        editor->SetWindowText(cellText);
    } else {
        // Redrawing is off while the list fills, so it does not repaint per item; it must be
        // turned on again before the explicit repaint below.
        editor->SetRedraw(FALSE);
        editor->SendMessage(CB_INITSTORAGE, m_choices.size(), 32 * m_choices.size());
        for (const auto& choice : m_choices) {
            // The key is attached at the returned index, not at a running count, because a sorting
            // combo style may insert the string elsewhere.
            const int index = editor->AddString(choice.second);
            editor->SetItemData(index, static_cast<DWORD_PTR>(choice.first));
        }
        editor->SetRedraw(TRUE);
        editor->Invalidate();
        editor->UpdateWindow();
        const int found = static_cast<int>(editor->SendMessage(CB_FINDSTRING, WPARAM(-1),
            reinterpret_cast<LPARAM>(cellText.GetString())));
        if (found != CB_ERR)
            editor->SetCurSel(found);
        else
            editor->SetWindowText(cellText);
    }
    // Fit the selection field to the cell.
    CRect client;
    editor->GetClientRect(&client);
    // c is the closed combo's height, h the cell's, and field the selection field's. With c 21, h
    // 24 and field 15, the field grows to 15 + 3 = 18. A combo at most one border taller than the
    // cell is left as it is.
    const int c = client.Height();
    const int h = rect.Height();
    const int field = editor->GetItemHeight(-1);
    if (c < h) {
        editor->SetItemHeight(-1, field + (h - c));
    } else if (c > h + ::GetSystemMetrics(SM_CXBORDER)) {
        // Works out what the closed combo has beyond its field and edges, with one more edge for
        // the drop-down list style. With an edge of 2, c 24 and field 16, d is 24 - 16 - 4 = 4 and
        // the field shrinks to 12.
        int edges = 2 * ::GetSystemMetrics(SM_CXEDGE);
        if ((m_comboStyle & 3) == CBS_DROPDOWNLIST)
            edges += ::GetSystemMetrics(SM_CXEDGE);
        const int d = c - field - edges;
        if (d > 0)
            editor->SetItemHeight(-1, field - d);
    }
    return editor;
}

// ---- End-of-edit notification -----------------------------------------------------------

void SendEndLabelEdit(CWnd* list, int row, int col, LVITEMW& item)
{
    // Builds the notification in the list's name, so the parent sees it as the list control's own.
    // A zero mask with a null text means nothing is to be stored. The message is sent, not posted,
    // so the text pointer need only live until this returns, and a receiver that wants the text
    // later must copy it.
    NMLVDISPINFOW info{};
    info.hdr.hwndFrom = list->m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(list->GetDlgCtrlID());
    info.hdr.code = LVN_ENDLABELEDITW;
    info.item = item;
    info.item.iItem = row;
    info.item.iSubItem = col;
    if (CWnd* parent = list->GetParent())
        parent->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
}

// ---- Text editor ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CCellEditorText, CEdit)

BEGIN_MESSAGE_MAP(CCellEditorText, CEdit)
    ON_CONTROL_REFLECT_EX(EN_CHANGE, OnChange)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BOOL CCellEditorText::OnChange()
{
    // The first change is the initial text going in.
    if (m_bIgnoreNextChange)
        m_bIgnoreNextChange = false;
    else
        m_bModified = true;
    // FALSE lets the notification go on to the parent after this handler.
    return FALSE;
}

BOOL CCellEditorText::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        // Tab accepts the edit but is not consumed, so it can still act as a navigation key.
        // Return and Escape are consumed, which keeps them from also reaching a dialog's default
        // or cancel button.
        if (pMsg->wParam == VK_TAB) {
            EndEditing(true);
            return FALSE;
        }
        // With ES_WANTRETURN, Return belongs to the text and does not end the edit.
        if (pMsg->wParam == VK_RETURN && !(GetStyle() & ES_WANTRETURN)) {
            EndEditing(true);
            return TRUE;
        }
        if (pMsg->wParam == VK_ESCAPE) {
            EndEditing(false);
            return TRUE;
        }
    } else if (pMsg->message == WM_MOUSEWHEEL) {
        // The wheel ends the edit before the list can scroll away under the editor, and the
        // message then continues.
        EndEditing(true);
        return FALSE;
    }
    return CEdit::PreTranslateMessage(pMsg);
}

void CCellEditorText::OnKillFocus(CWnd* pNewWnd)
{
    CEdit::OnKillFocus(pNewWnd);
    EndEditing(true);
}

void CCellEditorText::EndEditing(bool accept)
{
    // Hiding the window or handling the report can take the focus away, and OnKillFocus then calls
    // back in here. The flag keeps it to one report per edit, and SetEndedQuietly uses it to
    // suppress the report altogether.
    if (m_bEnding)
        return;
    m_bEnding = true;
    CString text;
    GetWindowText(text);
    // A cancelled or unchanged edit is still reported, with mask 0, so the receiver learns that it
    // is over.
    LVITEMW item{};
    if (accept && m_bModified) {
        item.mask = LVIF_TEXT;
        item.pszText = const_cast<LPWSTR>(text.GetString());
        item.cchTextMax = text.GetLength();
    }
    ShowWindow(SW_HIDE);
    SendEndLabelEdit(GetParent(), m_nRow, m_nCol, item);
    // Posted, not sent: closing destroys the window and deletes this object, while the callers up
    // the stack are still running in it.
    PostMessage(WM_CLOSE, 0, 0);
}

// ---- Combo editor --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CCellEditorComboBoxEdit, CEdit)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void CCellEditorComboBoxEdit::OnKillFocus(CWnd* pNewWnd)
{
    CEdit::OnKillFocus(pNewWnd);
    // The combo box is the target. Unless the focus goes to the combo itself, it gets a Return
    // character, which its OnChar takes as accepting the edit.
    CWnd* target = GetOwner() != nullptr ? GetOwner() : GetParent();
    if (target != nullptr && pNewWnd != target)
        target->SendMessage(WM_CHAR, VK_RETURN, 0);
}

IMPLEMENT_DYNAMIC(CCellEditorComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CCellEditorComboBox, CComboBox)
    ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, OnModified)
    ON_CONTROL_REFLECT_EX(CBN_EDITCHANGE, OnModified)
    ON_CONTROL_REFLECT_EX(CBN_SELENDOK, OnModified)
    ON_CONTROL_REFLECT_EX(CBN_DROPDOWN, OnDropDown)
    ON_WM_CHAR()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CCellEditorComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CComboBox::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    // A CBS_DROPDOWN combo has a child edit that holds the focus while typing. Subclassing it is
    // how its loss of focus is noticed; a CBS_DROPDOWNLIST combo has no such child.
    if ((dwStyle & 3) == CBS_DROPDOWN) {
        if (HWND edit = ::GetWindow(m_hWnd, GW_CHILD))
            m_editPart.SubclassWindow(edit);
    }
    return TRUE;
}

BOOL CCellEditorComboBox::OnModified()
{
    // Also set by CBN_SELENDOK, so confirming the item that was already selected counts as a
    // change.
    m_bModified = true;
    return FALSE;
}

BOOL CCellEditorComboBox::OnDropDown()
{
    SizeDropDown();
    return FALSE;
}

void CCellEditorComboBox::SizeDropDown()
{
    // Remembered here and set again at the end, so that sizing the list leaves the fitted
    // selection field at its height.
    const int field = GetItemHeight(-1);
    const int count = GetCount();
    const int visible = count < m_nMaxVisibleItems ? count : m_nMaxVisibleItems;
    CRect client;
    GetClientRect(&client);
    // The height given to a drop-down combo includes its list. With a closed height of 21, rows of
    // 16, seven visible rows and an edge of 2, that is 21 + 112 + 4 = 137.
    SetWindowPos(nullptr, 0, 0, client.Width(),
        client.Height() + GetItemHeight(0) * visible + 2 * ::GetSystemMetrics(SM_CYEDGE), SWP_NOMOVE | SWP_NOZORDER);
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
    int width = 0;
    // Measuring stops once the limit is reached, as wider items could no longer change the result.
    for (int i = 0; i < count && width < m_nMaxDropDownWidth; ++i) {
        CString text;
        GetLBText(i, text);
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, text.GetString(), text.GetLength(), &extent);
        width = extent.cx > width ? static_cast<int>(extent.cx) : width;
    }
    if (width > m_nMaxDropDownWidth)
        width = m_nMaxDropDownWidth;
    RECT dropped{};
    SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    // Room for a scroll bar is added when the rows fill the dropped list or exceed it.
    if (GetItemHeight(0) * count >= dropped.bottom - dropped.top)
        width += ::GetSystemMetrics(SM_CXVSCROLL);
    SIZE zero{};
    ::GetTextExtentPoint32W(dc, L"0", 1, &zero);
    // One digit's width serves as padding. The limit applies to the text alone, so the final width
    // may exceed it by the scroll bar and this digit.
    width += zero.cx;
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    SendMessage(CB_SETDROPPEDWIDTH, width, 0);
    // GetItemHeight answers -1 on failure, and then there is nothing to restore.
    if (field >= 0)
        SetItemHeight(-1, field);
}

BOOL CCellEditorComboBox::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        if (pMsg->wParam == VK_TAB) {
            EndEditing(true);
            return FALSE;
        }
        if (pMsg->wParam == VK_RETURN) {
            EndEditing(true);
            return TRUE;
        }
        if (pMsg->wParam == VK_ESCAPE) {
            EndEditing(false);
            return TRUE;
        }
    } else if (pMsg->message == WM_CHAR) {
        // Marked before the control handles the character, so a key that ends up changing nothing
        // counts as a change too.
        m_bModified = true;
    }
    return CComboBox::PreTranslateMessage(pMsg);
}

void CCellEditorComboBox::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // This Return comes from the edit part's OnKillFocus, which sends it directly and so bypasses
    // PreTranslateMessage.
    if (nChar == VK_RETURN) {
        EndEditing(true);
        return;
    }
    m_bModified = true;
    CComboBox::OnChar(nChar, nRepCnt, nFlags);
}

void CCellEditorComboBox::OnSetFocus(CWnd* pOldWnd)
{
    CComboBox::OnSetFocus(pOldWnd);
    if (m_bShowDropDown) {
        // Cleared before dropping the list, so it opens by itself only once per editor, even if
        // the focus comes back later.
        m_bShowDropDown = false;
        ShowDropDown(TRUE);
    }
}

void CCellEditorComboBox::OnKillFocus(CWnd* pNewWnd)
{
    CComboBox::OnKillFocus(pNewWnd);
    // The focus moving between the combo and its own edit part does not end the edit. A null
    // window, as when the focus leaves for another application, does.
    if (pNewWnd == nullptr || (pNewWnd->m_hWnd != m_hWnd && pNewWnd->m_hWnd != m_editPart.m_hWnd))
        EndEditing(true);
}

void CCellEditorComboBox::OnDestroy()
{
    // If the window is destroyed during an edit, the edit is reported as cancelled rather than
    // vanishing silently.
    if (!m_bEnding)
        EndEditing(false);
    // The edit part is a member of this object, which is deleted after the destruction, so it has
    // to let go of its window first.
    if (m_editPart.m_hWnd != nullptr)
        m_editPart.UnsubclassWindow();
    CComboBox::OnDestroy();
}

void CCellEditorComboBox::EndEditing(bool accept)
{
    if (m_bEnding)
        return;
    m_bEnding = true;
    CString text;
    GetWindowText(text);
    LVITEMW item{};
    if (accept && m_bModified) {
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.pszText = const_cast<LPWSTR>(text.GetString());
        item.cchTextMax = text.GetLength();
        const int selected = GetCurSel();
        // lParam carries the key given to AddChoice, or CB_ERR (-1) when the text was typed and
        // matches no selection.
        item.lParam = selected == CB_ERR ? CB_ERR : static_cast<LPARAM>(GetItemData(selected));
    }
    CWnd* list = GetParent();
    // Hands the focus to the list before hiding. The edit part's OnKillFocus then sends a Return
    // back to this combo, and m_bEnding, already set, makes that second call do nothing.
    if (m_editPart.m_hWnd != nullptr && ::GetFocus() == m_editPart.m_hWnd && list != nullptr)
        list->SetFocus();
    if (IsWindowVisible())
        ShowWindow(SW_HIDE);
    SendEndLabelEdit(list, m_nRow, m_nCol, item);
    PostMessage(WM_CLOSE, 0, 0);
}
