// SceneTourList.cpp: the tour dialogs' scene list (see SceneTourList.h).
#include "scenes/SceneTourList.h"

#include "app/LanguageText.h"
#include "platform/core/Resources.h"
#include "res/scenes_ids.h"
#include "scenes/SceneLoopCtrl.h"

#include <algorithm>

namespace scenetour {

CString FormatDuration(int ms)
{
    // Whole seconds only, rounded down: 3725999 ms is 3725 s and shows as 1:02:05. Hours do not
    // wrap at 24.
    const int s = ms / 1000;
    CString text;
    text.Format(L"%d:%02d:%02d", s / 3600, (s % 3600) / 60, s % 60);
    return text;
}

Dwell ClampDwell(Dwell dwell, bool fiveSecondMinimum)
{
    dwell.hours = std::min(dwell.hours, 23);
    if (dwell.minutes >= 60)
        dwell.minutes = 59;
    if (dwell.seconds >= 60)
        dwell.seconds = 59;
    // Runs after the upper limits and looks at the whole dwell: 0:00:03 becomes 0:00:05, while
    // 0:01:03 stays.
    if (fiveSecondMinimum && dwell.hours == 0 && dwell.minutes == 0 && dwell.seconds < 5)
        dwell.seconds = 5;
    return dwell;
}

void LoadSceneIcons(CImageList& images, int size)
{
    images.Create(size, size, ILC_COLOR24, kIconCount, kIconCount);
    // Icons are added in id order, which makes the image index the id's distance from
    // IDI_SCENE_FIRST; ListIcon is used as that index.
    for (int id = IDI_SCENE_FIRST; id <= IDI_SCENE_LAST; ++id) {
        // LR_SHARED leaves the icon with the system, so it must not be destroyed here.
        HICON icon = static_cast<HICON>(
            ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_SHARED));
        images.Add(icon);
    }
}

void InitTourList(CKitListCtrl& list, CImageList& images, const char* section)
{
    // Sub-item images are needed because the scene icon sits in column 1, not in the item's own
    // column 0.
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_SUBITEMIMAGES);
    list.UseCustomColors(true);
    list.UseRowColors(true);
    list.UseSortColors(true);
    list.SetBkColor(RGB(255, 255, 255));
    // The control keeps the handle rather than a copy, so the image list must live as long as the
    // list shows it.
    list.SetImageList(&images, LVSIL_SMALL);
    struct Column {
        const char* key;
        int width;
        int format;
    } const columns[] = {{"strNO", 50, LVCFMT_LEFT},
                         {"strScene", 100, LVCFMT_RIGHT},
                         {"strSceneName", 100, LVCFMT_RIGHT},
                         {"strRunTime", 80, LVCFMT_RIGHT},
                         {"strTimeLeft", 80, LVCFMT_RIGHT}};
    // The table position becomes the column index, and the functions below address columns by
    // number: 1 scene number, 2 name, 3 run time, 4 time left.
    for (int col = 0; col < 5; ++col)
        list.InsertColumn(col, GetLanguageText(section, columns[col].key), columns[col].format, columns[col].width);
}

namespace {

void SetCell(CKitListCtrl& list, int row, int col, const CString& text, int image = -1)
{
    LVITEMW item{};
    // With the default image of -1 the mask leaves the image out, so rewriting a cell's text keeps
    // its icon.
    item.mask = LVIF_TEXT | (image >= 0 ? LVIF_IMAGE : 0);
    item.iItem = row;
    item.iSubItem = col;
    item.pszText = const_cast<LPWSTR>(text.GetString());
    item.iImage = image;
    list.SetItem(&item);
}

int CellImage(CKitListCtrl& list, int row, int col)
{
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iSubItem = col;
    list.GetItem(&item);
    return item.iImage;
}

CString Number(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

void Renumber(CKitListCtrl& list)
{
    for (int row = 0; row < list.GetItemCount(); ++row)
        SetCell(list, row, 0, Number(row));
}

} // namespace

void InsertTourRow(CKitListCtrl& list, int row, int sequence, const CSceneHeadInfo& head)
{
    // The icon belongs to the scene column only.
    const CString text = Number(sequence);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = row;
    item.pszText = const_cast<LPWSTR>(text.GetString());
    // Set explicitly, since the zeroed item would otherwise show icon 0 in column 0.
    item.iImage = I_IMAGENONE;
    // The control reports where the row really landed, for example at the end when the index was
    // too high, so the cells are filled by the returned row.
    row = list.InsertItem(&item);
    SetCell(list, row, 1, Number(head.SceneNo), head.ListIcon);
    SetCell(list, row, 2, head.GetName());
    SetCell(list, row, 3, FormatDuration(head.DwellMs));
    SetCell(list, row, 4, FormatDuration(head.TimeLeftMs));
}

void ChangeTicks(CKitListCtrl& list, TickAction action)
{
    list.SetRedraw(FALSE);
    for (int row = 0; row < list.GetItemCount(); ++row) {
        BOOL ticked = action == TickAll ? TRUE : action == UntickAll ? FALSE : !list.GetCheck(row);
        list.SetCheck(row, ticked);
    }
    list.SetRedraw(TRUE);
    list.Invalidate();
    list.UpdateWindow();
}

void ColorTickChange(CKitListCtrl& list, const NMLISTVIEW* change)
{
    // Text and image changes also raise this notification, and an index of -1 stands for no single
    // row; neither may recolour anything.
    if (change == nullptr || change->iItem < 0 || !(change->uChanged & LVIF_STATE))
        return;
    // The check box state is kept in bits 12 to 15 as an image index, 1 for unticked and 2 for
    // ticked, so 0x2000 gives 2.
    const UINT before = (change->uOldState & LVIS_STATEIMAGEMASK) >> 12;
    const UINT after = (change->uNewState & LVIS_STATEIMAGEMASK) >> 12;
    // Both sides are compared so that only a real flip recolours. A selection change leaves the
    // two equal, and a new row getting its box goes from 0 to 1.
    if (before == 1 && after == 2)
        list.ColorRow(change->iItem, RGB(0, 0, 0), kTickedBack);
    else if (before == 2 && after == 1)
        list.ColorRow(change->iItem, RGB(0, 0, 0), RGB(255, 255, 255));
}

int FirstSelectedRow(CKitListCtrl& list) { return list.GetNextItem(-1, LVNI_SELECTED); }

int FirstTickedRow(CKitListCtrl& list)
{
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetCheck(row))
            return row;
    return -1;
}

int MoveTarget(UINT command, int row, int rowCount)
{
    // A row of -1, as FirstSelectedRow gives without a selection, ends here, as does an empty
    // list.
    if (row < 0 || row >= rowCount)
        return -1;
    switch (command) {
    case IDC_TOUR_UP:
        return row > 0 ? row - 1 : -1;
    case IDC_TOUR_DOWN:
        return row < rowCount - 1 ? row + 1 : -1;
    case IDC_TOUR_FIRST:
        return row > 0 ? 0 : -1;
    case IDC_TOUR_LAST:
        return row < rowCount - 1 ? rowCount - 1 : -1;
    default:
        return -1;
    }
}

void MoveTourRow(CKitListCtrl& list, int from, int to)
{
    const int rows = list.GetItemCount();
    if (from < 0 || from >= rows || to < 0 || to >= rows || from == to)
        return;
    list.SetRedraw(FALSE);
    // The cells vanish with the row, so they are saved before the delete. Column 0 is left out
    // because Renumber rewrites it.
    CString texts[4];
    for (int col = 1; col <= 4; ++col)
        texts[col - 1] = list.GetItemText(from, col);
    const int image = CellImage(list, from, 1);
    const BOOL ticked = list.GetCheck(from);
    list.DeleteItem(from);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    // The target is the final position in both directions. Moving row 0 of A B C D to 2 leaves B C
    // D after the delete, and inserting at 2 gives B C A D.
    item.iItem = to;
    item.pszText = const_cast<LPWSTR>(L"");
    item.iImage = I_IMAGENONE;
    int row = list.InsertItem(&item);
    for (int col = 1; col <= 4; ++col)
        SetCell(list, row, col, texts[col - 1], col == 1 ? image : -1);
    // The inserted row starts unticked, so the tick is put back before the colour loop below reads
    // it.
    list.SetCheck(row, ticked);
    Renumber(list);
    // The selection follows the moved row, so pressing the same order button again moves the same
    // scene on.
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Row colours belong to row positions: every row between the two ends
    // shifted, so each gets the colour of its own tick again (for a swap of
    // neighbours this is the former target's colour at the old position).
    for (int i = std::min(from, to); i <= std::max(from, to); ++i)
        list.ColorRow(i, RGB(0, 0, 0), list.GetCheck(i) ? kTickedBack : RGB(255, 255, 255), FALSE);
    list.SetRedraw(TRUE);
    list.Invalidate();
    list.UpdateWindow();
}

std::vector<int> TickedScenes(CKitListCtrl& list)
{
    std::vector<int> numbers;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        if (!list.GetCheck(row))
            continue;
        numbers.push_back(_wtoi(list.GetItemText(row, 1)));
        // Puts the time left back to the full run time, the state before a tour counts down.
        SetCell(list, row, 4, list.GetItemText(row, 3));
    }
    return numbers;
}

void RefreshTimeLeft(CKitListCtrl& list, CSceneLoopCtrl& loop, int group)
{
    const int count = loop.GetCount(group);
    CLoopItem active;
    int index = -1;
    // Without an active item the list keeps its ticks, times and selection as they are.
    if (!loop.CopyActive(group, active, &index) || index < 0)
        return;
    // The item before the first is the last: index 0 of 4 gives 3. With a single item it is that
    // item itself.
    const int previousIndex = index > 0 ? index - 1 : (count > 1 ? count - 1 : 0);
    CLoopItem previous;
    const int previousScene = loop.CopyItem(previousIndex, group, previous) ? previous.SceneNo : -1;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        if (!list.GetCheck(row))
            continue;
        const int scene = _wtoi(list.GetItemText(row, 1));
        // Tested before the previous scene, so in a one-item tour, where both numbers match, the
        // row stays selected. Rows are matched by scene number, so each ticked row holding that
        // number is updated.
        if (scene == active.SceneNo) {
            list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            SetCell(list, row, 4, FormatDuration(active.RemainingMs));
        } else if (scene == previousScene) {
            // Only the scene just left loses its selection; other rows the user selected are not
            // touched.
            list.SetItemState(row, 0, LVIS_SELECTED);
        }
    }
}

} // namespace scenetour
