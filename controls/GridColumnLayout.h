// GridColumnLayout.h: the column and row arithmetic of the grid list control
// that needs no window — the per-column state, showing and hiding a column in
// the header's order array (a hidden column waits at the front with width 0
// and comes back to where it stood), the width limits of a column, and the
// comparison that moves the selected rows to a drop row. No Windows header.
#pragma once

#include <vector>

// The state of one grid column.
struct GridColumnState {
    unsigned char shown = 1;         // a hidden column has width 0
    int widthBeforeHiding = 0;       // restored when shown again
    int rememberedPosition = -1;     // display position held while hidden; -1 = none
    unsigned char pinnedHidden = 0;  // can never be shown
    unsigned char pinnedShown = 0;   // can never be hidden
    unsigned char sortable = 1;
    unsigned char editable = 1;
    unsigned char sizable = 1;
    int minimumWidth = -1;  // pixels; -1 = no minimum
    int maximumWidth = -1;  // pixels; -1 = no maximum
};

// Moves column "col" in "order" (display position → column index) for a show
// or a hide, and keeps the remembered positions in "states" (index-aligned
// with the columns). Widths are the caller's (see ColumnWidthAfterShown).
// False, changing nothing, when a pinned column would change.
bool ReorderForColumnShown(std::vector<int>& order, std::vector<GridColumnState>& states, int col, bool shown);

// The width a column gets after ReorderForColumnShown, given its current
// width; updates shown and the width before hiding.
int ColumnWidthAfterShown(GridColumnState& state, bool shown, int currentWidth);

// A header width limited by the column's minimum, else its maximum.
int LimitColumnWidth(const GridColumnState& state, int width);

// The display position a header drag may end at: not in front of the first
// shown column (hidden columns gathered at the front stay in front).
int LimitDragPosition(const std::vector<int>& order, const std::vector<GridColumnState>& states, int position);

// The row comparison that moves the selected rows to row "drop" in their old
// order ("after": more than one row selected, with selected rows above and
// below the drop row). i1, i2 are the rows' indexes before the move.
int CompareRowsForMove(int i1, bool selected1, int i2, bool selected2, int drop, bool after);

// The rows' old indexes in their order after the move (drop -1 = the end);
// empty when nothing moves (no selection, or the only selected row is the
// drop row).
std::vector<int> RowOrderAfterMove(const std::vector<bool>& selected, int drop);
