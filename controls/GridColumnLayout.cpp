// GridColumnLayout.cpp: the grid's column and row arithmetic (see
// GridColumnLayout.h).
#include "controls/GridColumnLayout.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// Works out column order, widths and row order on plain vectors, without touching a window. Hiding
// a column notes its display position and moves it to the front; showing it walks it right again,
// adjusting for other columns hidden meanwhile. Widths are handled by a separate call, which also
// flips the shown flag. Row moves are expressed as a sort whose comparison places the selected
// rows around the drop row.
int PositionOf(const std::vector<int>& order, int col)
{
    for (size_t p = 0; p < order.size(); ++p)
        if (order[p] == col)
            return static_cast<int>(p);
    return -1;
}

// Moves the column right, one neighbour at a time, until it stands at or
// beyond its remembered position and at the end or before a shown column.
// With "countHidden", a hidden neighbour of larger index passed on the way
// adds one to the remembered position.
void MoveRightToRemembered(std::vector<int>& order, std::vector<GridColumnState>& states, int col, bool countHidden)
{
    int p = PositionOf(order, col);
    const int last = static_cast<int>(order.size()) - 1;
    GridColumnState& state = states[col];
    while (true) {
        const bool atEnd = p >= last;
        // Reaching the remembered position is not enough while the next column is hidden. The
        // atEnd test comes first to keep p + 1 inside the vector.
        if (p >= state.rememberedPosition && (atEnd || states[order[p + 1]].shown))
            break;
        if (atEnd)
            break;
        const int neighbour = order[p + 1];
        // Example: order 0, 1, 2 with column 1 hidden, showing column 0 with remembered position
        // 0. Passing column 1 raises the position to 1, and the walk stops before shown column 2:
        // 1, 0, 2.
        if (countHidden && !states[neighbour].shown && neighbour > col)
            ++state.rememberedPosition;
        std::swap(order[p], order[p + 1]);
        ++p;
    }
}

} // namespace

bool ReorderForColumnShown(std::vector<int>& order, std::vector<GridColumnState>& states, int col, bool shown)
{
    if (col < 0 || col >= static_cast<int>(states.size()))
        return false;
    GridColumnState& state = states[col];
    if ((!shown && state.pinnedShown) || (shown && state.pinnedHidden))
        return false;
    const int p = PositionOf(order, col);
    if (p < 0)
        return false;
    if (!shown) {
        // Swapping step by step keeps the other columns in sequence: hiding column 2 in 0, 1, 2, 3
        // stores position 2 and gives 2, 0, 1, 3.
        state.rememberedPosition = p;
        for (int q = p; q > 0; --q)
            std::swap(order[q], order[q - 1]);
        return true;
    }
    // Never hidden through this function, so the place comes from the index plus the larger-index
    // columns in front. In 3, 1, 0, 2 with 3 and 1 hidden, column 1 gets position 2 and lands
    // between 0 and 2.
    if (state.rememberedPosition == -1) {
        state.rememberedPosition = col;
        for (int q = 0; q < p; ++q)
            if (order[q] > col)
                ++state.rememberedPosition;
        MoveRightToRemembered(order, states, col, true);
        return true;
    }
    int k = 0;
    for (int q = 0; q < p; ++q) {
        GridColumnState& other = states[order[q]];
        if (other.rememberedPosition == -1)
            continue;
        // Columns still waiting in front may have been hidden later, when this one no longer stood
        // in its place. Hide 2, then 1, in 0, 1, 2, 3: both remember 2. Showing 2 lowers column
        // 1's position to 1, so both return to their old places.
        if (other.rememberedPosition <= state.rememberedPosition)
            --other.rememberedPosition;
        if (state.rememberedPosition <= other.rememberedPosition)
            ++k;
    }
    // Each waiting column with a larger remembered position still stands in front, pushing this
    // column's target one place right.
    state.rememberedPosition += k;
    MoveRightToRemembered(order, states, col, false);
    return true;
}

// Pins are not checked here, so call it only after ReorderForColumnShown returned true. Hiding a
// column already at width 0 would store 0 as the width to restore.
int ColumnWidthAfterShown(GridColumnState& state, bool shown, int currentWidth)
{
    if (!shown) {
        state.widthBeforeHiding = currentWidth;
        state.shown = 0;
        return 0;
    }
    state.shown = 1;
    return state.widthBeforeHiding;
}

int LimitColumnWidth(const GridColumnState& state, int width)
{
    // The minimum is tested first and wins if the limits conflict. With limits 50 and 200, a width
    // of 30 becomes 50 and 250 becomes 200.
    if (state.minimumWidth != -1 && width < state.minimumWidth)
        return state.minimumWidth;
    if (state.maximumWidth != -1 && width > state.maximumWidth)
        return state.maximumWidth;
    return width;
}

int LimitDragPosition(const std::vector<int>& order, const std::vector<GridColumnState>& states, int position)
{
    for (size_t p = 0; p < order.size(); ++p) {
        // With two hidden columns in front, a drag to position 0 ends at 2. If no column is shown,
        // the position is returned unchanged.
        if (states[order[p]].shown)
            return std::max(position, static_cast<int>(p));
    }
    return position;
}

int CompareRowsForMove(int i1, bool selected1, int i2, bool selected2, int drop, bool after)
{
    if (selected1 == selected2)
        return i1 - i2;
    // A selected row sorts after unselected rows above the drop row and before those below it. At
    // the drop row the direction decides: moving row 0 to 2 among four gives 1, 2, 0, 3, while
    // moving row 3 to 1 gives 0, 3, 1, 2.
    if (selected1) {
        if (i2 != drop)
            return drop >= i2 ? 1 : -1;
        return (after || i1 < drop) ? 1 : -1;
    }
    // Mirrors the case above with the roles swapped; the sort needs opposite answers for a pair
    // given in either order.
    if (i1 != drop)
        return drop >= i1 ? -1 : 1;
    return (after || drop >= i2) ? -1 : 1;
}

std::vector<int> RowOrderAfterMove(const std::vector<bool>& selected, int drop)
{
    const int count = static_cast<int>(selected.size());
    // One past the last row, so every unselected row counts as above the drop and the selection
    // goes to the end.
    if (drop == -1)
        drop = count;
    std::vector<int> picked;
    for (int i = 0; i < count; ++i)
        if (selected[i])
            picked.push_back(i);
    if (picked.empty() || (picked.size() == 1 && picked[0] == drop))
        return {};
    // Rows 0 and 3 dropped on 1 give 1, 0, 3, 2. Without this flag row 0 would sort after row 1
    // and row 3 before it, contradicting 0 before 3, and the sort would have no valid order.
    const bool after = picked.size() > 1 && picked.front() < drop && picked.back() > drop;
    std::vector<int> rows(count);
    std::iota(rows.begin(), rows.end(), 0);
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        return CompareRowsForMove(a, selected[a], b, selected[b], drop, after) < 0;
    });
    return rows;
}
