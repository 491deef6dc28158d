// RangeControlMath.cpp: scroll-bar geometry, slider ticks and progress fill
// arithmetic (see the header).
#include "toolkit/commandbars/RangeControlMath.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace rangemath {

namespace {

// a × b / c rounded half away from zero; c must not be 0. The operands are
// ints widened, so the product cannot overflow.
int64_t RoundedMulDiv(int64_t a, int64_t b, int64_t c)
{
    // Moving the sign into the numerator leaves only the product's sign to decide which way half
    // the divisor is applied. For 7 × 1 / -2 the product becomes -7 over 2, and (-7 - 1) / 2 gives
    // -4, the half going away from zero.
    if (c < 0) {
        a = -a;
        c = -c;
    }
    const int64_t product = a * b;
    return product >= 0 ? (product + c / 2) / c : (product - c / 2) / c;
}

int ClampToInt(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// Clamps without assuming lo <= hi (a reversed range keeps the low end).
int64_t ClampInto(int64_t value, int64_t lo, int64_t hi)
{
    // The high end is applied first so that the low end has the last word: 5 with lo 10 and hi 0
    // drops to 0, then rises to 10. std::clamp may not be used here, as it is undefined when lo is
    // above hi.
    if (value > hi)
        value = hi;
    if (value < lo)
        value = lo;
    return value;
}

int64_t RangeOf(const ScrollGeometry& g)
{
    // Both ends count, so 0..99 holds 100 positions. Widening before the subtraction lets even the
    // full int range fit. The result is 0 when max is min - 1 and negative when the range is
    // reversed further.
    return static_cast<int64_t>(g.posMax) - g.posMin + 1;
}

} // namespace

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const int64_t result = RoundedMulDiv(a, b, c);
    // INT_MIN is refused along with the overflowing values, and -1 can also be a genuine quotient,
    // so a caller can't tell failure from the result alone.
    if (result > INT_MAX || result < -INT_MAX)
        return -1;
    return static_cast<int>(result);
}

void CalcGeometry(const Rect& rc, bool vertical, int arrowSize, int fixedThumb, const ScrollRange& range,
    ScrollGeometry* g)
{
    g->rc = rc;
    g->pxPopup = 0;
    g->fVert = vertical ? 1 : 0;
    if (vertical) {
        g->pxTop = rc.top, g->pxBottom = rc.bottom, g->pxLeft = rc.left, g->pxRight = rc.right;
    } else {
        g->pxTop = rc.left, g->pxBottom = rc.right, g->pxLeft = rc.top, g->pxRight = rc.bottom;
    }
    g->posMin = range.min;
    g->posMax = range.max;
    g->page = range.page;
    g->pos = static_cast<int>(ClampInto(range.pos, range.min, range.max));

    const int axisLength = std::max(0, g->pxBottom - g->pxTop);
    const int startThumb = std::max(0, arrowSize);
    // A bar too short for both arrows splits its length between them: a length of 20 with arrows
    // of 17 gives 10 each and leaves no space for a thumb.
    const int arrow = std::min(axisLength / 2, startThumb);
    g->pxUpArrow = g->pxTop + arrow;
    g->pxDownArrow = g->pxBottom - arrow;

    const int space = axisLength - 2 * arrow;
    const int64_t count = RangeOf(*g);
    int thumb = startThumb;
    // The thumb takes the page's share of the space but never less than half the arrow size. A
    // space of 100, range 0..99 and page 10 give a thumb of 10 and a track of 90. A count of 0
    // must not reach the division, and a negative one yields a negative share that the minimum
    // replaces.
    if (g->page != 0 && count != 0)
        thumb = std::max(ClampToInt(RoundedMulDiv(space, g->page, count)), startThumb / 2);
    if (fixedThumb > 0)
        thumb = fixedThumb;
    g->cpxThumb = thumb;
    g->pxMin = g->pxTop + arrow;
    // A thumb longer than the room leaves no track (never a negative one).
    g->cpx = std::max(0, space - thumb);

    // A page of 0 counts as one position, so the divisor below is the number of steps the bar can
    // scroll, which is above 0 in the else branch.
    const int64_t shown = std::max(g->page, 1);
    if (count <= shown) {
        // The page covers the whole range (or the range is empty): nothing
        // to scroll, the thumb stands one pixel before the track.
        g->pxThumbTop = g->pxMin - 1;
    } else {
        // With range 0..99, page 10 and a track of 90, position 45 lands 45 pixels in. Positions
        // after 90, the start of the last page, would run past the track, so the offset is
        // clamped.
        const int64_t offset = RoundedMulDiv(static_cast<int64_t>(g->pos) - g->posMin, g->cpx, count - shown);
        g->pxThumbTop = g->pxMin + static_cast<int>(ClampInto(offset, 0, g->cpx));
    }
    g->pxThumbBottom = g->pxThumbTop + g->cpxThumb;
}

int HitTest(const ScrollGeometry& g, int x, int y)
{
    if (!g.rc.Contains(x, y))
        return kHitNone;
    const int p = AxisOf(g, x, y);
    if (p < g.pxUpArrow)
        return kHitUpArrow;
    // The popup has to be tested before the down arrow, whose test accepts every pixel from
    // pxDownArrow onwards.
    if (g.pxPopup > 0 && p > g.pxPopup)
        return kHitPopup;
    if (p >= g.pxDownArrow)
        return kHitDownArrow;
    if (p < g.pxThumbTop)
        return kHitPageUp;
    if (p < g.pxThumbBottom)
        return kHitThumb;
    return kHitPageDown;
}

bool HasScrollRoom(const ScrollGeometry& g)
{
    return static_cast<int64_t>(g.posMax) - g.posMin >= g.page;
}

bool IsThumbMovable(const ScrollGeometry& g)
{
    return g.cpxThumb < g.pxDownArrow - g.pxUpArrow;
}

Rect AxisRect(const ScrollGeometry& g, int a, int b)
{
    return g.fVert ? Rect{g.pxLeft, a, g.pxRight, b} : Rect{a, g.pxLeft, b, g.pxRight};
}

int PixelToPosition(const ScrollGeometry& g, int px)
{
    int64_t pos;
    // This inverts the thumb placement in CalcGeometry: with range 0..99, page 10 and a track of
    // 90, pixel 45 of the track gives 45 and its end gives 90. Both ends are settled before the
    // division, which also keeps a track of length 0 from becoming the divisor.
    if (px < g.pxMin)
        pos = g.posMin;
    else if (px >= g.pxMin + g.cpx)
        pos = g.page > 0 ? static_cast<int64_t>(g.posMax) - g.page + 1 : g.posMax;
    else
        pos = RoundedMulDiv(static_cast<int64_t>(g.posMax) - g.posMin - (g.page > 0 ? g.page - 1 : 0),
                  px - g.pxMin, g.cpx) + g.posMin;
    // A page larger than the range would answer a position before the minimum.
    return static_cast<int>(ClampInto(pos, g.posMin, g.posMax));
}

int ClampThumbPixel(const ScrollGeometry& g, int px)
{
    // The upper bound is inclusive because a thumb start at pxMin + cpx is what PixelToPosition
    // maps to the last page.
    return static_cast<int>(ClampInto(px, g.pxMin, static_cast<int64_t>(g.pxMin) + g.cpx));
}

int FirstRepeatDelay(int doubleClickTime)
{
    return doubleClickTime * 4 / 5;
}

int NextRepeatDelay(int doubleClickTime)
{
    return doubleClickTime / 10;
}

int TickOffset(int value, int min, int max, int width)
{
    if (min >= max)
        return -1;
    // The quotient is truncated, not rounded: value 1 in 0..3 over a width of 100 gives 33. The
    // maximum maps to the width itself, which still counts as inside.
    const int64_t x = (static_cast<int64_t>(value) - min) * width / (static_cast<int64_t>(max) - min);
    return x >= 0 && x <= width ? static_cast<int>(x) : -1;
}

int ProgressFillWidth(int innerWidth, int pos, int min, int max)
{
    if (innerWidth <= 0 || max == min)
        return 0;
    // A reversed range works too, since both differences change sign: position 3 from 10 down to 0
    // fills 70 of 100.
    const int64_t filled = RoundedMulDiv(innerWidth, static_cast<int64_t>(pos) - min, static_cast<int64_t>(max) - min);
    return static_cast<int>(ClampInto(filled, 0, innerWidth));
}

std::vector<Span> ProgressChunks(int innerLeft, int innerRight, int filled, int chunk, int space)
{
    std::vector<Span> chunks;
    chunk = std::max(chunk, 1);
    space = std::max(space, 0);
    const int64_t step = static_cast<int64_t>(chunk) + space;
    // Rounding up gives a partly filled step its whole chunk: filled 25 with chunk 8 and space 2
    // makes three chunks, the last spanning 20 to 28 from the left edge.
    const int64_t count = (static_cast<int64_t>(std::max(filled, 0)) + step - 1) / step;
    int64_t x = innerLeft;
    for (int64_t i = 0; i < count && x < innerRight; ++i) {
        int64_t right = x + chunk;
        if (right > innerRight - 1)
            right = innerRight - 1;  // the last chunk stops short of the frame
        if (right > x)
            chunks.push_back({static_cast<int>(x), static_cast<int>(right)});
        x = right + space;
    }
    return chunks;
}

SkinnedProgressParts SkinnedProgress(int innerWidth, int filled, int pictureWidth)
{
    const int kGlow = 4;
    SkinnedProgressParts parts;
    innerWidth = std::max(innerWidth, 0);
    pictureWidth = std::max(pictureWidth, 0);
    const int body = std::max(pictureWidth - kGlow, 0);
    parts.chunk = std::clamp(filled, 0, innerWidth);
    // A narrow chunk is taken from the right end of the body so that it joins the glow without a
    // seam. With a 20-column picture the body is 16, and a chunk of 10 shows columns 6 to 16.
    parts.chunkSrcLeft = parts.chunk < body ? body - parts.chunk : 0;
    parts.chunkSrcRight = body;
    parts.glowSrcLeft = body;
    const int rest = innerWidth - parts.chunk;
    if (rest > 1)
        parts.glow = std::min({kGlow, rest, pictureWidth - body});
    // A picture of four columns or fewer has no body, so its glow is limited to the columns it
    // has.
    return parts;
}

} // namespace rangemath
