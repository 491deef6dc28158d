// The preview windows' arithmetic as tables: tile sizes and places of the
// preview pane, the "set" re-grid, sub-windows, the echo scaling, and the
// preview card settings' MAC text and box rules. No Windows header: it
// also runs natively.
#include "preview/PreviewLayout.h"

#include <gtest/gtest.h>

using namespace previewlayout;

namespace {

TEST(PreviewLayout, TileSizeFollowsRowsAndPaneHeight)
{
    struct Case {
        int cx, cy, rows, tile, columns;
    } cases[] = {
        {1800, 600, 1, 551, 3},  // (600 - 49) / 1, (1800 - 90) / 551
        {1800, 600, 2, 275, 6},
        {1800, 600, 8, 68, 25},
        {300, 200, 1, 151, 1},
        {60, 40, 1, 0, 0},  // too small: no tile
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.tile, TileSize(c.cy, c.rows)) << c.cy << "/" << c.rows;
        EXPECT_EQ(c.columns, ColumnsPerPage(c.cx, TileSize(c.cy, c.rows))) << c.cx;
    }
}

TEST(PreviewLayout, EightTilesOnOneAndTwoRows)
{
    // One row of 551-px tiles: three fit, the third ends 1800 - 1698 = 102
    // pixels before the edge.
    std::vector<TilePlace> one = PlaceTiles(1800, 600, 1, 40, 8);
    ASSERT_EQ(3u, one.size());
    EXPECT_EQ((Rect{40, 5, 591, 556}), one[0].rect);
    EXPECT_EQ((Rect{592, 5, 1143, 556}), one[1].rect);
    EXPECT_EQ((Rect{1144, 5, 1695, 556}), one[2].rect);
    for (const TilePlace& p : one)
        EXPECT_TRUE(p.visible);
    // Two rows of 275: six columns, all eight on the first page.
    std::vector<TilePlace> two = PlaceTiles(1800, 600, 2, 40, 8);
    ASSERT_EQ(8u, two.size());
    EXPECT_EQ((Rect{40, 5, 315, 280}), two[0].rect);
    EXPECT_EQ((Rect{40, 280, 315, 555}), two[6].rect);
    EXPECT_EQ(275, two[7].rect.Width());
    // A tile ending closer than 50 pixels to the right edge is hidden.
    std::vector<TilePlace> tight = PlaceTiles(641, 600, 1, 60, 2);
    ASSERT_EQ(1u, tight.size());
    EXPECT_EQ(611, tight[0].rect.right);
    EXPECT_FALSE(tight[0].visible);
}

TEST(PreviewLayout, ButtonsTakeTheBandsOfBothEdgeColumns)
{
    PaneButtons b = LayoutButtons(800, 200);
    EXPECT_EQ((Rect{0, 0, 40, 121}), b.previous);
    EXPECT_EQ((Rect{0, 121, 40, 148}), b.play);
    EXPECT_EQ((Rect{0, 148, 40, 175}), b.stop);
    EXPECT_EQ((Rect{760, 0, 800, 121}), b.next);
    EXPECT_EQ((Rect{760, 121, 800, 148}), b.rowsBox);
    EXPECT_EQ((Rect{760, 148, 800, 175}), b.set);
}

TEST(PreviewLayout, SetRegridsFromTheFirstTile)
{
    // 130-px tiles on one row, two rows chosen: 65-px tiles, (800 - 84) / 65 columns.
    Regrid r = RegridTiles(800, 40, 130, 130, 1, 2, 12);
    EXPECT_EQ(11, r.columns);
    ASSERT_EQ(12u, r.places.size());
    EXPECT_EQ((Rect{41, 0, 107, 65}), r.places[0]);
    EXPECT_EQ((Rect{41, 65, 107, 130}), r.places[11]);
    // Afterwards the tiles take the size of the last one placed.
    EXPECT_EQ(66, r.tileWidth);
    EXPECT_EQ(65, r.tileHeight);
}

TEST(PreviewLayout, SubWindowsHalvesAndQuarters)
{
    EXPECT_EQ((std::vector<Rect>{{0, 0, 50, 80}, {49, 0, 101, 80}}), SubWindowRects(18, 101, 80, true));
    EXPECT_EQ((std::vector<Rect>{{0, 0, 50, 80}, {50, 0, 101, 80}}), SubWindowRects(18, 101, 80, false));
    EXPECT_EQ((std::vector<Rect>{{0, 0, 25, 80}, {25, 0, 50, 80}, {50, 0, 75, 80}, {75, 0, 100, 80}}),
              SubWindowRects(20, 101, 80, false));
    EXPECT_TRUE(SubWindowRects(0, 101, 80, false).empty());
}

TEST(PreviewLayout, EchoChildrenScaleWithTheWindow)
{
    EXPECT_EQ((Rect{20, 5, 120, 55}), ScaleRect({10, 5, 60, 55}, 2.0, 1.0));
    EXPECT_EQ((Rect{5, 2, 30, 27}), ScaleRect({10, 5, 60, 55}, 0.5, 0.5));
}

TEST(PreviewLayout, MacTextSplitsAndFormats)
{
    EXPECT_EQ((std::vector<std::wstring>{L"00", L"1a", L"2B", L"3c", L"4D", L"5e"}), MacPieces(L"00-1a-2B-3c-4D-5e"));
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"B"}), MacPieces(L"--A---B-"));
    EXPECT_TRUE(MacPieces(L"").empty());
    int mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    EXPECT_EQ(L"00-1A-2B-3C-4D-5E", FormatMac(mac));
}

TEST(PreviewLayout, CardValuesAndBoxEntries)
{
    EXPECT_EQ(0, EncodingEntry(1));
    EXPECT_EQ(1, EncodingEntry(2));
    EXPECT_EQ(1, EncodingEntry(0));
    EXPECT_EQ(-1, RateEntry(0));
    EXPECT_EQ(2, RateEntry(3));
    EXPECT_EQ(-1, RateEntry(4));
    EXPECT_EQ(0, ResolutionEntry(1920, 1080, 60));
    EXPECT_EQ(1, ResolutionEntry(2560, 1440, 30));
    EXPECT_EQ(0, ResolutionEntry(1280, 720, 60));
    struct Grid {
        int rows, columns, entry;
    } grids[] = {{2, 2, 0}, {2, 4, 1}, {4, 4, 2}, {4, 8, 3}, {8, 8, 4}, {3, 3, 0}, {1, 4, 0}};
    for (const Grid& g : grids)
        EXPECT_EQ(g.entry, GridEntry(g.rows, g.columns)) << g.rows << "x" << g.columns;
    int rows = 0, columns = 0;
    ApplyGrid(3, rows, columns);
    EXPECT_EQ(4, rows);
    EXPECT_EQ(8, columns);
    ApplyGrid(-1, rows, columns);
    EXPECT_EQ(4, rows);
    EXPECT_EQ(-1, QualityEntry(3));
    EXPECT_EQ(2, QualityEntry(4));
    int quality = 7;
    ApplyQuality(-1, quality);
    EXPECT_EQ(7, quality);
    ApplyQuality(1, quality);
    EXPECT_EQ(2, quality);
    int w = 1, h = 1, r = 1;
    ApplyResolution(-1, w, h, r);
    EXPECT_EQ(1, w);
    ApplyResolution(1, w, h, r);
    EXPECT_EQ(2560, w);
    EXPECT_EQ(30, r);
}

} // namespace
