// PortCheckList.cpp: the port dialogs' check-box lists (see PortCheckList.h).
#include "ports/PortCheckList.h"

#include "app/LanguageText.h"
#include "ports/RedrawGuard.h"

namespace portlist {

namespace {

// Keeps the colours and result texts of check-box lists in step with their checks and with the
// outcome of a send. Around a send, ResetResults wipes the last outcome, CheckedRows names the
// rows to address, and ShowResults paints what came back. Colours are set row by row and do not
// follow the check box by themselves, so check changes have to be passed to ColourCheckChange.
constexpr UINT kChecked = INDEXTOSTATEIMAGEMASK(2);
// With LVS_EX_CHECKBOXES, state image 1 is the empty box and 2 the ticked one; 0 means no box is
// set yet.
constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);

} // namespace

void SetListStyles(CKitListCtrl& list)
{
    // The new styles are added to those already set, which would otherwise be lost.
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
    list.UseSortColors(true);
    list.UseCustomColors(true);
    list.UseRowColors(true);
    list.SetCustomBackColor(kRowUnchecked);
    list.SetCustomTextColor(kRowText);
}

void ApplyChecks(CKitListCtrl& list, CheckAction action)
{
    CRedrawGuard guard(&list);
    int count = list.GetItemCount();
    for (int row = 0; row < count; ++row) {
        BOOL check = action == CheckAction::All ? TRUE : action == CheckAction::None ? FALSE : !list.GetCheck(row);
        list.SetCheck(row, check);
    }
}

void ResetResults(CKitListCtrl& list, int resultColumn)
{
    CRedrawGuard guard(&list);
    int count = list.GetItemCount();
    for (int row = 0; row < count; ++row) {
        list.SetItemText(row, resultColumn, L"");
        // A row left red or blue by the last send returns to the colour of its current check.
        list.ColorRow(row, kRowText, list.GetCheck(row) ? kRowChecked : kRowUnchecked, FALSE);
    }
}

void ColourCheckChange(CKitListCtrl& list, const NMLISTVIEW& change)
{
    if (!(change.uChanged & LVIF_STATE))
        return;
    UINT before = change.uOldState & LVIS_STATEIMAGEMASK, after = change.uNewState & LVIS_STATEIMAGEMASK;
    // Both states are compared, so a selection change, or a new row going from image 0 to 1,
    // matches neither case and keeps its colour.
    if (before == kUnchecked && after == kChecked)
        list.ColorRow(change.iItem, kRowText, kRowChecked);
    else if (before == kChecked && after == kUnchecked)
        list.ColorRow(change.iItem, kRowText, kRowUnchecked);
}

void ShowResults(CKitListCtrl& list, int resultColumn, const RowResults& results, const CString& failedText,
                 const CString& successText)
{
    CRedrawGuard guard(&list);
    // Rows without an entry in the results keep their colour and text.
    for (const auto& [row, success] : results) {
        list.ColorRow(row, kRowText, success ? kRowSucceeded : kRowFailed, FALSE);
        list.SetItemText(row, resultColumn, success ? successText : failedText);
    }
}

std::vector<int> CheckedRows(CKitListCtrl& list)
{
    std::vector<int> rows;
    int count = list.GetItemCount();
    for (int row = 0; row < count; ++row)
        if (list.GetCheck(row))
            rows.push_back(row);
    return rows;
}

CRect TabListArea(CTabCtrl& tab)
{
    CRect area, header;
    tab.GetClientRect(&area);
    // Needs at least one tab, as the first one supplies the header height: a header 20 high moves
    // the top down by 25.
    tab.GetItemRect(0, &header);
    area.left += 2;
    area.top += header.Height() + 5;
    area.right -= 3;
    area.bottom -= 2;
    return area;
}

void CreateTabList(CKitListCtrl& list, CTabCtrl& tab, const CRect& area, UINT id, const char* section)
{
    list.Create(WS_CHILD | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, area, &tab, id);
    SetListStyles(list);
    list.InsertColumn(0, GetLanguageText(section, "strNO"), LVCFMT_LEFT, 40);
    list.InsertColumn(1, GetLanguageText(section, "strName"), LVCFMT_LEFT, 100);
    // For these lists the result column to pass to ResetResults and ShowResults is 2.
    list.InsertColumn(2, GetLanguageText(section, "strResult"), LVCFMT_CENTER, 80);
}

} // namespace portlist

BOOL CPortListTab::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (CTabCtrl::OnNotify(wParam, lParam, pResult))
        return TRUE;
    CWnd* parent = GetParent();
    if (parent == nullptr)
        return FALSE;
    *pResult = parent->SendMessage(WM_NOTIFY, wParam, lParam);
    // The notification counts as handled whatever the dialog answered; its answer travels in
    // *pResult.
    return TRUE;
}
