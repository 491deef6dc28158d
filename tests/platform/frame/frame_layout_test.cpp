// Tests of the frame's layout arithmetic: bars and panes around the view, the
// splitter drag, auto-hide strips, where a dragged pane docks, stored sizes
// and floating rectangles brought back into view, status-bar placement and the slider's position mapping.
#include "platform/frame/FrameLayout.h"

#include <gtest/gtest.h>

#include <cstdint>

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

TEST(FrameLayout, AutoHiddenPanesGiveTheirRoomToTheViewAndSlideInBesideTheirStrip)
{
    // ribbon, a docked left pane, two auto-hidden left panes, one auto-hidden
    // bottom pane, one auto-hidden but closed (no tab).
    std::vector<DockItem> items = {
        {Side::Top, false, true, 0, 0, 100},
        {Side::Left, true, true, 0, 0, 200},
        {Side::Left, true, true, 0, 90, 250, true},
        {Side::Left, true, true, 0, 70, 5000, true},
        {Side::Bottom, true, true, 0, 60, 150, true},
        {Side::Right, true, false, 0, 60, 150, true},
    };
    DockResult result = ArrangeDock(kClient, items);
    const Box left{0, 100, kAutoHideStrip, 600};
    EXPECT_EQ(result.strips[int(Side::Left)], left);
    EXPECT_EQ(result.strips[int(Side::Bottom)], (Box{kAutoHideStrip, 576, 800, 600}));
    EXPECT_EQ(result.strips[int(Side::Right)], Box{});
    // Tabs stack along the strip; the docked pane starts after the strip.
    EXPECT_EQ(result.rects[2], (Box{0, 102, kAutoHideStrip, 192}));
    EXPECT_EQ(result.rects[3], (Box{0, 194, kAutoHideStrip, 264}));
    EXPECT_EQ(result.rects[4], (Box{kAutoHideStrip + 2, 576, kAutoHideStrip + 62, 600}));
    EXPECT_EQ(result.rects[1], (Box{kAutoHideStrip, 100, kAutoHideStrip + 200, 576}));
    EXPECT_EQ(result.splitters[2], Box{});
    EXPECT_EQ(result.rest, (Box{kAutoHideStrip + 204, 100, 800, 576}));
    // Slid in: over the docked pane, beside the strip; an oversized one
    // still leaves the view its least width.
    EXPECT_EQ(result.slides[2], (Box{kAutoHideStrip, 100, kAutoHideStrip + 250, 600}));
    EXPECT_EQ(result.slides[3].left, kAutoHideStrip);
    EXPECT_EQ(result.slides[3].right, 800 - kSplitterWidth - kMinViewSize);
    EXPECT_EQ(result.slides[4], (Box{kAutoHideStrip, 426, 800, 576}));
    EXPECT_EQ(result.slides[1], Box{});
    EXPECT_EQ(result.slides[5], Box{});
}

TEST(FrameLayout, DroppedPaneDocksOnTheNearestAllowedEdgeElseFloats)
{
    const Box area{0, 100, 800, 600};
    struct Case {
        int x, y;
        unsigned allowed;
        bool docks;
        Side side;
    } cases[] = {
        {790, 300, kAllSides, true, Side::Right},
        {5, 300, kAllSides, true, Side::Left},
        {400, 105, kAllSides, true, Side::Top},
        {400, 599, kAllSides, true, Side::Bottom},
        {400, 350, kAllSides, false, Side::Left},  // the middle floats
        {790, 300, SideBit(Side::Left), false, Side::Left},  // right not allowed
        {10, 595, kAllSides, false, Side::Left},  // corner: the nearer edge wins
        {850, 300, kAllSides, false, Side::Left},  // outside the frame floats
        {800, 300, kAllSides, false, Side::Left},  // the right edge is outside
    };
    cases[6].docks = true;
    cases[6].side = Side::Bottom;
    for (const Case& c : cases) {
        Side side = Side::Left;
        EXPECT_EQ(DockSideAt(area, c.x, c.y, c.allowed, side), c.docks) << c.x << "," << c.y;
        if (c.docks) {
            EXPECT_EQ(side, c.side) << c.x << "," << c.y;
        }
    }
    EXPECT_EQ(DockOutline(area, Side::Right, 280), (Box{520, 100, 800, 600}));
    EXPECT_EQ(DockOutline(area, Side::Top, 9000).Height(), 500 - kSplitterWidth - kMinViewSize);
}

TEST(FrameLayout, StoredPaneSizesFitTheFrame)
{
    struct Case {
        int size, extent, expected;
    } cases[] = {
        {280, 1000, 280},
        {5000, 1000, 1000 - kSplitterWidth - kMinViewSize},
        {-7, 1000, kMinPaneSize},
        {280, 30, kMinPaneSize},  // a frame too small for both keeps the pane's least
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitPaneSize(c.size, c.extent), c.expected) << c.size << " in " << c.extent;
}

TEST(FrameLayout, FloatingRectanglesComeBackOntoAMonitor)
{
    const std::vector<Box> screens = {{0, 0, 1024, 738}, {1024, 0, 2304, 1024}};
    struct Case {
        Box stored, expected;
    } cases[] = {
        {{100, 100, 400, 500}, {100, 100, 400, 500}},  // on the primary: kept
        {{1100, 50, 1400, 600}, {1100, 50, 1400, 600}},  // on the second: kept
        {{990, 100, 1290, 500}, {990, 100, 1290, 500}},  // across both: kept
        {{5000, 5000, 5300, 5400}, {2004, 624, 2304, 1024}},  // far away: into the nearest
        {{-800, 100, -500, 400}, {0, 100, 300, 400}},  // left of everything
        {{-280, 100, 20, 400}, {0, 100, 300, 400}},  // too little of it left on screen
        {{100, -15, 400, 300}, {100, 0, 400, 315}},  // caption above the screen
        {{100, 100, 1000, 900}, {100, 0, 1000, 738}},  // taller than its screen: shrunk onto it
        {{300, 300, 290, 290}, {300, 300, 300 + kMinFloatSize, 300 + kMinFloatSize}},  // inverted
        {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {0, 0, 1024, 738}},  // garbage
    };
    for (const Case& c : cases)
        EXPECT_EQ(BringIntoView(c.stored, screens), c.expected) << c.stored.left << "," << c.stored.top;
    // No monitor known: nothing to correct against.
    EXPECT_EQ(BringIntoView(Box{5000, 5000, 5300, 5400}, {}), (Box{5000, 5000, 5300, 5400}));
}

TEST(FrameLayout, CaptionButtonsStandRightToLeft)
{
    std::vector<Box> buttons = CaptionButtons(Box{0, 0, 200, 20}, 2, 16);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0], (Box{182, 2, 198, 18}));
    EXPECT_EQ(buttons[1], (Box{165, 2, 181, 18}));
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
