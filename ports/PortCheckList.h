// PortCheckList.h: what the port dialogs' check-box lists share — the row
// colours (unchecked, checked, failed, succeeded), the list set-up, the
// select-all / uncheck / invert buttons, the result column reset before a
// send and the results written after it; and CPortListTab, the tab control
// that holds such lists and passes their notifications on to the dialog.
#pragma once

#include "platform/core/CString.h"
#include "platform/ui/TabCtrl.h"
#include "toolkit/controls/KitListCtrl.h"

#include <windows.h>
#include <commctrl.h>

#include <utility>
#include <vector>

namespace portlist {

inline constexpr COLORREF kRowText = RGB(0, 0, 0);
inline constexpr COLORREF kRowUnchecked = RGB(255, 255, 255);
inline constexpr COLORREF kRowChecked = RGB(124, 124, 114);
inline constexpr COLORREF kRowFailed = RGB(255, 0, 0);
inline constexpr COLORREF kRowSucceeded = RGB(100, 100, 255);

// Full-row selection, check boxes and grid lines; sort, custom and per-row
// colours on; white background.
void SetListStyles(CKitListCtrl& list);

// The three buttons under a list.
enum class CheckAction { All, None, Invert };
void ApplyChecks(CKitListCtrl& list, CheckAction action);

// Before a send: the result column emptied, every row coloured by its check.
void ResetResults(CKitListCtrl& list, int resultColumn);

// A row whose check box went on turns grey, one whose check went off white.
void ColourCheckChange(CKitListCtrl& list, const NMLISTVIEW& change);

// After a send: each (row, success) gets its colour and text.
using RowResults = std::vector<std::pair<int, bool>>;
void ShowResults(CKitListCtrl& list, int resultColumn, const RowResults& results, const CString& failedText,
                 const CString& successText);

// The checked rows, in order.
std::vector<int> CheckedRows(CKitListCtrl& list);

// Where a tabbed dialog's lists go: the tab's client area less 2 pixels on
// the left, 3 on the right, 2 at the bottom, and the tab row plus 5 at the top.
CRect TabListArea(CTabCtrl& tab);
// A list of the tab (hidden until shown): report view, single selection
// always shown, the styles above, and the columns "strNO" (left, 40),
// "strName" (left, 100) and "strResult" (centre, 80) of the language section.
void CreateTabList(CKitListCtrl& list, CTabCtrl& tab, const CRect& area, UINT id, const char* section);

} // namespace portlist

// A tab control whose lists are its children: what a list notifies and the
// tab control does not take goes on to the dialog.
class CPortListTab : public CTabCtrl {
protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
