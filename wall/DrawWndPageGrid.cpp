// DrawWndPageGrid.cpp: the current wall's aligning grid and the operations
// that resize one window to a target: fit to the grid, maximize, zoom to one
// screen, and back to a kept rectangle.
#include "wall/DrawWndPage.h"

namespace {

GridRect ToGrid(const CRect& r) { return {r.left, r.top, r.right, r.bottom}; }

} // namespace

// The grid is built anew on every call and nothing is cached, so a change of the current wall, its
// layout or its active area shows in the next query. With an active area the grid has that area's
// size, otherwise the size of the whole wall.
CGridPoints CDrawWndPage::BuildGrid()
{
    const int wall = GetCurWall();
    const bool hasArea = HasActiveArea(wall);
    CRect area = ActiveArea(wall);
    int width = hasArea ? area.Width() : layout.wallWidth;
    int height = hasArea ? area.Height() : layout.wallHeight;
    return CGridPoints(layout, hasArea, area.left, area.top, width, height);
}

int CDrawWndPage::GridFloorX(int a) { return BuildGrid().GridFloorX(a); }
int CDrawWndPage::GridFloorY(int a) { return BuildGrid().GridFloorY(a); }
int CDrawWndPage::GridCeilX(int a) { return BuildGrid().GridCeilX(a); }
int CDrawWndPage::GridCeilY(int a) { return BuildGrid().GridCeilY(a); }
int CDrawWndPage::NearestGridLeft(int a) { return BuildGrid().NearestGridLeft(a); }
int CDrawWndPage::NearestGridTop(int a) { return BuildGrid().NearestGridTop(a); }
int CDrawWndPage::NearestGridRight(int a) { return BuildGrid().NearestGridRight(a); }
int CDrawWndPage::NearestGridBottom(int a) { return BuildGrid().NearestGridBottom(a); }

CRect CDrawWndPage::SnapRectToGrid(const CRect& rect)
{
    GridRect snapped = BuildGrid().SnapRectToGrid(ToGrid(rect));
    return CRect(snapped.left, snapped.top, snapped.right, snapped.bottom);
}

// TRUE means the window was moved. FALSE covers a null window, a target its cards could not carry
// and a window already on the grid; in those cases the rectangle and both flags stay as they were.
BOOL CDrawWndPage::FitToGrid(CDrawWndObj* window)
{
    if (!window)
        return FALSE;
    CRect target = SnapRectToGrid(window->wallRect);
    if (CheckOutputLoadRect(window, WallToViewRect(target), GetCurWall()))
        return FALSE;
    if (target == window->wallRect)
        return FALSE;
    window->SetWallRect(target);
    Redraw(0);
    window->fitted = 1;
    window->maximized = 0;
    return TRUE;
}

BOOL CDrawWndPage::MaximizeWindow(CDrawWndObj* window)
{
    if (!window)
        return FALSE;
    const int wall = GetCurWall();
    CRect target = HasActiveArea(wall) ? ActiveArea(wall) : CRect(0, 0, layout.wallWidth, layout.wallHeight);
    if (window->wallRect == target)
        return FALSE;
    // The window's own weight must come off its cards before the check, or it would count twice.
    // With a weight of 4 on a card at 6, the check should see 2 + 4 = 6, not 6 + 4 = 10.
    UpdateLoad(window, 1, wall);
    BOOL result = FALSE;
    if (!CheckOutputLoadRect(window, WallToViewRect(target), wall)) {
        window->SetWallRect(target);
        Redraw(0);
        window->maximized = 1;
        window->fitted = 0;
        result = TRUE;
    }
    // Runs whether or not the window grew, and after SetWallRect, so the weight taken off above is
    // booked again under the rectangle the window ends up with.
    UpdateLoad(window, 0, wall);
    return result;
}

void CDrawWndPage::ZoomToSingleScreen(CDrawWndObj* window)
{
    CScreenArray* array = GetCurScreenArray();
    if (!window || !array)
        return;
    const CPoint corner = window->wallRect.TopLeft();
    for (INT_PTR i = array->GetSize() - 1; i >= 0; --i) {
        const ScreenRect& s = array->GetAt(i)->wallRect;
        // The ranges are half open, so a corner on a shared edge belongs to one screen: with
        // screens at 0 to 1920 and 1920 to 3840, x = 1920 picks the second. A corner outside every
        // screen leaves the window alone.
        if (s.X <= corner.x && corner.x < s.X + s.Width && s.Y <= corner.y && corner.y < s.Y + s.Height) {
            const CRect before = window->wallRect;
            window->SetWallRectFromScreen(s.X, s.Y, s.Width, s.Height);
            // The undo step needs the rectangle copied before the resize, because wallRect already
            // holds the screen's by now.
            SendOrUndo(window, &CDrawWndObj::SendSize, [&] { window->SetWallRect(before); });
            Redraw(0);
            return;
        }
    }
}

// Compares with the full wall, not the active area, so a window maximized to a smaller active area
// does not count as covering it.
bool CDrawWndPage::CoversWholeWall(CDrawWndObj* window)
{
    return window && window->wallRect == CRect(0, 0, layout.wallWidth, layout.wallHeight);
}

// The load is taken off under the old rectangle and booked under the new one, so the two calls
// must stay on either side of SetWallRect. Unlike RestoreNormalRect, this leaves the maximized and
// fitted flags alone.
void CDrawWndPage::RestorePreviousRect(CDrawWndObj* window)
{
    if (!window)
        return;
    const int wall = GetCurWall();
    UpdateLoad(window, 1, wall);
    window->SetWallRect(window->prevWallRect);
    UpdateLoad(window, 0, wall);
    Redraw(0);
}

void CDrawWndPage::RestoreNormalRect(CDrawWndObj* window)
{
    if (!window)
        return;
    const int wall = GetCurWall();
    UpdateLoad(window, 1, wall);
    window->SetWallRect(window->normalWallRect);
    window->maximized = 0;
    window->fitted = 0;
    UpdateLoad(window, 0, wall);
    Redraw(0);
}
