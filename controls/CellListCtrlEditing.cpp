// CellListCtrlEditing.cpp: CCellListCtrl's cell editing and its keys.
#include "controls/CellListCtrl.h"

#include <algorithm>

// ---- Editing -----------------------------------------------------------------------------

int CCellListCtrl::ClickStartsEdit(int row, int col, CPoint point, bool doubleClick)
{
    // With Ctrl or Shift held a click serves the selection, so the answer is 0, no edit, before
    // the trait is asked.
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
    // The lock is tested here as well, because an edit started by the space key does not pass
    // through ClickStartsEdit.
    if (trait == nullptr || trait->IsCellLocked(*this, row, col, point))
        return nullptr;
    return trait->BeginEditAt(*this, row, col, point);
}

// Ends the trait's edit whether the value is kept or not, then tells whether item brings a new
// value. A null item is a cancelled edit; a null text pointer or an image of -1 counts as no
// value.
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
    // Stored before the parent is asked, since OnBeginLabelEdit refuses label editing while
    // m_pEditor is null.
    m_pEditor = editor;
    if (editor == nullptr)
        return nullptr;
    // The editor is not the platform's own label edit, so the notification the parent expects at
    // its start is built and sent by hand.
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
    // Only an answer of 1 refuses the edit; without a parent the answer stays 0 and the edit goes
    // on.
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

// With LVIF_NORECOMPUTE the list puts the LPSTR_TEXTCALLBACKW marker into pszText instead of
// filling the buffer, so the pointer is compared, not the text. A failed read gives false, and the
// text is then treated as stored in the list.
bool CCellListCtrl::IsCallbackText(int row, int col) const
{
    wchar_t text[2] = {};
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_NORECOMPUTE;  // the stored text, without asking the parent
    item.iItem = row;
    item.iSubItem = col;
    item.pszText = text;
    item.cchTextMax = 2;
    return SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) && item.pszText == LPSTR_TEXTCALLBACKW;
}

namespace {

// The list whose question for a cell image is being watched on this thread.
struct ImageQuestion {
    HWND list;
    bool asked;
};
// Points at a local of IsCallbackImage and is set only while that method reads the image. Being
// per thread, it matches a hook that is installed for the current thread alone.
thread_local ImageQuestion* t_pImageQuestion = nullptr;

LRESULT CALLBACK WatchImageQuestion(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // The code and the pointer are tested before the message is dereferenced. The window is
    // compared further down, so a question from another list during the same read does not count.
    if (code == HC_ACTION && t_pImageQuestion != nullptr && message->message == WM_NOTIFY) {
        const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(message->lParam);
        if (info->hdr.hwndFrom == t_pImageQuestion->list
            && (info->hdr.code == LVN_GETDISPINFOW || info->hdr.code == LVN_GETDISPINFOA)
            && (info->item.mask & LVIF_IMAGE))
            t_pImageQuestion->asked = true;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

bool CCellListCtrl::IsCallbackImage(int row, int col) const
{
    // The list keeps I_IMAGECALLBACK to itself: reading such an image asks
    // the parent (LVN_GETDISPINFO), whose answer is all a read returns. So
    // the read is made while that question is watched for on its way out.
    ImageQuestion question{m_hWnd, false};
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, WatchImageQuestion, nullptr, ::GetCurrentThreadId());
    // Without the hook nothing can be learned, and the image is treated as one the list stores
    // itself.
    if (hook == nullptr)
        return false;
    // Set just around the read and cleared before question goes out of scope, so the hook
    // procedure cannot write to a dead local.
    t_pImageQuestion = &question;
    CellImage(row, col);
    t_pImageQuestion = nullptr;
    ::UnhookWindowsHookEx(hook);
    return question.asked;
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
    // The cell must still exist: rows or columns may have gone while the editor was open. Only
    // then is the edit finished and its value looked at.
    if (row >= 0 && row < GetItemCount() && col >= 0 && col < GetHeaderColumnCount()
        && FinishCellEdit(row, col, m_pEditor, &info->item)) {
        *pResult = 1;
        // A cell whose text or image the parent supplies keeps being asked
        // for it: the new value is the parent's to store.
        const bool ownerData = (GetStyle() & LVS_OWNERDATA) != 0;
        // A list with LVS_OWNERDATA stores no cell texts, so there the accepted value is left to
        // the parent, as it is for callback cells.
        if ((info->item.mask & LVIF_TEXT) && info->item.pszText != nullptr && !ownerData
            && !IsCallbackText(row, col))
            SetItemText(row, col, info->item.pszText);
        if ((info->item.mask & LVIF_IMAGE) && info->item.iImage != -1 && !ownerData && !IsCallbackImage(row, col)) {
            LVITEMW image{};
            image.mask = LVIF_IMAGE;
            image.iItem = row;
            image.iSubItem = col;
            image.iImage = info->item.iImage;
            SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&image));
        }
    }
    // The focus returns to the list only if the editor or a child of it holds it. If the user has
    // moved on to another window, the focus stays there.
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
    // Left and right move the focus cell and return without the base class, so the list does not
    // also scroll sideways.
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
                // A virtual list does not keep check marks itself, so the space key reports the
                // wished state, the opposite of the present one.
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
        // The return keeps the list view's own Ctrl+Plus column sizing from running on top of this
        // one.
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
    // Without a focus column, or on column 0, the base class handles the typing; the search below
    // is for the other columns.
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
    // The typed text starts afresh after a pause of 2 or more on m_clock, or when the focus has
    // left the column or the row of the last find. A failed search stores row -1, so with a row
    // focused the next key starts afresh too.
    if ((now - m_lastKeyTime >= 2 && !m_strSearch.IsEmpty()) || m_nFocusColumn != m_nSearchColumn
        || focused != m_nSearchRow)
        m_strSearch.Empty();
    if (m_strSearch.IsEmpty())
        m_nRepeat = 0;
    m_nSearchColumn = m_nFocusColumn;
    m_lastKeyTime = now;
    const wchar_t ch = static_cast<wchar_t>(nChar);
    // The same single letter again does not lengthen the text; it is counted, and the search steps
    // to the next row with that letter.
    if (m_strSearch.GetLength() == 1 && m_strSearch[0] == ch) {
        ++m_nRepeat;
    } else {
        // The counted repeats are put back once another letter follows: after a, a, a the text is
        // "a" with a count of 2, and b makes it "aaab".
        for (int i = 0; i < m_nRepeat && !m_strSearch.IsEmpty(); ++i)
            m_strSearch += m_strSearch[0];
        m_nRepeat = 0;
        m_strSearch += ch;
    }
    int start = focused < 0 ? 0 : focused;
    // One letter looks beyond the focused row, so that repeats advance. A longer text begins at
    // the focused row, which may still match.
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

// Goes round the list once from start, ignoring case, and returns the first row whose cell begins
// with text, or -1. With 5 rows and a start of 5 the remainder makes row 0 the first one tried.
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
