// WindowSnap.cpp: the snapping arithmetic (see WindowSnap.h).
#include "wall/WindowSnap.h"

#include <cstdlib>

SnapOptions ToggleSnapOption(const SnapOptions& options, SnapOption which)
{
    const int* flags[3] = {&options.snapToWindows, &options.snapToGridLines, &options.snapToWindowsAndGridLines};
    const bool turnOn = *flags[static_cast<int>(which)] == 0;
    SnapOptions result;
    if (turnOn) {
        if (which == SnapOption::Windows)
            result.snapToWindows = 1;
        else if (which == SnapOption::GridLines)
            result.snapToGridLines = 1;
        else
            result.snapToWindowsAndGridLines = 1;
    }
    return result;
}

namespace {

struct Corrections {
    int top, bottom, left, right;
    bool fTop = false, fBottom = false, fLeft = false, fRight = false;
};

// Each accepted edge lowers the bar for the later windows; a window in reach
// that does not overlap across the edge is passed over for the rest.
void SnapToWindows(const GridRect& s, const std::vector<GridRect>& others, Corrections& c)
{
    for (const GridRect& o : others) {
        if (std::abs(o.bottom - s.top) < std::abs(c.top)) {
            if (o.right < s.left || o.left > s.right)
                continue;
            c.top = o.bottom - s.top;
            c.fTop = true;
        }
        if (std::abs(o.top - s.bottom) < std::abs(c.bottom)) {
            if (o.right < s.left || o.left > s.right)
                continue;
            c.bottom = o.top - s.bottom;
            c.fBottom = true;
        }
        if (std::abs(o.right - s.left) < std::abs(c.left)) {
            if (o.bottom < s.top || o.top > s.bottom)
                continue;
            c.left = o.right - s.left;
            c.fLeft = true;
        }
        if (std::abs(o.left - s.right) < std::abs(c.right)) {
            if (o.bottom < s.top || o.top > s.bottom)
                continue;
            c.right = o.left - s.right;
            c.fRight = true;
        }
    }
}

// With "bars" the distance for every edge (grid lines alone) or the
// corrections found so far (both): a grid line wins only when strictly closer.
void SnapToGrid(const GridRect& s, const SnapGridLines& g, const Corrections& bars, Corrections& c)
{
    if (std::abs(s.left - g.left) < std::abs(bars.left)) {
        c.left = g.left - s.left;
        c.fLeft = true;
    }
    if (std::abs(g.right - s.right) < std::abs(bars.right)) {
        c.right = g.right - s.right;
        c.fRight = true;
    }
    if (std::abs(s.top - g.top) < std::abs(bars.top)) {
        c.top = g.top - s.top;
        c.fTop = true;
    }
    if (std::abs(g.bottom - s.bottom) < std::abs(bars.bottom)) {
        c.bottom = g.bottom - s.bottom;
        c.fBottom = true;
    }
}

} // namespace

GridRect SnapMovedRect(const GridRect& moved, const std::vector<GridRect>& others, const SnapOptions& options,
                       int distance, const SnapGridLines& grid)
{
    Corrections c{distance, distance, distance, distance};
    if (options.snapToWindows) {
        SnapToWindows(moved, others, c);
    } else if (options.snapToGridLines) {
        const Corrections bars = c;
        SnapToGrid(moved, grid, bars, c);
    } else if (options.snapToWindowsAndGridLines) {
        SnapToWindows(moved, others, c);
        const Corrections bars = c;
        SnapToGrid(moved, grid, bars, c);
    } else {
        return moved;
    }
    // Of two facing edges the closer one wins; equal distances keep the
    // right (bottom) edge.
    if (c.fLeft && c.fRight) {
        if (std::abs(c.left) < std::abs(c.right))
            c.fRight = false;
        else
            c.fLeft = false;
    }
    if (c.fTop && c.fBottom) {
        if (std::abs(c.top) < std::abs(c.bottom))
            c.fBottom = false;
        else
            c.fTop = false;
    }
    const int dx = c.fLeft ? c.left : (c.fRight ? c.right : 0);
    const int dy = c.fTop ? c.top : (c.fBottom ? c.bottom : 0);
    return GridRect{moved.left + dx, moved.top + dy, moved.right + dx, moved.bottom + dy};
}
