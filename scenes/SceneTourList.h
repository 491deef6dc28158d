// SceneTourList.h: the scene list of the tour dialogs — its columns, rows,
// ticks and their colours, the row moves of the order buttons, the dwell
// fields and the time-left refresh — shared by the matrix tour dialog and
// the all-walls tour dialog.
#pragma once

#include "platform/core/CString.h"
#include "platform/ui/ImageList.h"
#include "scenes/SceneHeadInfo.h"
#include "toolkit/controls/KitListCtrl.h"

class CSceneLoopCtrl;

namespace scenetour {

inline constexpr COLORREF kTickedBack = RGB(124, 124, 114);
inline constexpr int kIconCount = 9;

// "%d:%02d:%02d" of the whole seconds of "ms".
CString FormatDuration(int ms);

// A dwell in hours, minutes and seconds.
struct Dwell {
    int hours = 0, minutes = 0, seconds = 5;
    int Milliseconds() const { return hours * 3600000 + minutes * 60000 + seconds * 1000; }
    static Dwell FromMilliseconds(int ms) { return {ms / 3600000, (ms % 3600000) / 60000, (ms / 1000) % 60}; }
};
// Hours above 23 become 23, minutes and seconds of 60 or more 59; with a
// minimum of 5 seconds when asked (the matrix dialog's rule).
Dwell ClampDwell(Dwell dwell, bool fiveSecondMinimum);

// The nine scene icons (16 x 16, 24-bit colour, growing by 9).
void LoadSceneIcons(CImageList& images, int size);
// Full-row selection, check boxes, sub-item images, the toolkit's custom,
// row and sort colours, white background, the image list and the five
// columns titled from "section".
void InitTourList(CKitListCtrl& list, CImageList& images, const char* section);
// Row "row" with column 0 = "sequence", the header's number with its icon,
// name, dwell and time left; unticked.
void InsertTourRow(CKitListCtrl& list, int row, int sequence, const CSceneHeadInfo& head);
// 0 ticks every row, 1 unticks every row, 2 inverts every tick.
enum TickAction { TickAll, UntickAll, InvertTicks };
void ChangeTicks(CKitListCtrl& list, TickAction action);
// A row's tick changed (LVN_ITEMCHANGED): its colours follow the tick.
void ColorTickChange(CKitListCtrl& list, const NMLISTVIEW* change);
// The first selected row, the first ticked row; -1 when none.
int FirstSelectedRow(CKitListCtrl& list);
int FirstTickedRow(CKitListCtrl& list);
// The order buttons' move of row "from" to "to" (the tour order).
void MoveTourRow(CKitListCtrl& list, int from, int to);
// The target of an order button (1221 up, 1222 down, 1223 first, 1224
// last) for "row"; -1 when the row does not move.
int MoveTarget(UINT command, int row, int rowCount);
// The scene numbers of the ticked rows in row order; each ticked row's
// column 3 text is copied into column 4.
std::vector<int> TickedScenes(CKitListCtrl& list);
// The time-left refresh of a running tour of list "group".
void RefreshTimeLeft(CKitListCtrl& list, CSceneLoopCtrl& loop, int group);

} // namespace scenetour
