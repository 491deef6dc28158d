// DrawWndPageScreens.cpp: the screens of a wall — the layout record and the
// drawing rectangle, default screens, screens from layout records with their
// output ports (chosen card by card for a new layout), new rectangles and
// rotations, the aligning grid, and the extents of screens and records (the
// latter kept as the wall's bounding rectangle).
#include "wall/DrawWndPage.h"

#include "app/LanguageText.h"
#include "app/ProcessGlobals.h"
#include "device/DeviceManagers.h"
#include "device/OutputManager.h"
#include "link/CommunicateManagerWall.h"

namespace {

CString ScreenName(int number)
{
    CString text;
    text.Format(L"%s%d", static_cast<LPCWSTR>(GetLanguageText("DrawWndPage", "strScreen")), number);
    return text;
}

} // namespace

// The scale is set before the view rectangles are updated so that they follow the new drawing
// area. Only the current wall's windows and screens are updated; the result is the number of its
// screens.
int CDrawWndPage::SetDrawRect(const CRect& rect)
{
    drawRect = rect;
    SetWallScale(layout.wallWidth, layout.wallHeight, rect.Width(), rect.Height());
    const int wall = GetCurWall();
    for (INT_PTR i = 0; i < windows[wall].GetSize(); ++i)
        windows[wall][i]->UpdateViewRect();
    for (INT_PTR i = 0; i < screens[wall].GetSize(); ++i)
        screens[wall][i]->UpdateViewRect();
    return static_cast<int>(screens[wall].GetSize());
}

// Fills wall 0 row by row. With 4 columns, row 1, column 2 gives a = 6: the name ends in 7 and the
// port is the one at index 6 of the output list. Rectangles are not set here; LayoutDefaultScreens
// sets them, using the same row by row index.
void CDrawWndPage::CreateDefaultScreens()
{
    DeleteAllScreens(0);
    COutputManager* outputs = GetOutputManager();
    for (int i = 0; i < layout.rows; ++i) {
        for (int j = 0; j < layout.columns; ++j) {
            int a = i * layout.columns + j;
            CDrawScreenObj* screen = new CDrawScreenObj(this);
            screen->SetName(ScreenName(a + 1));
            screen->SetNumber(NextScreenNumber());
            screen->SetOutPort(outputs->GetPortNumber(a));
            screen->SetSelected(0);
            screens[0].Add(screen);
        }
    }
}

// Gives each screen the size of one output timing. With hActive 1920, a wall 3840 wide and a
// drawing area 960 wide, fx is 0.25, so column 1 starts at 1920 on the wall and 480 into the view.
// A wall without a size gives a factor of 0 instead of a division by zero.
void CDrawWndPage::LayoutDefaultScreens()
{
    const double w = layout.timing.hActive, h = layout.timing.vActive;
    const double fx = layout.wallWidth > 0 ? static_cast<double>(drawRect.Width()) / layout.wallWidth : 0;
    const double fy = layout.wallHeight > 0 ? static_cast<double>(drawRect.Height()) / layout.wallHeight : 0;
    // Holding the link lock across the loop keeps the commands for all the screens together as one
    // transaction.
    CLinkTransaction hold(GetCommunicateCore()->GetLinkLock());
    for (int i = 0; i < layout.rows; ++i) {
        for (int j = 0; j < layout.columns; ++j) {
            CDrawScreenObj* screen = GetScreenAt(i * layout.columns + j, 0);
            if (!screen)
                continue;
            screen->SetViewRectF(static_cast<float>(drawRect.left + j * w * fx),
                                 static_cast<float>(drawRect.top + i * h * fy), static_cast<float>(w * fx),
                                 static_cast<float>(h * fy));
            screen->SetWallRect(static_cast<int>(j * w), static_cast<int>(i * h), static_cast<int>(w),
                                static_cast<int>(h));
            screen->SendScreenParams();
        }
    }
}

// The record's right and bottom are exclusive, so the width is simply right minus left. The caller
// owns the new screen, and its rotation is not taken from the record here.
CDrawScreenObj* CDrawWndPage::MakeScreen(const tagSpliceScreen& record, int outputPort)
{
    CDrawScreenObj* screen = new CDrawScreenObj(this);
    screen->SetName(ScreenName(record.number));
    screen->SetNumber(record.number);
    screen->SetOutPort(outputPort);
    screen->SetWallRect(record.left, record.top, record.right - record.left, record.bottom - record.top);
    CRect view = WallToViewRect(CRect(record.left, record.top, record.right, record.bottom));
    screen->SetViewRectF(static_cast<float>(view.left), static_cast<float>(view.top),
                         static_cast<float>(view.Width()), static_cast<float>(view.Height()));
    screen->SetSelected(0);
    return screen;
}

// Replaces the screens of wall 0, whichever wall is shown. A record keeps its port only if the
// output list knows it, and that output is then marked as assigned to wall 0; otherwise the screen
// is created unbound, with port -1.
void CDrawWndPage::CreateScreensFromRecords(const tagSpliceScreen* records, int count, int noSend)
{
    DeleteAllScreens(0);
    COutputManager* outputs = GetOutputManager();
    CLinkTransaction hold(GetCommunicateCore()->GetLinkLock());
    for (int i = 0; records && i < count; ++i) {
        int index = outputs->FindIndexByNumber(records[i].outputPort);
        int port = -1;
        if (index >= 0) {
            port = records[i].outputPort;
            outputs->SetAssignedFlag(index, 1);
            outputs->SetWallIndex(index, 0);
        }
        CDrawScreenObj* screen = MakeScreen(records[i], port);
        if (!noSend)
            screen->SendScreenParams();
        screen->SetRotation(records[i].resolutionCode);
        // AddScreen takes ownership and may delete the screen, so sending and rotation must come
        // before it.
        AddScreen(screen, 0);
    }
}

// Works in two passes: first it picks up to count free ports, card by card, then record i gets the
// i-th port picked. Ports are marked as assigned as soon as they are picked, so reaching the same
// card again through another of its ports does not pick one twice.
void CDrawWndPage::AssignOutputsAndCreateScreens(const tagSpliceScreen* records, int count, int noSend)
{
    const int wall = GetCurWall();
    DeleteAllScreens(wall);
    COutputManager* outputs = GetOutputManager();
    std::vector<int> chosen;
    const tagSpliceModel own = view ? view->GetSpliceModel(wall) : layout;
    for (int j = 0; j < outputs->GetCount() && static_cast<int>(chosen.size()) < count; ++j) {
        const int first = FirstPortOfCard(outputs->GetPortNumber(j));
        bool shareable = true;
        // The first assigned port found decides for the whole card. A card with none assigned
        // stays shareable, and so does one whose wall index is out of range, because it is then
        // compared with this wall's own model.
        for (int k = first; k < first + 4; ++k) {
            int index = outputs->FindIndexByNumber(k);
            if (index < 0 || !outputs->GetAssignedFlag(index))
                continue;
            // The card already drives a wall: shared only with the same screen size.
            int other = outputs->GetWallIndex(index);
            tagSpliceModel theirs = view && other >= 0 && other < kWallCount ? view->GetSpliceModel(other) : own;
            shareable = theirs.timing.hActive == own.timing.hActive && theirs.timing.vActive == own.timing.vActive;
            break;
        }
        if (!shareable)
            continue;
        for (int k = first; k < first + 4 && static_cast<int>(chosen.size()) < count; ++k) {
            int index = outputs->FindIndexByNumber(k);
            // Skips ports the output list does not know, ports already assigned and those reported
            // as -1, so a card may supply fewer than four.
            if (index < 0 || outputs->GetAssignedFlag(index) || outputs->GetOutputUsable(index) == -1)
                continue;
            chosen.push_back(k);
            outputs->SetAssignedFlag(index, 1);
            outputs->SetWallIndex(index, wall);
        }
    }
    CLinkTransaction hold(GetCommunicateCore()->GetLinkLock());
    for (int i = 0; records && i < count; ++i) {
        // When the cards run out of free ports, the remaining records still become screens, but
        // unbound.
        int port = i < static_cast<int>(chosen.size()) ? chosen[i] : -1;
        CDrawScreenObj* screen = MakeScreen(records[i], port);
        if (!noSend)
            screen->SendScreenParams();
        AddScreen(screen, wall);
    }
}

void CDrawWndPage::ApplyScreenRects(const tagSpliceScreen* records, int count)
{
    ApplyScreenRectsOnWall(records, count, GetCurWall());
}

// Records are matched to screens by position, not by number, and surplus records or screens are
// ignored. Each screen keeps its number, port and rotation; only its rectangles change and its
// selection is cleared. Just the screens whose wall rectangle changed are sent to the processor.
void CDrawWndPage::ApplyScreenRectsOnWall(const tagSpliceScreen* records, int count, int wall)
{
    if (wall < 0 || wall >= kWallCount)
        return;
    CLinkTransaction hold(GetCommunicateCore()->GetLinkLock());
    for (int i = 0; records && i < count && i < screens[wall].GetSize(); ++i) {
        CDrawScreenObj* screen = screens[wall][i];
        ScreenRect old = screen->wallRect;
        const tagSpliceScreen& r = records[i];
        // The temporary screen only serves to work out both rectangles the way new screens get
        // them; they are copied over and it is deleted.
        CDrawScreenObj* fresh = MakeScreen(r, screen->outputPort);
        screen->wallRect = fresh->wallRect;
        screen->viewRect = fresh->viewRect;
        delete fresh;
        screen->SetSelected(0);
        if (old.X != r.left || old.Y != r.top || old.X + old.Width != r.right || old.Y + old.Height != r.bottom) {
            // The command gets inclusive edges while the records hold exclusive ones: a screen
            // from 0 to 1920 is sent as 0 to 1919.
            tagSpliceScreen sent{screen->number, screen->outputPort, r.left, r.top, r.right - 1, r.bottom - 1, 0};
            GetWallCommandSet()->SetOutputParamsEx(CCommunicateCore::kConnectAddress, 1, wall, sent, 1, 1);
        }
    }
}

void CDrawWndPage::ApplyScreenRotations(const int* values, int count)
{
    ApplyScreenRotationsOnWall(values, count, GetCurWall());
}

// Values are matched to screens by position. A screen that already has its value is skipped, so
// applying the same list again sends nothing.
void CDrawWndPage::ApplyScreenRotationsOnWall(const int* values, int count, int wall)
{
    if (wall < 0 || wall >= kWallCount)
        return;
    CLinkTransaction hold(GetCommunicateCore()->GetLinkLock());
    for (int i = 0; values && i < count && i < screens[wall].GetSize(); ++i) {
        CDrawScreenObj* screen = screens[wall][i];
        if (screen->rotation == values[i])
            continue;
        screen->SetRotation(values[i]);
        GetWallCommandSet()->WriteResolutionBlock(CCommunicateCore::kConnectAddress, 1, screen->number, wall,
                                                  values[i]);
    }
}

// The values go both into the page's own layout, which BuildGrid reads, and into the view's record
// of the current wall, so the two stay in step.
void CDrawWndPage::SetAligningLines(int columns, int rows)
{
    layout.alignLines1 = columns;
    layout.alignLines2 = rows;
    if (view)
        view->SetAligningLines(GetCurWall(), columns, rows);
}

// Takes ownership of the screen and keeps the array in ascending order of number. With screens 1,
// 2 and 4, number 3 goes in at index 2 and number 5 at the end, while a second 4 fits no gap and
// is deleted. Callers must not use the pointer afterwards.
void CDrawWndPage::AddScreen(CDrawScreenObj* screen, int wall)
{
    if (!screen)
        return;
    if (wall < 0 || wall >= kWallCount) {
        delete screen;
        return;
    }
    CScreenArray& array = screens[wall];
    const int n = screen->number;
    const INT_PTR count = array.GetSize();
    if (count == 0 || n > array[count - 1]->number) {
        array.Add(screen);
        return;
    }
    for (INT_PTR i = 0; i + 1 < count; ++i) {
        if (array[i]->number < n && n < array[i + 1]->number) {
            array.InsertAt(i + 1, screen);
            return;
        }
    }
    delete screen;
}

// Returns the lowest free number: 3 for screens 1, 2 and 4. Looking up to count is enough, because
// if 1 to count are all taken, count + 1 is the next. The limit of columns times rows is tested
// only after the search for a gap; -1 means the wall is full.
int CDrawWndPage::NextScreenNumber()
{
    CScreenArray* array = GetCurScreenArray();
    const int count = static_cast<int>(array->GetSize());
    for (int n = 1; n <= count; ++n) {
        bool taken = false;
        for (INT_PTR i = 0; i < count && !taken; ++i)
            taken = array->GetAt(i)->number == n;
        if (!taken)
            return n;
    }
    if (count >= layout.columns * layout.rows)
        return -1;
    return count + 1;
}

// Measures the screens as they stand now, in wall coordinates, passing each one's rotation along
// with its size.
CRect CDrawWndPage::GetScreenBounds(int wall)
{
    std::vector<ScreenExtent> extents;
    CScreenArray* array = GetScreenArray(wall);
    for (INT_PTR i = 0; array && i < array->GetSize(); ++i) {
        const CDrawScreenObj* s = array->GetAt(i);
        extents.push_back({s->wallRect.X, s->wallRect.Y, s->wallRect.Width, s->wallRect.Height, s->rotation});
    }
    ScreenBounds bounds = ComputeScreenBounds(extents);
    return CRect(bounds.left, bounds.top, bounds.right, bounds.bottom);
}

// A negative wall means the current one. The extent is stored as that wall's bounding rectangle;
// for an index past the last wall it is only returned.
CRect CDrawWndPage::UpdateWallExtent(tagSpliceScreen* records, int count, int inclusive, int wall)
{
    GridRect extent = ComputeWallExtent(records, count, inclusive != 0);
    const CRect rect(extent.left, extent.top, extent.right, extent.bottom);
    if (wall < 0)
        wall = GetCurWall();
    if (wall >= 0 && wall < kWallCount)
        g_wallBoundingRects[wall] = rect;
    return rect;
}
