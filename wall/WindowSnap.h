// WindowSnap.h: the arithmetic of window snapping — a moved window's edges
// jump to the facing edges of other windows or to the aligning grid's lines
// when they come within the snap distance — and the three snap options with
// their toggle rule. No Windows header: plain ints, so it builds natively too.
#pragma once

#include "wall/WallGeometry.h"

#include <vector>

// Which of the three snap options is on (at most one is set).
struct SnapOptions {
    int snapToWindows = 0;
    int snapToGridLines = 0;
    int snapToWindowsAndGridLines = 0;
};

enum class SnapOption { Windows = 0, GridLines = 1, WindowsAndGridLines = 2 };

// The toggle of one option: turning it on turns the other two off; turning
// it off leaves all three off.
SnapOptions ToggleSnapOption(const SnapOptions& options, SnapOption which);

// The grid lines facing the moved window's edges.
struct SnapGridLines {
    int left = 0;    // nearest vertical line for the left edge
    int right = 0;   // for the right edge
    int top = 0;     // nearest horizontal line for the top edge
    int bottom = 0;  // for the bottom edge
};

// The moved rectangle after snapping: the first set option (windows, grid
// lines, both) decides; others are the wall's other windows in layer order
// (lowest first). The size never changes; without a set option, or with
// nothing in reach, the rectangle comes back unchanged.
GridRect SnapMovedRect(const GridRect& moved, const std::vector<GridRect>& others, const SnapOptions& options,
                       int distance, const SnapGridLines& grid);

// The distances are kept in "sys.ini" (SysConfKeys::SnapDistances).
