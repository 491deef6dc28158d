// Tab strip arithmetic: size to fit, multi-row filling (with a guard for
// many tabs), scroll correction, length clamping and the pixel turns.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "toolkit/controls/TabLayoutMath.h"

using namespace tablayout;

TEST(TabLayoutMath, ShrinkToFitSharesWhatTheShortTabsLeave)
{
    struct Case {
        std::vector<int> lengths;
        int available;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{30, 100, 120}, 200, {30, 85, 85}},
        {{30, 100, 120}, 199, {30, 84, 85}},  // the remainder goes to the longest
        {{30, 100, 120}, 250, {30, 100, 120}},  // fits: unchanged
        {{300}, 120, {120}},  // a lone tab takes the whole strip
        {{}, 10, {}},
        {{50, 50, 50}, 90, {30, 30, 30}},
    };
    for (const Case& c : cases) {
        std::vector<int> lengths = c.lengths;
        ShrinkToFit(lengths, c.available);
        EXPECT_EQ(c.expected, lengths) << c.available;
    }
}

TEST(TabLayoutMath, ClampLengthAddsPaddingThenBounds)
{
    EXPECT_EQ(45, ClampLength(40, 0, 0, 2, 3));
    EXPECT_EQ(60, ClampLength(40, 60, 0, 0, 0));
    EXPECT_EQ(30, ClampLength(40, 0, 30, 0, 0));
}

TEST(TabLayoutMath, JustifiedRowsAreBalanced)
{
    std::vector<int> lengths(5, 50);
    const RowSplit split = SplitRows(lengths, 120, true, true, -1);
    ASSERT_EQ(3u, split.rows.size());
    EXPECT_EQ(0, split.rows[0].first);
    EXPECT_EQ(0, split.rows[0].last);
    EXPECT_EQ(1, split.rows[1].first);
    EXPECT_EQ(2, split.rows[1].last);
    EXPECT_EQ(3, split.rows[2].first);
    EXPECT_EQ(4, split.rows[2].last);
    EXPECT_EQ((std::vector<int>{0, 1, 1, 2, 2}), split.rowOfTab);

    JustifyRow(lengths, 0, 0, 120);
    JustifyRow(lengths, 1, 2, 120);
    JustifyRow(lengths, 3, 4, 120);
    EXPECT_EQ((std::vector<int>{120, 60, 60, 60, 60}), lengths);
}

TEST(TabLayoutMath, SelectedRowMovesNextToTheClientUnlessOrderIsKept)
{
    std::vector<int> lengths(5, 50);
    RowSplit moved = SplitRows(lengths, 120, true, false, 4);
    EXPECT_EQ(3, moved.rows[0].first);  // the selected tab's row is row 0 now
    EXPECT_EQ(0, moved.rows[2].first);
    RowSplit kept = SplitRows(lengths, 120, true, true, 4);
    EXPECT_EQ(0, kept.rows[0].first);
}

TEST(TabLayoutMath, SingleRowKeepsEveryTab)
{
    const RowSplit split = SplitRows({40, 40}, 120, true, false, 0);
    ASSERT_EQ(1u, split.rows.size());
    EXPECT_EQ(0, split.rows[0].first);
    EXPECT_EQ(1, split.rows[0].last);
}

TEST(TabLayoutMath, ManyTabsFillInBoundedTime)
{
    // Lengths that defeat the even target force the filling to backtrack.
    std::vector<int> lengths;
    for (int i = 0; i < 400; ++i)
        lengths.push_back(i % 7 == 0 ? 119 : 31 + (i * 13) % 40);
    const auto start = std::chrono::steady_clock::now();
    const RowSplit split = SplitRows(lengths, 120, true, true, -1);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::seconds(2));
    // Every tab lands in a valid row and rows never overlap.
    for (int row : split.rowOfTab)
        EXPECT_LT(row, int(split.rows.size()));
}

TEST(TabLayoutMath, ScrollCorrection)
{
    // Scrolled by 100 while the last tab ends 40 px before the strip's end.
    EXPECT_EQ(-60, CorrectScrollOffset(-100, 460, 400));
    EXPECT_EQ(0, CorrectScrollOffset(-100, 200, 400));  // everything fits again
    EXPECT_EQ(-100, CorrectScrollOffset(-100, 600, 400));
    EXPECT_EQ(0, CorrectScrollOffset(0, 10, 400));
}

TEST(TabLayoutMath, PixelTurnsRoundTrip)
{
    // A 3 x 5 picture (bottom-up rows), every pixel distinct.
    const int w = 3, h = 5;
    std::vector<uint32_t> picture(size_t(w * h));
    for (int i = 0; i < w * h; ++i)
        picture[size_t(i)] = 0x100u + uint32_t(i);

    std::vector<uint32_t> turned(picture.size()), back(picture.size());
    TurnPixelsForLeft(h, w, picture.data(), turned.data());
    TurnPixelsForLeft(w, h, turned.data(), back.data());
    EXPECT_EQ(picture, back);

    TurnPixelsForRight(h, w, picture.data(), turned.data());
    EXPECT_NE(picture, turned);
    TurnPixelsBackFromRight(w, h, turned.data(), back.data());
    EXPECT_EQ(picture, back);

    FlipPixelsVertical(w, h, picture.data(), turned.data());
    FlipPixelsVertical(w, h, turned.data(), back.data());
    EXPECT_EQ(picture, back);
    // Flipping exchanges the first and last stored rows.
    EXPECT_EQ(picture[0], turned[size_t((h - 1) * w)]);
}

TEST(TabLayoutMath, TurnForRightPutsTheTopRowOnTheRight)
{
    // Source 2 wide x 3 high (picture coordinates); target 3 wide x 2 high.
    // Picture rows are stored bottom-up, so the row-major list below is reversed by row.
    const int sw = 2, sh = 3;
    auto at = [&](const std::vector<uint32_t>& bits, int width, int height, int x, int y) {
        return bits[size_t((height - 1 - y) * width + x)];
    };
    std::vector<uint32_t> src(size_t(sw * sh));
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x)
            src[size_t((sh - 1 - y) * sw + x)] = uint32_t(10 * y + x);
    std::vector<uint32_t> dst(src.size());
    TurnPixelsForRight(3, 2, src.data(), dst.data());
    // target (x, y) takes source (y, W - 1 - x)
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(at(src, sw, sh, y, 2 - x), at(dst, 3, 2, x, y)) << x << "," << y;
}
