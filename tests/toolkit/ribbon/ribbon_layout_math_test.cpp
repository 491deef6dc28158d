// The ribbon's arithmetic: band heights from the paint manager's metrics,
// the minimum frame size, and the reduction of a row of groups as a window
// narrows pixel by pixel (one run at a time, rightmost group first, the
// lowest level anywhere first, a one-control group never collapsing), the
// caption that narrows first, centred columns, scrolled groups and a
// gallery growing into spare room.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "toolkit/ribbon/RibbonLayoutMath.h"

namespace {

using namespace ribbonlayout;

TEST(RibbonMetrics, HeightsFromThePaintManagersMetrics)
{
    struct Case {
        int edit, row, tab;
    } cases[] = {{19, 22, 23}, {22, 22, 23}, {23, 23, 25}, {30, 30, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        EXPECT_EQ(RibbonRowHeight(c.edit), c.row);
        EXPECT_EQ(TabRowHeight(RibbonRowHeight(c.edit)), c.tab);  // never 24
    }
    // (font, menu font) -> group caption height.
    const int captions[][3] = {{-12, -12, 17}, {-8, -11, 17}, {-8, -15, 22}, {-20, -12, 30}, {16, 12, 24}};
    for (const auto& c : captions) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(GroupCaptionHeight(c[0], c[1]), c[2]);
    }
    EXPECT_EQ(CaptionHeight(18), 19);
    EXPECT_EQ(CaptionHeight(10), 18);
    EXPECT_EQ(GroupClientHeight(0, 22), 66);
    EXPECT_EQ(GroupClientHeight(50, 22), 50);
    EXPECT_EQ(GroupHeight(0, 66, 17), 93);
    EXPECT_EQ(GroupHeight(80, 66, 17), 80);
}

TEST(RibbonMetrics, TheFrameMustBeLargeEnoughAndTheBandsAddUp)
{
    // (width, height, minimum width, minimum height) -> shown.
    struct Case {
        int w, h, minW, minH;
        bool shown;
    } cases[] = {{249, 600, 250, -1, false}, {250, 600, 250, -1, true}, {600, 249, 250, -1, false},
        {600, 250, 250, -1, true}, {600, 120, 250, 100, true}, {600, 99, 250, 100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(IsRibbonShown(c.w, c.h, c.minW, c.minH), c.shown);
    }
    BarHeights h;
    h.captionHeight = 19;
    h.tabRowHeight = 23;
    h.groupRowHeight = 93;
    h.quickAccessHeight = 26;
    EXPECT_EQ(RibbonHeight(h), 19 + 23 + 93);
    h.quickAccessBelow = true;
    EXPECT_EQ(RibbonHeight(h), 19 + 23 + 93 + 27);
    h.quickAccessBelow = false;
    h.groupsShown = false;
    h.groupRowHeight = 0;
    EXPECT_EQ(RibbonHeight(h), 19 + 23 + 2);  // a minimized ribbon keeps a 2-px edge
}

// A group of buttons measured from a table: large 40x66, medium 60x22,
// small 22x22; galleries 100x66 (as a button 40x66).
struct SimGroup {
    std::string name;
    GroupMetrics metrics;
    std::vector<Record> initial;
    int captionWidth = 30;
    GroupLayout layout;

    Measure Measurer()
    {
        return [this](int i, int style) {
            if (initial[size_t(i)].gallery && style != StyleLarge)
                return Extent{100, 66};
            switch (style) {
            case StyleSmall: return Extent{22, 22};
            case StyleMedium: return Extent{60, 22};
            default: return Extent{40, 66};
            }
        };
    }
    void Begin()
    {
        layout = GroupLayout{};
        layout.records = initial;
        layout.captionWidth = captionWidth;
    }
    int Width() { return CalcWidth(layout, metrics, Measurer()); }
    std::string Styles() const
    {
        if (layout.reduced)
            return "[collapsed]";
        std::string s;
        for (const Record& r : layout.records)
            s += char('0' + r.style);
        return s;
    }
};

GroupMetrics Metrics()
{
    GroupMetrics m;
    m.groupHeight = 93;
    m.captionHeight = 17;
    m.buttonHeight = 22;
    m.rowHeight = 22;
    m.popupButtonWidth = 42;
    return m;
}

SimGroup Buttons(const std::string& name, int count)
{
    SimGroup g;
    g.name = name;
    g.metrics = Metrics();
    for (int i = 0; i < count; ++i) {
        Record r;
        r.style = StyleLarge;
        g.initial.push_back(r);
    }
    return g;
}

// Lays a row of groups out in an available width, as the tab does.
std::vector<std::string> LayOut(std::vector<SimGroup>& groups, int available, std::vector<int>* pWidths = nullptr)
{
    std::vector<int> widths;
    for (SimGroup& g : groups) {
        g.Begin();
        widths.push_back(g.Width());
    }
    GroupRow row;
    row.visible = [](int) { return true; };
    row.reduce = [&](int i, int level, int overflow) {
        return Reduce(groups[size_t(i)].layout, groups[size_t(i)].metrics, level, overflow);
    };
    row.expand = [](int, int) { return false; };
    row.calcWidth = [&](int i) { return groups[size_t(i)].Width(); };
    ReduceGroups(row, widths, available);
    if (pWidths != nullptr)
        *pWidths = widths;
    std::vector<std::string> styles;
    for (const SimGroup& g : groups)
        styles.push_back(g.Styles());
    return styles;
}

int FitWidth(std::vector<SimGroup>& groups)
{
    std::vector<int> widths;
    LayOut(groups, 100000, &widths);
    int total = -7;
    for (int w : widths)
        total += w + 7;
    return total;
}

// How many maximal runs of changed positions tell two style strings apart.
int ChangedRuns(const std::string& a, const std::string& b)
{
    int runs = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && (i == 0 || a[i - 1] == b[i - 1]))
            ++runs;
    return runs;
}

TEST(RibbonReduction, OnePixelNarrowerChangesOneRunOfTheRightmostGroup)
{
    std::vector<SimGroup> groups = {Buttons("A", 6), Buttons("B", 6), Buttons("C", 3)};
    const int fit = FitWidth(groups);
    EXPECT_EQ(LayOut(groups, fit), (std::vector<std::string>{"444444", "444444", "444"}));
    EXPECT_EQ(LayOut(groups, fit - 1), (std::vector<std::string>{"444444", "444444", "333"}));
    // Then the last run of the group to its left, and so on leftwards.
    std::vector<int> widths;
    LayOut(groups, fit - 1, &widths);
    int total = -7;
    for (int w : widths)
        total += w + 7;
    EXPECT_EQ(LayOut(groups, total - 1), (std::vector<std::string>{"444444", "444333", "333"}));
}

TEST(RibbonReduction, NarrowingPixelByPixelChangesOneRunAtATimeLowestLevelFirst)
{
    std::vector<SimGroup> groups = {Buttons("A", 6), Buttons("B", 4), Buttons("C", 3)};
    std::vector<std::string> previous = LayOut(groups, FitWidth(groups));
    int level2Seen = 0;
    for (int available = FitWidth(groups); available > 40; --available) {
        SCOPED_TRACE(available);
        const std::vector<std::string> now = LayOut(groups, available);
        // Small buttons (level 2) only while no group keeps a run of three
        // large ones that level 0 could still make medium.
        bool small = false, largeRun = false;
        for (const std::string& s : now) {
            small = small || s.find('2') != std::string::npos;
            largeRun = largeRun || s.find("444") != std::string::npos;
        }
        EXPECT_FALSE(small && largeRun);
        level2Seen += small ? 1 : 0;
        // Going one pixel narrower never widens anything back.
        for (size_t i = 0; i < now.size(); ++i)
            if (now[i] != "[collapsed]" && previous[i] != "[collapsed]")
                for (size_t k = 0; k < now[i].size(); ++k)
                    EXPECT_LE(now[i][k], previous[i][k]);
        previous = now;
    }
    EXPECT_GT(level2Seen, 0);
    // At the narrowest every group of two or more controls is collapsed.
    EXPECT_EQ(previous, (std::vector<std::string>{"[collapsed]", "[collapsed]", "[collapsed]"}));
}

TEST(RibbonReduction, GroupsThatMayNotReduceStayAsTheyAre)
{
    // A one-control group never collapses; allowed reductions 0 never
    // change; 3 reduce but never collapse.
    SimGroup one = Buttons("one", 1);
    SimGroup fixed = Buttons("fixed", 6);
    fixed.metrics.allowedReductions = 0;
    SimGroup three = Buttons("three", 6);
    three.metrics.allowedReductions = 3;
    std::vector<SimGroup> groups = {one, fixed, three};
    EXPECT_EQ(LayOut(groups, 10), (std::vector<std::string>{"4", "444444", "222222"}));

    std::vector<SimGroup> two = {Buttons("two", 2)};
    std::vector<int> widths;
    EXPECT_EQ(LayOut(two, 10, &widths), (std::vector<std::string>{"[collapsed]"}));
    EXPECT_EQ(widths[0], 42 - 5);  // the popup button's width - 5
    for (const Record& r : two[0].layout.records)
        EXPECT_TRUE(r.hidden);
}

TEST(RibbonReduction, ACaptionWiderThanItsControlsNarrowsFirstAtLevelTwo)
{
    SimGroup wide = Buttons("wide", 3);
    wide.captionWidth = 200;  // controls: 3 x 40 + 2 + 2
    std::vector<SimGroup> groups = {wide};
    std::vector<int> widths;
    // Levels 0 and 1 leave it; level 2 narrows the caption by the overflow.
    EXPECT_EQ(LayOut(groups, 190, &widths), (std::vector<std::string>{"444"}));
    EXPECT_EQ(widths[0], 190);
    EXPECT_EQ(groups[0].layout.captionWidth, 190);
    // Down to the controls' width; then the controls reduce, and the caption
    // (wider again) narrows once more.
    EXPECT_EQ(LayOut(groups, 100, &widths), (std::vector<std::string>{"333"}));
    EXPECT_EQ(groups[0].layout.contentWidth, 64);
    EXPECT_EQ(groups[0].layout.captionWidth, 100);
    EXPECT_EQ(widths[0], 100);
}

TEST(RibbonReduction, ACaptionNarrowsOnlyInAGroupAllowedLevelTwo)
{
    for (int allowed : {0, 1, 2, 3}) {
        SCOPED_TRACE(allowed);
        SimGroup wide = Buttons("wide", 3);
        wide.captionWidth = 200;
        wide.metrics.allowedReductions = allowed;
        std::vector<SimGroup> groups = {wide};
        std::vector<int> widths;
        LayOut(groups, 190, &widths);
        EXPECT_EQ(widths[0], allowed > 2 ? 190 : 200);
    }
}

TEST(RibbonReduction, MediumColumnsAndGalleries)
{
    // Level 1 turns a mixed run with a large control into medium; a gallery
    // ends a run and at level 2 folds into a button.
    SimGroup g = Buttons("mixed", 4);
    g.initial[0].style = StyleMedium;
    g.initial[1].style = StyleMedium;
    Record gallery;
    gallery.gallery = true;
    gallery.style = StyleMedium;
    g.initial.insert(g.initial.begin(), gallery);
    std::vector<SimGroup> groups = {g};
    // Records: gallery, medium, medium, large, large. Level 0 finds no three
    // large ones; level 1 makes the run (medium, large, large) medium.
    EXPECT_EQ(LayOut(groups, FitWidth(groups) - 1), (std::vector<std::string>{"33333"}));
    // Columns: the gallery; three medium; one medium. Level 2 makes the full
    // column small (the run across two columns does not count) ...
    EXPECT_EQ(LayOut(groups, 200), (std::vector<std::string>{"32223"}));
    // ... then folds the gallery into a button, then collapses the group.
    EXPECT_EQ(LayOut(groups, 150), (std::vector<std::string>{"42223"}));
    EXPECT_EQ(LayOut(groups, 120), (std::vector<std::string>{"[collapsed]"}));
}

// A grouping group: small buttons in rows of button groups.
SimGroup ButtonGroups(const std::vector<int>& sizes)
{
    SimGroup g;
    g.metrics = Metrics();
    g.metrics.grouping = true;
    g.captionWidth = 10;
    for (int size : sizes)
        for (int i = 0; i < size; ++i) {
            Record r;
            r.style = StyleSmall;
            r.beginGroup = r.columnBreak = i == 0;
            g.initial.push_back(r);
        }
    return g;
}

TEST(RibbonGroupRows, ButtonGroupsFillTwoRowsThenThreeAtLevelOne)
{
    // Four button groups of 3, 2, 3 and 2 buttons of 22 px: one row would
    // be 10 x 22 + 3 x 3 = 229 wide; two rows wrap at half of that.
    SimGroup g = ButtonGroups({3, 2, 3, 2});
    g.Begin();
    const int twoRows = g.Width();
    std::vector<int> rowStarts;
    for (size_t i = 0; i < g.layout.records.size(); ++i)
        if (i == 0 || g.layout.records[i].wrap)
            rowStarts.push_back(int(i));
    EXPECT_EQ(rowStarts, (std::vector<int>{0, 5}));
    // The rows lie one row height apart, spread over the spare height
    // (93 - 17 - 9 - 2 x 22 = 23: first offset 24 / 3 = 8, then + 15 / 2).
    EXPECT_EQ(g.layout.records[0].rect.top, 8);
    EXPECT_EQ(g.layout.records[5].rect.top, 22 + 15);
    EXPECT_EQ(g.layout.records[0].rect.left, 2);
    EXPECT_EQ(g.layout.records[3].rect.left, 2 + 3 * 22 + 3);  // a button group leaves 3 px

    EXPECT_EQ(twoRows, 5 * 22 + 3 + 2 + 4);

    // Six button groups of two: two rows of three groups; level 1 lets it
    // use three rows of two groups, narrower.
    SimGroup six = ButtonGroups({2, 2, 2, 2, 2, 2});
    six.Begin();
    EXPECT_EQ(six.Width(), 3 * 44 + 2 * 3 + 2 + 4);
    EXPECT_FALSE(Reduce(six.layout, six.metrics, 0, 10));
    ASSERT_TRUE(Reduce(six.layout, six.metrics, 1, 10));
    EXPECT_EQ(six.layout.rowMode, 3);
    EXPECT_EQ(six.Width(), 2 * 44 + 3 + 2 + 4);
    std::vector<int> starts;
    for (size_t i = 0; i < six.layout.records.size(); ++i)
        if (six.layout.records[i].wrap)
            starts.push_back(int(i));
    EXPECT_EQ(starts, (std::vector<int>{4, 8}));
    EXPECT_FALSE(Reduce(six.layout, six.metrics, 1, 10));  // already three rows

    // A break flag always starts a row.
    SimGroup forced = ButtonGroups({2, 2, 2});
    forced.initial[4].breakFlag = true;
    forced.Begin();
    forced.Width();
    EXPECT_FALSE(forced.layout.records[2].wrap);
    EXPECT_TRUE(forced.layout.records[4].wrap);
}

TEST(RibbonGroupPosition, CentredColumnsAreSpreadWithEqualGaps)
{
    for (int n : {2, 3}) {
        SCOPED_TRACE(n);
        SimGroup g = Buttons("col", n);
        for (Record& r : g.initial)
            r.style = StyleMedium;
        g.metrics.centering = true;
        g.Begin();
        const int width = g.Width();
        const Box box = Position(g.layout, g.metrics, width, 100, 10);
        EXPECT_EQ(box, (Box{100, 10, 100 + width + 5, 10 + 93 - 7}));
        // Spare height (86 - 17 - 3) - n x 22 in n + 1 equal gaps.
        const int gap = (66 - n * 22) / (n + 1);
        int expectedTop = 10 + 2 + gap;
        for (const Record& r : g.layout.records) {
            EXPECT_EQ(r.rect.top, expectedTop);
            EXPECT_EQ(r.rect.left, 100 + 2 + 2);
            EXPECT_EQ(r.rowRect, (Box{100, 10, 100 + width, 10 + 86 - 17}));
            expectedTop = r.rect.bottom + gap;
        }
    }
}

TEST(RibbonGalleryExpansion, AGalleryGrowsByWholeEntriesUpToOneRowOfAll)
{
    // A gallery 106 wide (three 30-wide entries and 16 of borders) of 12
    // entries: one row of all is 376.
    struct Case {
        int width, entryWidth, entries, spare, grown;
    } cases[] = {
        {106, 30, 12, 29, -1},      // less spare than one entry
        {106, 30, 12, 30, 136},     // one entry
        {106, 30, 12, 95, 196},     // whole entries only
        {106, 30, 12, 1000, 376},   // never past the full row
        {376, 30, 12, 300, -1},     // already the full row
        {360, 30, 12, 300, -1},     // less than one entry missing
        {106, 0, 12, 300, -1},      // no entry width
        {106, 30, 0, 300, -1},      // no entries
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width * 10000 + c.spare);
        EXPECT_EQ(ExpandedGalleryWidth(c.width, c.entryWidth, c.entries, 16, c.spare), c.grown);
    }
}

TEST(RibbonGroupsPlacement, GroupsThatDoNotFitScroll)
{
    // (widths, width, scroll position) -> offset, left, right, first x.
    const std::vector<int> widths = {100, 100, 100};
    const std::vector<bool> visible = {true, true, true};
    struct Case {
        int width, scroll, offset;
        bool left, right;
    } cases[] = {{400, 0, 0, false, false}, {300, 0, 0, false, true}, {300, 10, 10, true, true},
        {300, 500, 26, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width * 1000 + c.scroll);
        // total = -7 + 3 x (2 + 100 + 5) = 314; available = width - 12.
        const GroupsPlacement p = PlaceGroups(widths, visible, c.width, 4, 8, 2, c.scroll);
        EXPECT_EQ(p.scrollOffset, c.offset);
        EXPECT_EQ(p.leftScroll, c.left);
        EXPECT_EQ(p.rightScroll, c.right);
        EXPECT_EQ(p.x[0], 4 - c.offset);
        EXPECT_EQ(p.x[1], 4 - c.offset + 107);
    }
}

}  // namespace
