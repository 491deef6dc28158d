// Flow-layout arithmetic of command bars: wrapping, group wrapping,
// shrinking with breaks, the wrap-width searches (which stretch no bar to
// its length; a wrapped docked row does take it), row centring, right
// alignment, stretching shares and the grouped layout's style reductions.
#include <gtest/gtest.h>

#include "toolkit/commandbars/ControlLayoutMath.h"

using namespace controllayout;

namespace {

Layout Row(std::initializer_list<int> widths, int height = 22)
{
    Layout layout;
    for (int width : widths) {
        Record record;
        record.size = {width, height};
        layout.records.push_back(record);
    }
    return layout;
}

TEST(ControlLayoutMath, WrapRowsCountsRowsAndWrapsGroupsWhole)
{
    struct Case {
        int width;
        int rows;
        std::vector<int> wrapped;
    };
    const Case cases[] = {
        {1000, 1, {}},
        {90, 2, {3}},
        {60, 3, {2, 4}},
        {0, 5, {1, 2, 3, 4}},  // every control alone; none is dropped
    };
    for (const Case& c : cases) {
        Layout layout = Row({30, 30, 30, 30, 30});
        unsigned mode = ModeHorizontal;
        EXPECT_EQ(c.rows, layout.WrapRows(c.width, &mode)) << c.width;
        for (int i = 0; i < 5; ++i) {
            const bool expected = std::find(c.wrapped.begin(), c.wrapped.end(), i) != c.wrapped.end();
            EXPECT_EQ(expected, layout.records[i].wrap) << c.width << " record " << i;
        }
        EXPECT_EQ(c.rows > 1, (mode & ModeStretch) != 0);
    }

    // A group that does not fit moves to the next row from its start.
    Layout grouped = Row({30, 30, 30, 30});
    grouped.records[2].beginGroup = true;
    unsigned mode = ModeHorizontal;
    EXPECT_EQ(2, grouped.WrapRows(100, &mode));
    EXPECT_TRUE(grouped.records[2].wrap);
    EXPECT_FALSE(grouped.records[3].wrap);

    // An invisible record takes no room.
    Layout hidden = Row({30, 500, 30});
    hidden.records[1].visible = false;
    EXPECT_EQ(1, hidden.WrapRows(60, &mode));
}

TEST(ControlLayoutMath, MeasureRowsPlacesRowsAndColumns)
{
    Layout layout = Row({30, 20, 40});
    layout.records[2].wrap = true;
    layout.records[1].size.cy = 30;
    layout.spacing.along = 2;
    layout.spacing.across = 3;
    EXPECT_EQ((Extent{52, 30 + 3 + 22}), layout.MeasureRows(false));
    EXPECT_EQ((Box{32, 0, 52, 30}), layout.records[1].rect);
    EXPECT_EQ((Box{0, 33, 40, 55}), layout.records[2].rect);

    // Vertical: columns grow to the left.
    Layout column = Row({22, 22, 22}, 30);
    column.records[2].wrap = true;
    EXPECT_EQ((Extent{44, 60}), column.MeasureRows(true));
    EXPECT_EQ((Box{-22, 30, 0, 60}), column.records[1].rect);
    EXPECT_EQ((Box{-44, 0, -22, 30}), column.records[2].rect);
}

TEST(ControlLayoutMath, SizeToFitFindsTheNarrowestWidthWithTheSameRows)
{
    Layout layout = Row({30, 30, 30, 30});
    unsigned mode = ModeHorizontal;
    layout.SizeToFit(100, mode);  // two rows at 100; still two at 60
    Extent extent = layout.MeasureRows(false);
    EXPECT_EQ((Extent{60, 44}), extent);

    // A height as the length: the narrowest wrap whose height fits.
    Layout tall = Row({30, 30, 30, 30});
    mode = ModeHorizontal | ModeLengthIsHeight;
    tall.SizeToFit(44, mode);
    extent = tall.MeasureRows(false);
    EXPECT_LE(extent.cy, 44);
    EXPECT_EQ(60, extent.cx);
}

// The wrap-width search (a floating bar's layout, its length a width or a
// height) keeps what its wraps add to the mode to itself: the bar is as
// wide as the wrap it settles on, never stretched to the length. A bar
// whose length is a height would otherwise become as wide as that height.
// The wraps of a docked row do reach the caller: a wrapped docked bar
// takes its row's full length.
TEST(ControlLayoutMath, ABarThatWrapsTakesTheFullLength)
{
    struct Case {
        int length;
        unsigned mode;
        Extent size;
    };
    const Case cases[] = {
        {32767, ModeHorizontal, {120, 22}},  // one row: not 32,767 wide
        {100, ModeHorizontal, {60, 44}},     // two rows of 60, not 100 wide
        {44, ModeHorizontal | ModeLengthIsHeight, {60, 44}},
        {100, ModeHorizontal | ModeLengthIsHeight, {30, 88}},  // not 100 wide
        {200, ModeHorizontal | ModeLengthIsHeight, {30, 88}},
        {400, ModeHorizontal | ModeLengthIsHeight, {30, 88}},
        {100, ModeHorizontal | ModeDockedHorizontally, {100, 44}},  // a docked row wraps to its length
    };
    for (const Case& c : cases) {
        Layout layout = Row({30, 30, 30, 30});
        unsigned mode = c.mode;
        EXPECT_EQ(c.size, layout.Flow(FlowParams{c.length}, &mode)) << c.length << " mode " << c.mode;
        EXPECT_EQ((c.mode & ModeDockedHorizontally) != 0 && c.size.cy > 22, (mode & ModeStretch) != 0)
            << c.length << " mode " << c.mode;
    }
}

TEST(ControlLayoutMath, MakeSquareKeepsAFloatingBarNearlySquare)
{
    Layout layout = Row({22, 22, 22, 22, 22, 22, 22, 22, 22}, 22);
    unsigned mode = ModeHorizontal;
    layout.MakeSquare(&mode);
    Extent extent = layout.MeasureRows(false);
    EXPECT_EQ((Extent{66, 66}), extent);
}

TEST(ControlLayoutMath, ShrinkHidesUpToTheNextBreak)
{
    Layout layout = Row({30, 30, 30, 30, 30});
    layout.records[4].flags = FlagBreak;
    unsigned mode = ModeHorizontal | ModeShrink;
    EXPECT_EQ(2, layout.WrapRows(70, &mode));
    const bool hidden[] = {false, false, true, true, false};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(hidden[i], layout.records[i].hidden) << i;
    EXPECT_TRUE(layout.records[4].wrap);
    EXPECT_TRUE((mode & ModeStretch) != 0);
}

TEST(ControlLayoutMath, FlowCentresRightAlignsAndStretches)
{
    FlowParams params;
    params.length = 100;
    params.borders = {2, 2, 2, 2};
    params.mode = 0;

    Layout layout = Row({20, 30, 20});
    layout.records[1].size.cy = 16;
    unsigned mode = ModeHorizontal | ModeDockedHorizontally | ModeCommit;
    Extent size = layout.Flow(params, &mode);
    EXPECT_EQ((Extent{74, 26}), size);
    EXPECT_EQ((Box{22, 5, 52, 21}), layout.records[1].rect);  // centred in its row
    EXPECT_EQ((Box{2, 2, 72, 24}), layout.records[1].rowRect);  // the row spans the measured width

    struct Case {
        unsigned flags[3];
        Box expected[3];
    };
    const Case cases[] = {
        // two stretching controls share 26 spare pixels
        {{FlagStretch, 0, FlagStretch}, {{2, 2, 35, 24}, {35, 2, 65, 24}, {65, 2, 98, 24}}},
        // a right-aligned control goes to the far end, the rest stays
        {{0, 0, FlagRightAlign}, {{2, 2, 22, 24}, {22, 2, 52, 24}, {78, 2, 98, 24}}},
        // stretching fills up to the right-aligned control
        {{FlagStretch, 0, FlagRightAlign}, {{2, 2, 48, 24}, {48, 2, 78, 24}, {78, 2, 98, 24}}},
    };
    for (const Case& c : cases) {
        Layout stretch = Row({20, 30, 20});
        for (int i = 0; i < 3; ++i)
            stretch.records[i].flags = c.flags[i];
        mode = ModeHorizontal | ModeDockedHorizontally | ModeCommit | ModeStretch;
        stretch.Flow(params, &mode);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.expected[i], stretch.records[i].rect) << "record " << i;
    }
}

TEST(ControlLayoutMath, RightAlignedControlThatWouldCrossTheStartStays)
{
    FlowParams params;
    params.length = 30;
    params.borders = {2, 2, 2, 2};
    Layout layout = Row({40});
    layout.records[0].flags = FlagRightAlign;
    unsigned mode = ModeHorizontal | ModeDockedHorizontally | ModeCommit;
    layout.Flow(params, &mode);
    EXPECT_EQ((Box{2, 2, 42, 24}), layout.records[0].rect);
}

TEST(ControlLayoutMath, GroupedLayoutReducesStylesUntilTheBarFits)
{
    auto make = [] {
        Layout layout;
        for (int i = 0; i < 6; ++i) {
            Record record;
            record.largeIcon = true;
            layout.records.push_back(record);
        }
        layout.records[3].beginGroup = true;
        // Large buttons 40 x 66; a caption beside the icon 50 x 22; icons only 22 x 22.
        layout.measure = [](int, int style) {
            return style == StyleIconAndCaptionBelow ? Extent{40, 66}
                : style == StyleIconAndCaption       ? Extent{50, 22}
                                                     : Extent{22, 22};
        };
        return layout;
    };
    struct Case {
        int length;
        int styles[6];
    };
    const Case cases[] = {
        {1000, {4, 4, 4, 4, 4, 4}},
        // the last three stack as captions beside their icons
        {200, {4, 4, 4, 3, 3, 3}},
        // two stacks of captions are 106 wide: the last stack loses its captions
        {100, {3, 3, 3, 2, 2, 2}},
        {70, {2, 2, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        Layout layout = make();
        unsigned mode = ModeHorizontal;
        Extent extent = layout.GroupedLayout(c.length, &mode, 66);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(c.styles[i], layout.records[i].style) << c.length << " record " << i;
        EXPECT_EQ(66, extent.cy);
    }
}

} // namespace
