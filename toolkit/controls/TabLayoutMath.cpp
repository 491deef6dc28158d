// Tab strip arithmetic: size to fit, multi-row filling, scroll correction,
// length clamping and pixel turns.
#include "toolkit/controls/TabLayoutMath.h"

#include <algorithm>
#include <numeric>

namespace tablayout {

void ShrinkToFit(std::vector<int>& lengths, int available)
{
    const int total = std::accumulate(lengths.begin(), lengths.end(), 0);
    if (lengths.empty() || total <= available)
        return;
    // A lone tab simply takes the whole space.
    if (lengths.size() == 1) {
        lengths[0] = available;
        return;
    }
    // Sorts indexes, not lengths, so each tab keeps its place in the strip; the stable sort keeps
    // equal tabs in strip order.
    std::vector<size_t> order(lengths.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return lengths[a] < lengths[b]; });
    int k = int(order.size());
    size_t i = 0;
    for (; i < order.size(); ++i, --k) {
        // k tabs remain, each at least this long. Stop once they cannot all have this length. For
        // {30, 100, 80} in 151, 30 is kept and 121 remains; 2 * 80 exceeds that, so the other two
        // share it.
        if (k * lengths[order[i]] >= available)
            break;
        available -= lengths[order[i]];
    }
    for (; i < order.size(); ++i, --k) {
        // Dividing afresh for each tab passes the remainder on: 121 / 2 gives 60 to the 80 tab,
        // then 61 to the 100 tab. The total exceeds the space, so the loop above stops with k at
        // least 1.
        const int share = available / k;
        lengths[order[i]] = share;
        available -= share;
    }
}

int ClampLength(int length, int minimum, int maximum, int paddingLeft, int paddingRight)
{
    length += paddingLeft + paddingRight;
    if (minimum > 0)
        length = std::max(length, minimum);
    // Applied last, so the maximum wins when it is below the minimum. A bound of zero or less is
    // ignored.
    if (maximum > 0)
        length = std::min(length, maximum);
    return length;
}

namespace {

// Beyond this many recursive attempts a row keeps its tab instead of trying
// to break again: the plain search is exponential in the number of tabs.
constexpr int kFillBudget = 20000;

// Works directly on the vectors of the RowSplit being built. All recursion levels share the one
// budget.
struct Filler {
    const std::vector<int>& lengths;
    std::vector<RowRange>& rows;
    std::vector<int>& rowOfTab;
    int available;
    bool justify;
    int budget = kFillBudget;

    // On entry rows[r].last holds the index of the row's first tab, and remaining is the total
    // length from that tab on. A false result tells the row before to take one more tab.
    bool Fill(int r, int remaining)
    {
        const int count = int(rows.size());
        int target = available;
        // Aims at the average of what is left over the rows left, but never more than the strip
        // holds.
        if (justify)
            target = std::min(remaining / (count - r), available);
        int running = 0;
        for (int i = rows[r].last; i < int(lengths.size()); ++i) {
            const int next = running + lengths[i];
            // A row never breaks before it has some length, so an overlong tab still gets a row;
            // zero-length tabs never start one.
            if (next > target && running != 0 && lengths[i] > 0) {
                if (r == count - 1)
                    return false;
                rows[r + 1] = {i, i};
                if (budget > 0) {
                    --budget;
                    if (Fill(r + 1, remaining - running))
                        return true;
                }
                // Breaking here failed, so the tab joins this row if it fits, even beyond the
                // target. Justifying {60, 30, 80} in 100 aims at 85: breaking after 60 leaves 110
                // for the last row, so 30 joins row 0, and 80 goes alone. Later writes replace
                // those of the failed try.
                if (next > available)
                    return false;
            }
            rows[r].last = i;
            rowOfTab[i] = r;
            running = next;
        }
        return true;
    }
};

} // namespace

RowSplit SplitRows(const std::vector<int>& lengths, int available, bool justify, bool keepRowOrder, int selected)
{
    RowSplit split;
    split.rowOfTab.assign(lengths.size(), 0);
    int rows = 1, running = 0, total = 0;
    for (int length : lengths) {
        // Uses the same break rule as Fill, with the full width as target, which gives the fewest
        // rows.
        if (running + length > available && running != 0) {
            ++rows;
            running = 0;
        }
        running += length;
        total += length;
    }
    split.rows.assign(size_t(rows), RowRange{0, int(lengths.size()) - 1});
    if (rows > 1) {
        // Fill starts from rows[0].last, so it must be 0 and not the last tab.
        split.rows[0] = {0, 0};
        Filler filler{lengths, split.rows, split.rowOfTab, available, justify};
        filler.Fill(0, total);
        // Only the ranges are swapped; rowOfTab keeps the numbers from the filling. A negative
        // selected skips the swap.
        if (!keepRowOrder && selected >= 0) {
            for (int r = 0; r < rows; ++r) {
                if (selected >= split.rows[r].first && selected <= split.rows[r].last) {
                    std::swap(split.rows[0], split.rows[r]);
                    break;
                }
            }
        }
    }
    return split;
}

void JustifyRow(std::vector<int>& lengths, int first, int last, int available)
{
    int sum = 0;
    for (int i = first; i <= last; ++i)
        sum += lengths[i];
    int remaining = available;
    const int n = last - first + 1;
    for (int k = 0; k < n; ++k) {
        const int old = lengths[first + k];
        // sum holds the old lengths of tabs not yet stretched, so each takes an equal part of the
        // current surplus and rounding moves to later tabs. {30, 40} in 101 becomes 45 and 56.
        const int stretched = (remaining - sum) / (n - k) + old;
        lengths[first + k] = stretched;
        remaining -= stretched;
        sum -= old;
    }
}

int CorrectScrollOffset(int offset, int itemsLength, int space)
{
    // Offset -80 with 150 of tabs in 100 leaves a gap, as the tabs end at 70; the result is -50.
    // When all tabs fit, it is 0.
    if (offset < 0 && offset + itemsLength < space)
        return std::min(space - itemsLength, 0);
    return offset;
}

// Both pictures are bottom-up: memory row j holds picture row (height-1-j).
static inline uint32_t Pixel(const uint32_t* bits, int width, int height, int x, int y)
{
    return bits[(height - 1 - y) * width + x];
}

static inline uint32_t& PixelRef(uint32_t* bits, int width, int height, int x, int y)
{
    return bits[(height - 1 - y) * width + x];
}

// src and dst must be separate buffers, since rows are read after their mirror rows have been
// written.
void FlipPixelsVertical(int w, int h, const uint32_t* src, uint32_t* dst)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            PixelRef(dst, w, h, x, y) = Pixel(src, w, h, x, h - 1 - y);
}

// Swaps x and y, so the same turn with the sizes exchanged undoes itself.
void TurnPixelsForLeft(int w, int h, const uint32_t* src, uint32_t* dst)
{
    // The source is H wide and W high.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            PixelRef(dst, w, h, x, y) = Pixel(src, h, w, y, x);
}

// The source's bottom row becomes the target's left column and its top row the right column.
void TurnPixelsForRight(int w, int h, const uint32_t* src, uint32_t* dst)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            PixelRef(dst, w, h, x, y) = Pixel(src, h, w, y, w - 1 - x);
}

// Inverse of TurnPixelsForRight: w and h are the size of the picture before that turn, and the
// source is h wide and w high.
void TurnPixelsBackFromRight(int w, int h, const uint32_t* src, uint32_t* dst)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            PixelRef(dst, w, h, x, y) = Pixel(src, h, w, h - 1 - y, x);
}

} // namespace tablayout
