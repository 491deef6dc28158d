// Tab strip arithmetic with no window calls: shrinking tabs to fit, filling
// rows of a multi-row strip, scroll-offset correction, tab length clamping
// and the 32-bit pixel turns used to draw tabs of left, right and bottom
// strips from top-strip pictures.
#pragma once

#include <cstdint>
#include <vector>

namespace tablayout {

// Short tabs keep their lengths; the long ones share what is left equally,
// the division remainder going to the longest. Nothing changes when the sum
// already fits.
void ShrinkToFit(std::vector<int>& lengths, int available);

// Adds both paddings, then raises to a positive minimum and lowers to a
// positive maximum.
int ClampLength(int length, int minimum, int maximum, int paddingLeft, int paddingRight);

struct RowRange {
    int first;
    int last;
};

struct RowSplit {
    std::vector<RowRange> rows;  // row 0 is the row next to the client area
    std::vector<int> rowOfTab;   // per tab, the row the filling put it in
};

// Counts rows greedily, then fills them (as even as the justification target
// allows, backtracking when later rows cannot take the rest) and, unless
// keepRowOrder, swaps the selected tab's row with row 0. Backtracking is
// bounded so that very many tabs cannot make the layout run away.
RowSplit SplitRows(const std::vector<int>& lengths, int available, bool justify, bool keepRowOrder, int selected);

// Stretches the tabs of one row so that together they take `available`.
void JustifyRow(std::vector<int>& lengths, int first, int last, int available);

// The scroll offset after the strip grew: a negative offset that leaves room
// after the last tab moves back to min(space - itemsLength, 0).
int CorrectScrollOffset(int offset, int itemsLength, int space);

// Pixel transforms; W x H is the target's size, pictures are bottom-up rows.
void FlipPixelsVertical(int w, int h, const uint32_t* src, uint32_t* dst);
void TurnPixelsForLeft(int w, int h, const uint32_t* src, uint32_t* dst);
void TurnPixelsForRight(int w, int h, const uint32_t* src, uint32_t* dst);
void TurnPixelsBackFromRight(int w, int h, const uint32_t* src, uint32_t* dst);

} // namespace tablayout
