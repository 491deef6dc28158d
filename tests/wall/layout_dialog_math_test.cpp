// Tests of the layout dialogs' arithmetic: simple and complex screen
// rectangles, gaps read back, the illustration's cells, presses and
// scrolling, the preview's cells, and the active area's reference of
// rotated screens. No Windows header: also built natively.
#include "wall/LayoutDialogMath.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(LayoutDialogMath, SimpleLayoutSpacesScreensByTheGaps)
{
    std::vector<tagSpliceScreen> screens(6);
    BuildSimpleScreens(screens.data(), 3, 2, 1920, 1080, 10, -5);
    const tagSpliceScreen& fifth = screens[4];
    EXPECT_EQ(5, fifth.number);
    EXPECT_EQ(-1, fifth.outputPort);
    EXPECT_EQ(1930, fifth.left);
    EXPECT_EQ(1075, fifth.top);
    EXPECT_EQ(3850, fifth.right);
    EXPECT_EQ(2155, fifth.bottom);
    int h = -1, v = -1;
    DeriveGaps(screens.data(), 6, h, v);
    EXPECT_EQ(10, h);
    EXPECT_EQ(-5, v);
}

TEST(LayoutDialogMath, GapsOfTwoScreensInARow)
{
    const tagSpliceScreen two[2] = {{1, 1, 0, 0, 1920, 1080, 0}, {2, 2, 1930, 0, 3850, 1080, 0}};
    int h = -1, v = -1;
    DeriveGaps(two, 2, h, v);
    EXPECT_EQ(10, h);
    EXPECT_EQ(0, v);
    DeriveGaps(two, 1, h, v);
    EXPECT_EQ(0, h) << "one screen has no gap";
}

TEST(LayoutDialogMath, ComplexLayoutAddsTheEdgesUpToEachColumn)
{
    std::vector<tagSpliceScreen> screens(3);
    BuildComplexScreens(screens.data(), 3, 1, 1920, 1080, {0, 20, -30, 0}, {0, 0}, {5, 6});
    EXPECT_EQ(0, screens[0].left);
    EXPECT_EQ(1940, screens[1].left);
    EXPECT_EQ(3830, screens[2].left);
    EXPECT_EQ(3830 + 1920, screens[2].right);
    EXPECT_EQ(5, screens[0].outputPort);
    EXPECT_EQ(-1, screens[2].outputPort) << "beyond the port list";
}

TEST(LayoutDialogMath, IllustrationShowsWhatFitsAndScrollsTheRest)
{
    IllustrationGeometry g;
    g.innerWidth = 300;
    g.innerHeight = 200;
    g.columns = 10;
    g.rows = 6;
    EXPECT_EQ(59, g.PitchX());
    EXPECT_EQ(62, g.PitchY());
    EXPECT_EQ(6, g.VisibleColumns());
    EXPECT_EQ(4, g.VisibleRows());
    EXPECT_EQ(4, g.ScrollMaxX());
    EXPECT_EQ(2, g.ScrollMaxY());
    g.columns = g.rows = 1;
    EXPECT_EQ(0, g.ScrollMaxX()) << "a 1 x 1 layout never scrolls";
}

TEST(LayoutDialogMath, PressesOnCellsAndSpacings)
{
    IllustrationGeometry g;
    g.innerWidth = 300;
    g.innerHeight = 200;
    g.columns = 4;
    g.rows = 2;
    struct Case {
        int x, y, firstColumn, mode;
        IllustrationHit::Kind kind;
        int index;
    };
    const Case cases[] = {
        {45, 10, 0, 1, IllustrationHit::ColumnEdge, 0},   // rx 45 > 44: the spacing after column 0
        {45, 10, 0, 2, IllustrationHit::Spacing, -1},     // outside mode 1 only a repaint
        {10, 10, 0, 2, IllustrationHit::Screen, 0},
        {70, 70, 0, 2, IllustrationHit::Screen, 5},       // column 1, row 1
        {70, 70, 1, 2, IllustrationHit::Screen, 6},       // scrolled one column
        {10, 55, 0, 1, IllustrationHit::RowEdge, 0},      // ry 55 > 47
        {10, 117, 0, 1, IllustrationHit::Spacing, -1},    // below the last row: no edge
        {3 * 59 + 50, 10, 0, 1, IllustrationHit::Spacing, -1},  // after the last column
        {4 * 59 + 5, 10, 0, 2, IllustrationHit::Nothing, -1},   // a cell beyond the layout
    };
    for (const Case& c : cases) {
        const IllustrationHit hit = HitIllustrationAt(g, c.x, c.y, c.firstColumn, 0, c.mode);
        EXPECT_EQ(c.kind, hit.kind) << c.x << "," << c.y << " mode " << c.mode;
        EXPECT_EQ(c.index, hit.index) << c.x << "," << c.y;
    }
}

TEST(LayoutDialogMath, ScrollRequests)
{
    // Codes as the window system numbers them: line up 0, line down 1,
    // page up 2, page down 3, thumb position 4, thumb track 5, top 6,
    // bottom 7, end 8.
    struct Case {
        int code, position, thumb, maximum;
        int expected;
        bool thumbMoves;
    };
    const Case cases[] = {{0, 0, 0, 4, 0, true}, {1, 3, 0, 4, 4, true}, {1, 4, 0, 4, 4, true},
                          {2, 2, 0, 4, 1, true}, {3, 2, 0, 4, 3, true}, {5, 0, 3, 4, 3, true},
                          {4, 0, 2, 4, 2, false}, {6, 3, 0, 4, 0, false}, {7, 0, 0, 4, 4, false},
                          {8, 2, 0, 4, 2, false}};
    for (const Case& c : cases) {
        const ScrollStep step = IllustrationScroll(c.code, c.position, c.thumb, c.maximum);
        EXPECT_EQ(c.expected, step.position) << "code " << c.code;
        EXPECT_EQ(c.thumbMoves, step.moveThumb) << "code " << c.code;
    }
}

TEST(LayoutDialogMath, PreviewCells)
{
    // One row of eight in 300 pixels: 37-pixel cells and a 4-pixel strip.
    EXPECT_EQ(7, PreviewCellAt(300, 100, 8, 1, 295, 50));
    EXPECT_EQ(-1, PreviewCellAt(300, 100, 8, 1, 297, 50));
    // Cell 5 of 4 columns by 2 rows is index 4.
    EXPECT_EQ(4, PreviewCellAt(400, 200, 4, 2, 50, 150));
    EXPECT_EQ(-1, PreviewCellAt(400, 200, 0, 2, 50, 150));
}

TEST(LayoutDialogMath, ActiveAreaReferenceHoldsRotatedScreens)
{
    EXPECT_EQ(0, ActiveAreaReference(1920, 1080, {}).left);
    for (int rotation : {90, 450}) {
        const ReferenceRect r = ActiveAreaReference(1920, 1080, {{0, 0, 1920, 1080, rotation}});
        EXPECT_EQ(0, r.left) << rotation;
        EXPECT_EQ(-420, r.top) << rotation;
        EXPECT_EQ(1920, r.right) << rotation;
        EXPECT_EQ(1500, r.bottom) << rotation;
    }
    const ReferenceRect plain = ActiveAreaReference(3840, 1080, {{0, 0, 1920, 1080, 0}, {1920, 0, 1920, 1080, 0}});
    EXPECT_EQ(3840, plain.right);
    EXPECT_EQ(1080, plain.bottom);
}

} // namespace
