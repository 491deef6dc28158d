// Tests of the wall arithmetic: the aligning grid and its edge snapping,
// screen and record extents, window colours and output-card weights.
#include "wall/WallGeometry.h"

#include <gtest/gtest.h>

namespace {

// 3840 x 2160 without active area, 4 x 4 aligning grid: lines at 0, 960,
// 1920, 2880, 3840 and 0, 540, 1080, 1620, 2160.
CGridPoints Grid4x4(int columns = 4, int rows = 4)
{
    tagSpliceModel layout;
    layout.wallWidth = 3840;
    layout.wallHeight = 2160;
    layout.alignLines1 = columns;
    layout.alignLines2 = rows;
    // The last four arguments are origin and size. With the active area off they name the whole
    // wall, so the lines start at 0 and end at 3840 and 2160.
    return CGridPoints(layout, false, 0, 0, 3840, 2160);
}

TEST(WallGridTest, LinesDivideTheArea)
{
    CGridPoints grid = Grid4x4();
    std::vector<int> xs, ys;
    // Four columns have five lines, both borders included, so the loops run to 4 inclusive and the
    // grid holds 5 x 5 = 25 points.
    for (int j = 0; j <= 4; ++j)
        xs.push_back(grid.LineX(j));
    for (int i = 0; i <= 4; ++i)
        ys.push_back(grid.LineY(i));
    EXPECT_EQ((std::vector<int>{0, 960, 1920, 2880, 3840}), xs);
    EXPECT_EQ((std::vector<int>{0, 540, 1080, 1620, 2160}), ys);
    EXPECT_EQ(25u, grid.Points().size());
}

TEST(WallGridTest, AligningCountsBelowOneAreOne)
{
    // Zero and negative counts both become one cell, so the only lines are the wall's borders:
    // 3000 floors to 0 and 10 ceils to 3840.
    CGridPoints grid = Grid4x4(0, -3);
    EXPECT_EQ(1, grid.Columns());
    EXPECT_EQ(1, grid.Rows());
    EXPECT_EQ(3840, grid.LineX(1));
    EXPECT_EQ(0, grid.GridFloorX(3000));
    EXPECT_EQ(3840, grid.GridCeilX(10));
}

TEST(WallGridTest, EdgesSnapOutwardToTheLines)
{
    CGridPoints grid = Grid4x4();
    // Left and top take the floor line, right and bottom the ceil line, so the snapped rectangle
    // covers the one given: 1000 goes down to 960, 2000 up to 2880.
    EXPECT_EQ((GridRect{960, 0, 2880, 540}), grid.SnapRectToGrid({1000, 10, 2000, 500}));
    struct Case {
        int a, floorX, ceilX;
    };
    // Floor stops at the last line but one and ceil starts at the second, so a snapped rectangle
    // is at least one cell wide: 0 ceils to 960, and 3840 floors to 2880. Values beyond the wall
    // clamp to the same lines.
    const Case cases[] = {
        {-5, 0, 960},     {0, 0, 960},        {960, 960, 960},   {961, 960, 1920},
        {3000, 2880, 3840}, {3840, 2880, 3840}, {5000, 2880, 3840},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_EQ(c.floorX, grid.GridFloorX(c.a));
        EXPECT_EQ(c.ceilX, grid.GridCeilX(c.a));
    }
    EXPECT_EQ(1620, grid.GridFloorY(2160));
    EXPECT_EQ(540, grid.GridCeilY(1));
}

TEST(WallGridTest, NearestLinesBreakTiesByEdge)
{
    CGridPoints grid = Grid4x4();
    // 1440 lies midway between 960 and 1920. On a tie a left edge moves right and a right edge
    // moves left, and top and bottom do likewise at 810.
    EXPECT_EQ(1920, grid.NearestGridLeft(1440));
    EXPECT_EQ(960, grid.NearestGridRight(1440));
    EXPECT_EQ(960, grid.NearestGridLeft(1400));
    EXPECT_EQ(1920, grid.NearestGridRight(1500));
    EXPECT_EQ(1080, grid.NearestGridTop(810));
    EXPECT_EQ(540, grid.NearestGridBottom(810));
    EXPECT_EQ(3840, grid.NearestGridRight(0));
    EXPECT_EQ(3840, grid.NearestGridLeft(9999));
}

TEST(WallGridTest, ActiveAreaShiftsTheGrid)
{
    tagSpliceModel layout;
    layout.wallWidth = 3840;
    layout.wallHeight = 2160;
    layout.alignLines1 = 2;
    layout.alignLines2 = 2;
    // Origin 100, 50 and size 1000 x 500 in two columns and rows put the lines at 100, 600, 1100
    // and 50, 300, 550. Positions before the area clamp to its first line, not to 0.
    CGridPoints grid(layout, true, 100, 50, 1000, 500);
    EXPECT_EQ(100, grid.LineX(0));
    EXPECT_EQ(600, grid.LineX(1));
    EXPECT_EQ(1100, grid.LineX(2));
    EXPECT_EQ(100, grid.GridFloorX(0));
    EXPECT_EQ(50, grid.GridFloorY(-1));
    EXPECT_EQ(1100, grid.NearestGridRight(5000));
    EXPECT_EQ(550, grid.NearestGridBottom(0));
}

TEST(WallExtentTest, RotatedScreenCountsAsItsDiagonalSquare)
{
    // The diagonal of 1920 x 1080 is about 2202, so the square reaches 1101 each way from the
    // centre 960, 540: 960 - 1101 = -141 and 540 + 1101 = 1641.
    ScreenBounds bounds = ComputeScreenBounds({{0, 0, 1920, 1080, 90}});
    EXPECT_EQ(-141, bounds.left);
    EXPECT_EQ(2061, bounds.right);
    EXPECT_EQ(-561, bounds.top);
    EXPECT_EQ(1641, bounds.bottom);
    // A full turn of 360 counts as unrotated, so the plain rectangles are joined.
    bounds = ComputeScreenBounds({{0, 0, 1920, 1080, 360}, {1920, 0, 1920, 1080, 0}});
    EXPECT_EQ(0, bounds.left);
    EXPECT_EQ(3840, bounds.right);
    EXPECT_EQ(1080, bounds.bottom);
    bounds = ComputeScreenBounds({});
    EXPECT_EQ(0, bounds.right);
}

TEST(WallExtentTest, InclusiveRecordsBecomeExclusive)
{
    tagSpliceScreen records[2] = {{1, 1, 0, 0, 1919, 1079, 0}, {2, 2, 1920, 0, 3839, 1079, 0}};
    // Passing true also rewrites the records in place, 1919 becoming 1920. The later call passes
    // false because it reads these already exclusive edges, so the two calls must keep this order.
    EXPECT_EQ((GridRect{0, 0, 3840, 1080}), ComputeWallExtent(records, 2, true));
    EXPECT_EQ(1920, records[0].right);
    EXPECT_EQ(1080, records[1].bottom);
    EXPECT_EQ((GridRect{0, 0, 3840, 1080}), ComputeWallExtent(records, 2, false));
}

TEST(WindowWeightTest, CardTypesWeighDifferently)
{
    struct Case {
        int cardType, level, kind;
        int weight, fitWeight;
    };
    // Type 38 weighs by level (4, 2, 0) and type 254 by kind (4 or 2), but 254 drops to 1 for the
    // fit weight. Types without a rule, even -1, weigh 1.
    const Case cases[] = {
        {25, 0, 0, 4, 4}, {24, 0, 0, 2, 2}, {9, 0, 0, 2, 2},   {23, 0, 0, 2, 2}, {22, 1, 0, 2, 2},
        {38, 0, 0, 4, 4}, {38, 1, 0, 2, 2}, {38, 2, 0, 0, 0},  {254, 0, 0, 4, 1}, {254, 0, 1, 2, 1},
        {6, 0, 0, 1, 1},  {-1, 3, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cardType);
        SourceWeightInfo info{c.cardType, c.level, c.kind};
        EXPECT_EQ(c.weight, WindowLoadWeight(info, false));
        EXPECT_EQ(c.fitWeight, WindowLoadWeight(info, true));
    }
    EXPECT_TRUE(WindowCarriesNoLoad({38, 2, 0}));
    EXPECT_FALSE(WindowCarriesNoLoad({38, 1, 0}));
}

TEST(WindowColourTest, ChannelsFromTheSource)
{
    // Source 3: red 300 mod 255 = 45, green 600 mod 255 = 90, blue 900 mod 255 = 135.
    EXPECT_EQ(45u | (90u << 8) | (135u << 16), WindowColourOf(3));
    EXPECT_EQ(0u, WindowColourOf(0));
    // A large source wraps in 32 bits and keeps a negative remainder's low byte.
    uint32_t colour = WindowColourOf(0x7FFFFFFF);
    // The product wraps to -100 as a signed number, and -100 % 255 stays -100, whose low byte is
    // 156. Multiplying unsigned keeps the overflow defined.
    int32_t red = static_cast<int32_t>(0x7FFFFFFFu * 100u) % 255;
    EXPECT_EQ(static_cast<uint32_t>(red) & 0xFF, colour & 0xFF);
}

TEST(OutputCardTest, FourPortsToACard)
{
    // Ports count from 1, so 4 still belongs to the first card and 5 opens the second.
    EXPECT_EQ(1, FirstPortOfCard(1));
    EXPECT_EQ(1, FirstPortOfCard(4));
    EXPECT_EQ(5, FirstPortOfCard(6));
    EXPECT_EQ(5, FirstPortOfCard(8));
}

} // namespace
