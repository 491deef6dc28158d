// The window-less scroll bar's geometry, hit codes and thumb mapping, the
// repeat delays, slider ticks and the progress fill and chunks, plain and
// skinned.
#include <gtest/gtest.h>

#include <climits>

#include "toolkit/commandbars/RangeControlMath.h"

using namespace rangemath;

namespace {

ScrollGeometry Vertical(ScrollRange range, int arrow = 17, int fixedThumb = 0, Rect rc = {0, 0, 17, 200})
{
    ScrollGeometry g;
    CalcGeometry(rc, true, arrow, fixedThumb, range, &g);
    return g;
}

TEST(RangeControlMath, MulDivRoundsLikeThePlatform)
{
    EXPECT_EQ(17, rangemath::MulDiv(166, 10, 100));  // 16.6
    EXPECT_EQ(3, rangemath::MulDiv(5, 1, 2));        // half away from zero
    EXPECT_EQ(-3, rangemath::MulDiv(-5, 1, 2));
    EXPECT_EQ(-3, rangemath::MulDiv(5, 1, -2));
    EXPECT_EQ(-1, rangemath::MulDiv(7, 3, 0));
    EXPECT_EQ(-1, rangemath::MulDiv(INT_MAX, 4, 2));  // does not fit
}

TEST(RangeControlMath, GeometryOfVerticalAndHorizontalBars)
{
    ScrollGeometry g = Vertical({0, 99, 10, 0});
    EXPECT_EQ(17, g.pxUpArrow);
    EXPECT_EQ(183, g.pxDownArrow);
    EXPECT_EQ(17, g.cpxThumb);  // MulDiv(166, 10, 100)
    EXPECT_EQ(17, g.pxMin);
    EXPECT_EQ(149, g.cpx);
    EXPECT_EQ(17, g.pxThumbTop);
    EXPECT_EQ(34, g.pxThumbBottom);

    g = Vertical({0, 99, 10, 90});  // the last page: the thumb meets the down arrow
    EXPECT_EQ(166, g.pxThumbTop);
    EXPECT_EQ(183, g.pxThumbBottom);

    g = Vertical({0, 99, 0, 45});  // no page: the thumb keeps the arrow size
    EXPECT_EQ(17, g.cpxThumb);
    EXPECT_EQ(17 + rangemath::MulDiv(45, 149, 99), g.pxThumbTop);

    g = Vertical({0, 99, 10, 500});  // the position is clamped into the range
    EXPECT_EQ(99, g.pos);
    EXPECT_EQ(g.pxMin + g.cpx, g.pxThumbTop);  // and the thumb stays on the track

    g = Vertical({0, 99, 10, 0}, 17, 0, {0, 0, 17, 20});  // shorter than two arrows
    EXPECT_EQ(10, g.pxUpArrow);
    EXPECT_EQ(10, g.pxDownArrow);
    EXPECT_FALSE(IsThumbMovable(g));

    ScrollGeometry h;
    CalcGeometry({10, 5, 110, 21}, false, 16, 11, {0, 200, 0, 100}, &h);
    EXPECT_EQ(0, h.fVert);
    EXPECT_EQ(10, h.pxTop);
    EXPECT_EQ(110, h.pxBottom);
    EXPECT_EQ(5, h.pxLeft);
    EXPECT_EQ(21, h.pxRight);
    EXPECT_EQ(11, h.cpxThumb);  // the slider's fixed thumb
    EXPECT_EQ(26, h.pxMin);
    EXPECT_EQ(57, h.cpx);
    EXPECT_EQ(26 + rangemath::MulDiv(100, 57, 200), h.pxThumbTop);
    EXPECT_EQ((Rect{30, 5, 40, 21}), AxisRect(h, 30, 40));
}

// A page that is not smaller than the range (or an empty or reversed range)
// leaves nothing to scroll: no division by zero, no negative track, the
// thumb one pixel before the track, the bar disabled and its thumb fixed.
TEST(RangeControlMath, PageCoveringTheRangeGivesASaneBar)
{
    struct Case {
        ScrollRange range;
        const char* what;
    };
    const Case cases[] = {
        {{0, 99, 100, 0}, "page equals the range"},
        {{0, 99, 100, 60}, "page equals the range, position set"},
        {{0, 99, 500, 50}, "page five times the range"},
        {{0, 0, 1, 0}, "one value, page 1"},
        {{0, -1, 0, 0}, "empty range"},
        {{50, 10, 5, 20}, "reversed range"},
        {{INT_MIN, INT_MAX, -1, 0}, "the widest range, page read back as -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScrollGeometry g = Vertical(c.range);
        EXPECT_GE(g.cpx, 0);
        EXPECT_GE(g.cpxThumb, 0);
        if (c.range.max >= c.range.min && static_cast<long long>(c.range.max) - c.range.min < c.range.page) {
            EXPECT_EQ(g.pxMin - 1, g.pxThumbTop);
            EXPECT_FALSE(HasScrollRoom(g));
            EXPECT_FALSE(IsThumbMovable(g));
        }
        EXPECT_GE(g.pxThumbTop, g.pxMin - 1);
        EXPECT_LE(g.pxThumbTop, g.pxMin + g.cpx);
        const int p = PixelToPosition(g, g.pxMin + g.cpx / 2);
        if (c.range.min <= c.range.max) {
            EXPECT_GE(p, c.range.min);
            EXPECT_LE(p, c.range.max);
        }
    }
    // With a fixed thumb the thumb can still move, but every pixel answers
    // the minimum: the last page would start before it.
    const ScrollGeometry g = Vertical({0, 99, 500, 0}, 16, 11);
    EXPECT_EQ(0, PixelToPosition(g, g.pxMin + g.cpx));
}

TEST(RangeControlMath, HitCodes)
{
    ScrollGeometry g = Vertical({0, 99, 10, 45});  // thumb 92..109
    ASSERT_EQ(92, g.pxThumbTop);
    struct Case {
        int x, y, hit;
    };
    const Case cases[] = {
        {5, 0, kHitUpArrow}, {5, 16, kHitUpArrow}, {5, 17, kHitPageUp}, {5, 91, kHitPageUp}, {5, 92, kHitThumb},
        {5, 108, kHitThumb}, {5, 109, kHitPageDown}, {5, 182, kHitPageDown}, {5, 183, kHitDownArrow},
        {5, 199, kHitDownArrow}, {5, 200, kHitNone}, {17, 50, kHitNone}, {-1, 50, kHitNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.hit, HitTest(g, c.x, c.y)) << c.x << "," << c.y;
    g.pxPopup = 150;
    EXPECT_EQ(kHitPopup, HitTest(g, 5, 151));
    EXPECT_EQ(kHitPageDown, HitTest(g, 5, 150));
    EXPECT_EQ(kHitUpArrow, HitTest(g, 5, 3));
}

TEST(RangeControlMath, ThumbPixelToPosition)
{
    const ScrollGeometry g = Vertical({0, 99, 10, 0});  // track 17..166, 149 long
    EXPECT_EQ(0, PixelToPosition(g, 10));
    EXPECT_EQ(0, PixelToPosition(g, 17));
    EXPECT_EQ(rangemath::MulDiv(99 - 9, 50, 149), PixelToPosition(g, 67));
    EXPECT_EQ(90, PixelToPosition(g, 166));  // the last page: maximum - page + 1
    EXPECT_EQ(90, PixelToPosition(g, 400));
    EXPECT_EQ(17, ClampThumbPixel(g, -50));
    EXPECT_EQ(166, ClampThumbPixel(g, 500));
    EXPECT_EQ(100, ClampThumbPixel(g, 100));

    const ScrollGeometry noPage = Vertical({-50, 50, 0, 0});
    EXPECT_EQ(50, PixelToPosition(noPage, noPage.pxMin + noPage.cpx));
    EXPECT_EQ(-50, PixelToPosition(noPage, noPage.pxMin));
}

TEST(RangeControlMath, RepeatDelays)
{
    EXPECT_EQ(400, FirstRepeatDelay(500));
    EXPECT_EQ(50, NextRepeatDelay(500));
    EXPECT_EQ(800, FirstRepeatDelay(1000));
    EXPECT_EQ(100, NextRepeatDelay(1000));
}

TEST(RangeControlMath, SliderTicks)
{
    EXPECT_EQ(0, TickOffset(0, 0, 100, 88));
    EXPECT_EQ(44, TickOffset(50, 0, 100, 88));
    EXPECT_EQ(88, TickOffset(100, 0, 100, 88));
    EXPECT_EQ(-1, TickOffset(102, 0, 100, 88));  // 89.76
    EXPECT_EQ(-1, TickOffset(-2, 0, 100, 88));
    EXPECT_EQ(-1, TickOffset(5, 10, 10, 88));  // empty range
    EXPECT_EQ(44, TickOffset(0, INT_MIN, INT_MAX, 88));
}

// The fill never leaves the bar: a position outside the range (SetRange
// does not re-clamp it) or an empty range.
TEST(RangeControlMath, ProgressFillIsClampedToTheRange)
{
    struct Case {
        int inner, pos, min, max, filled;
    };
    const Case cases[] = {
        {100, 50, 0, 100, 50}, {100, 0, 0, 100, 0}, {100, 100, 0, 100, 100}, {96, 1, 0, 3, 32},
        {100, 200, 0, 100, 100}, {100, -30, 0, 100, 0}, {100, 80, 0, 50, 100}, {100, 5, 5, 5, 0},
        {100, 25, 100, 0, 75}, {-4, 50, 0, 100, 0}, {100, INT_MAX, INT_MIN, INT_MAX, 100},
        {100, INT_MIN, INT_MAX, INT_MIN, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.filled, ProgressFillWidth(c.inner, c.pos, c.min, c.max))
            << c.inner << " " << c.pos << " in " << c.min << ".." << c.max;
}

TEST(RangeControlMath, ProgressChunks)
{
    // Chunks of 8 with 2 between, inner 4..100.
    EXPECT_TRUE(ProgressChunks(4, 100, 0, 8, 2).empty());
    EXPECT_EQ((std::vector<Span>{{4, 12}}), ProgressChunks(4, 100, 1, 8, 2));
    EXPECT_EQ((std::vector<Span>{{4, 12}, {14, 22}}), ProgressChunks(4, 100, 11, 8, 2));
    const std::vector<Span> full = ProgressChunks(4, 100, 96, 8, 2);
    ASSERT_EQ(10u, full.size());
    EXPECT_EQ((Span{94, 99}), full.back());  // cut 1 pixel before the inner right
    EXPECT_EQ(5u, ProgressChunks(0, 10, 10, 0, 1).size());  // a chunk of 0 counts as 1
    EXPECT_EQ(1u, ProgressChunks(0, 10, 10, 20, 2).size());
}

// The skinned bar's chunk picture (body plus 4 glow columns) cut to the fill:
// at the minimum no chunk but the whole glow at the left edge; a short fill
// shows the body's rightmost columns; the glow narrows to the room left and
// goes when one pixel or none is left; a picture narrower than the glow has
// no body.
TEST(RangeControlMath, SkinnedProgressParts)
{
    struct Case {
        int inner, filled, picture;
        SkinnedProgressParts parts;
    };
    const Case cases[] = {
        {96, 0, 24, {0, 20, 20, 4, 20}},
        {96, 5, 24, {5, 15, 20, 4, 20}},
        {96, 20, 24, {20, 0, 20, 4, 20}},
        {96, 60, 24, {60, 0, 20, 4, 20}},
        {96, 93, 24, {93, 0, 20, 3, 20}},
        {96, 94, 24, {94, 0, 20, 2, 20}},
        {96, 95, 24, {95, 0, 20, 0, 20}},
        {96, 96, 24, {96, 0, 20, 0, 20}},
        {96, 140, 24, {96, 0, 20, 0, 20}},  // never past the bar
        {96, -3, 24, {0, 20, 20, 4, 20}},
        {96, 10, 3, {10, 0, 0, 3, 0}},
        {0, 0, 24, {0, 20, 20, 0, 20}},
        {-5, 0, 24, {0, 20, 20, 0, 20}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.parts, SkinnedProgress(c.inner, c.filled, c.picture))
            << c.inner << " " << c.filled << " " << c.picture;
}

} // namespace
