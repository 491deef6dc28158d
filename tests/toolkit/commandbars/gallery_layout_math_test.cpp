// The gallery's arithmetic: entries wrapped into rows with labels on rows of
// their own, the scroll range, hit testing, the keyboard navigation table,
// the offset that brings an entry into view and the animated line scroll.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "toolkit/commandbars/GalleryLayoutMath.h"

using namespace gallerymath;

namespace {

Entry Item(int width = 50, int height = 20) { return Entry{width, height, false, true}; }
Entry Label(int height = 16) { return Entry{0, height, true, true}; }

// A label, five entries, a label, two entries, 50 x 20 in a 120-wide area:
//   L0             y 0..16
//   e1 e2          y 17..37
//   e3 e4          y 37..57
//   e5             y 57..77
//   L6             y 77..93
//   e7 e8          y 94..114
struct Grouped {
    std::vector<Entry> entries{Label(), Item(), Item(), Item(), Item(), Item(), Label(), Item(), Item()};
    std::vector<Position> positions;
    Rect items{0, 0, 120, 60};
    int content = 0;
    Grouped(bool showLabels = true) { content = Layout(items, entries, showLabels, false, &positions); }
    Model Of(int offset = 0) const { return Model{entries, positions, items, 50, offset}; }
};

} // namespace

TEST(GalleryLayoutMath, EntriesWrapIntoRowsOfTheItemsWidth)
{
    std::vector<Position> pos;
    // 50-wide entries in 120: two per row, the third on the next row.
    const Rect items{0, 0, 120, 100};
    EXPECT_EQ(40, Layout(items, {Item(), Item(), Item()}, true, false, &pos));
    EXPECT_EQ((Rect{0, 0, 50, 20}), pos[0].rc);
    EXPECT_EQ((Rect{50, 0, 100, 20}), pos[1].rc);
    EXPECT_EQ((Rect{0, 20, 50, 40}), pos[2].rc);
    EXPECT_TRUE(pos[0].beginRow);
    EXPECT_FALSE(pos[1].beginRow);
    EXPECT_TRUE(pos[2].beginRow);

    // Too wide at the start of a row: it stays there; the next one wraps.
    EXPECT_EQ(40, Layout(items, {Item(200), Item()}, true, false, &pos));
    EXPECT_EQ((Rect{0, 0, 200, 20}), pos[0].rc);
    EXPECT_EQ((Rect{0, 20, 50, 40}), pos[1].rc);

    // A width of 0 fills the row; the row takes its tallest entry.
    EXPECT_EQ(50, Layout(Rect{10, 5, 130, 100}, {Item(0, 10), Item(30, 40), Item(30, 25)}, true, false, &pos));
    EXPECT_EQ((Rect{10, 5, 130, 15}), pos[0].rc);
    EXPECT_EQ((Rect{10, 15, 40, 55}), pos[1].rc);
    EXPECT_EQ((Rect{40, 15, 70, 40}), pos[2].rc);
}

TEST(GalleryLayoutMath, LabelsTakeARowOfTheirOwnOrNoSpaceWhenHidden)
{
    Grouped shown;
    EXPECT_EQ(114, shown.content);
    EXPECT_EQ((Rect{0, 0, 120, 16}), shown.positions[0].rc);
    EXPECT_EQ((Rect{0, 57, 50, 77}), shown.positions[5].rc);
    EXPECT_EQ((Rect{0, 77, 120, 93}), shown.positions[6].rc);  // after a half row, a new row
    EXPECT_EQ((Rect{0, 94, 50, 114}), shown.positions[7].rc);
    EXPECT_TRUE(shown.positions[6].beginRow && shown.positions[7].beginRow);

    Grouped hidden(false);
    EXPECT_EQ((Rect{}), hidden.positions[0].rc);
    EXPECT_EQ((Rect{}), hidden.positions[6].rc);
    EXPECT_FALSE(hidden.positions[6].beginRow);
    EXPECT_EQ((Rect{0, 0, 50, 20}), hidden.positions[1].rc);
    EXPECT_EQ((Rect{50, 40, 100, 60}), hidden.positions[7].rc);  // e5 e7 share a row
    EXPECT_EQ(80, hidden.content);
}

TEST(GalleryLayoutMath, CheckOnlyStopsOnceTheContentOverflowsAndTheOffsetStaysInRange)
{
    std::vector<Entry> many(40, Item());
    std::vector<Position> pos;
    const Rect items{0, 0, 120, 50};
    EXPECT_EQ(400, Layout(items, many, true, false, &pos));
    const int partial = Layout(items, many, true, true, &pos);
    EXPECT_GT(partial, 50);
    EXPECT_LT(partial, 100);

    EXPECT_EQ(350, MaxScrollOffset(400, items));
    EXPECT_EQ(0, MaxScrollOffset(30, items));
    EXPECT_EQ(350, ClampScrollOffset(1000, 400, items));
    EXPECT_EQ(0, ClampScrollOffset(-5, 400, items));
    EXPECT_EQ(0, ClampScrollOffset(40, 30, items));
}

TEST(GalleryLayoutMath, HitTestFindsEnabledEntriesUnderTheScrolledPoint)
{
    Grouped g;
    g.entries[4].enabled = false;
    struct Case {
        int offset, x, y, expected;
    } cases[] = {
        {0, 10, 20, 1},    {0, 60, 20, 2},   {0, 110, 20, -1},  // right of the row's entries
        {0, 10, 5, -1},                                          // a label is never hit
        {0, 60, 40, -1},                                         // disabled
        {20, 10, 20, 3},                                         // scrolled by 20
        {0, 10, 70, -1}, {0, 130, 20, -1},                       // outside the items area
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, HitTest(g.Of(c.offset), c.x, c.y)) << c.offset << " " << c.x << "," << c.y;
}

TEST(GalleryLayoutMath, NavigationTable)
{
    Grouped g;
    const Model m = g.Of();
    enum Op { Next, Column, Row, Page };
    struct Case {
        Op op;
        int start, step, expected;
    } cases[] = {
        {Next, -1, +1, 1}, {Next, -1, -1, 8},   // from nothing: the first or the last entry
        {Next, 8, +1, 1},  {Next, 1, -1, 8},    // past either end: wraps once
        {Next, 5, +1, 7},  {Next, 7, -1, 5},    // labels are skipped
        {Row, 1, +1, 2},   {Row, 2, +1, 1},     // right from the row's last entry: its first
        {Row, 1, -1, 2},   {Row, 2, -1, 1},     // left from the row's first: its last
        {Row, 5, +1, 5},   {Row, 5, -1, 5},     // a row of one
        {Row, 7, -1, 8},   {Row, 8, +1, 7},
        {Column, 1, +1, 3}, {Column, 3, +1, 5}, {Column, 5, +1, 7},  // the label between is no stop
        {Column, 7, +1, -1}, {Column, 2, +1, 4}, {Column, 4, +1, 8}, {Column, 2, -1, -1},
        {Column, -1, +1, 1}, {Column, -1, -1, 8},
        {Page, 1, +1, 5},  {Page, 8, -1, 3},    // about one 60-pixel area away
        {Page, -1, +1, 5}, {Page, -1, -1, 3},
        {Page, 7, +1, 8},  {Page, 3, -1, 1},
    };
    for (const Case& c : cases) {
        int found = -2;
        switch (c.op) {
        case Next: found = GetNextItem(m, c.start, c.step); break;
        case Column: found = GetItemInColumn(m, c.start, c.step); break;
        case Row: found = GetItemInRow(m, c.start, c.step); break;
        case Page: found = GetItemOnPage(m, c.start, c.step); break;
        }
        EXPECT_EQ(c.expected, found) << "op " << c.op << " from " << c.start << " step " << c.step;
    }
    EXPECT_TRUE(WrappedAround(8, +1, 1));
    EXPECT_TRUE(WrappedAround(1, -1, 8));
    EXPECT_FALSE(WrappedAround(1, +1, 2));
    EXPECT_FALSE(WrappedAround(-1, +1, 1));

    // A narrow area (less than two entries wide) steps through the list.
    Grouped narrow;
    const Model n{narrow.entries, narrow.positions, Rect{0, 0, 90, 60}, 50, 0};
    EXPECT_EQ(3, GetItemInRow(n, 2, +1));
    EXPECT_EQ(1, GetItemInRow(n, 2, -1));
}

TEST(GalleryLayoutMath, EmptyGalleriesAndLoneEntriesAnswerWithoutWalkingForever)
{
    const std::vector<Entry> none;
    const std::vector<Position> nowhere;
    const Model empty{none, nowhere, Rect{0, 0, 120, 60}, 50, 0};
    EXPECT_EQ(-1, GetNextItem(empty, -1, 1));
    EXPECT_EQ(-1, GetItemInColumn(empty, 0, 1));
    EXPECT_EQ(-1, GetItemInRow(empty, 0, 1));
    EXPECT_EQ(-1, GetItemOnPage(empty, -1, 1));
    EXPECT_EQ(-1, HitTest(empty, 5, 5));

    // Only labels: nothing to choose.
    std::vector<Entry> labels{Label(), Label()};
    std::vector<Position> pos;
    Layout(Rect{0, 0, 120, 60}, labels, true, false, &pos);
    const Model onlyLabels{labels, pos, Rect{0, 0, 120, 60}, 50, 0};
    EXPECT_EQ(-1, GetNextItem(onlyLabels, -1, 1));
    EXPECT_EQ(-1, GetNextItem(onlyLabels, 0, 1));
    EXPECT_EQ(-1, GetItemOnPage(onlyLabels, -1, 1));

    // One entry: the walk comes back to it.
    std::vector<Entry> one{Item()};
    Layout(Rect{0, 0, 120, 60}, one, true, false, &pos);
    const Model single{one, pos, Rect{0, 0, 120, 60}, 50, 0};
    EXPECT_EQ(0, GetNextItem(single, 0, 1));
    EXPECT_EQ(0, GetItemInRow(single, 0, -1));
}

TEST(GalleryLayoutMath, EnsureVisibleBringsTheEntryAndItsLabelIntoView)
{
    Grouped g;
    struct Case {
        int offset, index;
        bool labels;
        int expected;
    } cases[] = {
        {0, 7, true, 54},    // below: its bottom at the area's bottom
        {54, 1, true, 0},    // above: with its label, which fits too
        {54, 1, false, 17},  // without labels: its own top
        {54, 3, true, 0},    // the label two rows up still fits with it
        {54, 5, true, 54},   // in view: unchanged
        {54, 7, true, 54},
        {54, 99, true, 54},  // no such entry
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, EnsureVisibleOffset(g.Of(c.offset), c.index, c.labels)) << c.offset << " " << c.index;
}

TEST(GalleryLayoutMath, AnimatedLineScrollReachesItsTargetInStepsOfAtLeastOnePixel)
{
    EXPECT_DOUBLE_EQ(12.5, AnimationStep(0, 100, 400));  // slow repeat: an eighth
    EXPECT_DOUBLE_EQ(100.0 / 3, AnimationStep(0, 100, 50));  // fast repeat (or none yet): a third
    EXPECT_DOUBLE_EQ(100.0 / 3, AnimationStep(0, 100, 0));
    EXPECT_DOUBLE_EQ(1, AnimationStep(0, 2, 400));
    EXPECT_DOUBLE_EQ(-1, AnimationStep(10, 8, 400));
    EXPECT_DOUBLE_EQ(-1.25, AnimationStep(10, 0, 400));

    struct Case {
        int from, to, interval;
    } cases[] = {{0, 20, 400}, {0, 20, 50}, {20, 0, 400}, {100, 97, 400}, {0, 1, 400}, {5, 300, 50}};
    for (const Case& c : cases) {
        const double step = AnimationStep(c.from, c.to, c.interval);
        int current = c.from, ticks = 0;
        bool done = false;
        while (!done && ticks < 100) {
            const int next = AnimationTick(current, c.to, step, &done);
            EXPECT_GE(std::abs(next - current), 1) << c.from << "->" << c.to;
            EXPECT_LE(std::abs(c.to - next), std::abs(c.to - current));
            current = next;
            ++ticks;
        }
        EXPECT_TRUE(done);
        EXPECT_EQ(c.to, current);
        EXPECT_LE(ticks, c.interval > 200 ? 12 : 5) << c.from << "->" << c.to;
    }
}
