// Tests of the frame's layout arithmetic: bars and panes around the view, the
// splitter drag, ribbon panels and their collapse, status-bar placement and
// the slider's position mapping.
#include "platform/frame/FrameLayout.h"

#include <gtest/gtest.h>

using namespace framelayout;

namespace {

const Box kClient{0, 0, 800, 600};

TEST(FrameLayout, BarsTakeRowsAndPanesTakeSidesInOrder)
{
    // ribbon (row 0), two tool bars side by side (row 1), status bar, left
    // pane, bottom pane.
    std::vector<DockItem> items = {
        {Side::Top, false, true, 0, 0, 120},
        {Side::Top, false, true, 1, 200, 40},
        {Side::Top, false, true, 1, 150, 44},
        {Side::Bottom, false, true, 0, 0, 24},
        {Side::Left, true, true, 0, 0, 280},
        {Side::Bottom, true, true, 0, 0, 200},
    };
    DockResult result = ArrangeDock(kClient, items);
    EXPECT_EQ(result.rects[0], (Box{0, 0, 800, 120}));
    EXPECT_EQ(result.rects[1], (Box{0, 120, 200, 164}));
    EXPECT_EQ(result.rects[2], (Box{200, 120, 350, 164}));
    EXPECT_EQ(result.rects[3], (Box{0, 576, 800, 600}));
    EXPECT_EQ(result.rects[4], (Box{0, 164, 280, 576}));
    EXPECT_EQ(result.splitters[4], (Box{280, 164, 284, 576}));
    EXPECT_EQ(result.rects[5], (Box{284, 376, 800, 576}));
    EXPECT_EQ(result.splitters[5], (Box{284, 372, 800, 376}));
    EXPECT_EQ(result.rest, (Box{284, 164, 800, 372}));
}

TEST(FrameLayout, HiddenItemsTakeNothingAndOversizedPanesLeaveTheView)
{
    std::vector<DockItem> items = {
        {Side::Top, false, false, 0, 0, 120},
        {Side::Left, true, false, 0, 0, 280},
        {Side::Right, true, true, 0, 0, 5000},
    };
    DockResult result = ArrangeDock(kClient, items);
    EXPECT_EQ(result.rects[0], Box{});
    EXPECT_EQ(result.rects[1], Box{});
    EXPECT_EQ(result.splitters[1], Box{});
    // The view keeps its least width even when a pane asks for more.
    EXPECT_EQ(result.rest.Width(), kMinViewSize);
    EXPECT_EQ(result.rects[2].right, 800);

    // A client narrower than a splitter (a minimised frame): panes and
    // splitters stay inside it and the view gets an empty box, not an inverted one.
    DockResult narrow = ArrangeDock(Box{10, 0, 12, 600}, {{Side::Left, true, true, 0, 0, 280}});
    EXPECT_EQ(narrow.rects[0], (Box{10, 0, 10, 600}));
    EXPECT_EQ(narrow.splitters[0], (Box{10, 0, 12, 600}));
    EXPECT_EQ(narrow.rest, (Box{12, 0, 12, 600}));
}

TEST(FrameLayout, SplitterDragFollowsTheSideAndStaysInBounds)
{
    struct Case {
        Side side;
        int dx, dy, max, expected;
    } cases[] = {
        {Side::Left, 30, 0, 1000, 230},
        {Side::Right, 30, 0, 1000, 170},
        {Side::Top, 0, -50, 1000, 150},
        {Side::Bottom, 0, -50, 1000, 250},
        {Side::Left, -500, 0, 1000, kMinPaneSize},
        {Side::Left, 900, 0, 600, 600},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DraggedPaneSize(c.side, 200, c.dx, c.dy, c.max), c.expected) << int(c.side) << " " << c.dx;
}

TEST(FrameLayout, PanelStacksSmallElementsThreeToAColumn)
{
    std::vector<PanelElement> elements = {
        {ElementKind::Large, 40}, {ElementKind::Small, 60}, {ElementKind::Small, 80}, {ElementKind::Small, 50},
        {ElementKind::Small, 30}, {ElementKind::Separator, 0}, {ElementKind::Large, 36},
    };
    PanelPlan plan = PlanPanel(elements, 66, 0);
    EXPECT_EQ(plan.elements[0], (Box{4, 0, 44, 66}));
    // The three smalls share the widest one's width.
    EXPECT_EQ(plan.elements[1], (Box{48, 0, 128, 22}));
    EXPECT_EQ(plan.elements[3], (Box{48, 44, 128, 66}));
    EXPECT_EQ(plan.elements[4], (Box{132, 0, 162, 22}));
    EXPECT_EQ(plan.elements[5], (Box{166, 0, 166 + kSeparatorWidth, 66}));
    EXPECT_EQ(plan.elements[6].left, 166 + kSeparatorWidth + 4);
    EXPECT_EQ(plan.width, plan.elements[6].right + 4);
    // A long caption widens an empty panel.
    EXPECT_EQ(PlanPanel({}, 66, 90).width, 90);
}

TEST(FrameLayout, PanelsCollapseFromTheRightUntilTheRowFits)
{
    struct Case {
        int available;
        std::vector<bool> expected;
    } cases[] = {
        {1000, {false, false, false, false}},
        {700, {false, false, false, true}},
        {500, {false, true, false, true}},
        {100, {true, true, false, true}},
    };
    // The third panel is narrower than a collapsed one and never collapses.
    std::vector<int> widths = {200, 250, 50, 200};
    for (const Case& c : cases)
        EXPECT_EQ(CollapsePanels(widths, 60, c.available, 2), c.expected) << c.available;
}

TEST(FrameLayout, StatusBarPacksExtendedElementsRightAndCutsTheMainArea)
{
    Box bar{0, 0, 400, 24};
    StatusResult result = ArrangeStatusBar(bar, {{100}, {2}, {80, false}, {90}}, {{50}, {150}}, 4);
    EXPECT_EQ(result.extended[0], (Box{192, 0, 242, 24}));
    EXPECT_EQ(result.extended[1], (Box{246, 0, 396, 24}));
    EXPECT_EQ(result.main[0], (Box{4, 0, 104, 24}));
    EXPECT_EQ(result.main[1], (Box{108, 0, 110, 24}));
    EXPECT_EQ(result.main[2], Box{});
    EXPECT_EQ(result.main[3], (Box{114, 0, 188, 24}));  // cut before the extended area
    // No room at all: nothing overlaps the extended area.
    StatusResult narrow = ArrangeStatusBar(Box{0, 0, 200, 24}, {{100}}, {{150}, {50}}, 4);
    EXPECT_LE(narrow.main[0].right, narrow.main[0].left);
}

TEST(FrameLayout, SliderMapsBetweenPositionAndTrack)
{
    struct Case {
        int x, expected;
    } cases[] = {{10, 0}, {-50, 0}, {110, 100}, {500, 100}, {60, 50}, {15, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(SliderPosFromX(c.x, 10, 110, 0, 100), c.expected) << c.x;
    EXPECT_EQ(SliderXFromPos(10, 10, 110, 0, 100), 20);
    EXPECT_EQ(SliderXFromPos(3, 0, 100, 1, 3), 100);
    EXPECT_EQ(SliderXFromPos(-5, 0, 100, 1, 3), 0);
    // An empty range or track does not divide by zero.
    EXPECT_EQ(SliderPosFromX(50, 10, 10, 0, 100), 0);
    EXPECT_EQ(SliderXFromPos(5, 0, 100, 7, 7), 0);
    // A range or track wider than an int can span maps without overflow.
    const int big = 1 << 30;
    EXPECT_EQ(SliderPosFromX(0, -big, big, -big, big), 0);
    EXPECT_EQ(SliderPosFromX(big, -big, big, -big, big), big);
    EXPECT_EQ(SliderXFromPos(-big, -big, big, -big, big), -big);
    EXPECT_EQ(SliderXFromPos(big / 2, -100, 100, -big, big), 50);
}

}  // namespace
