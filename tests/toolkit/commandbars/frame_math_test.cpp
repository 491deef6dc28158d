// The self-drawn frame's arithmetic: region rectangles, border bands,
// caption-button states, size classes, rules and places, the caption icon,
// the client area inside the frame and the caption's title split.
#include <gtest/gtest.h>

#include "toolkit/commandbars/FrameMath.h"

using namespace framemath;

TEST(FrameMath, RegionRoundsTheTopAndRoundsOrSquaresTheBottom)
{
    // Rows 0 to 3 are inset by 4, 2, 1 and 1 pixels on each side, and from row 4 the body has the
    // full width. It stops at 76, four rows above the bottom of 80, so both kinds of bottom can
    // share these five rectangles. The comparison is on vectors, so the order from top to bottom
    // counts too.
    const std::vector<Rect> top = {{4, 0, 96, 1}, {2, 1, 98, 2}, {1, 2, 99, 3}, {1, 3, 99, 4}, {0, 4, 100, 76}};
    std::vector<Rect> rounded = top, square = top;
    // The rounded bottom mirrors the top, but its two rows inset by 1 share one rectangle, which
    // makes eight in all. The square bottom is a single full-width one, six in all.
    rounded.insert(rounded.end(), {{1, 76, 99, 78}, {2, 78, 98, 79}, {4, 79, 96, 80}});
    square.push_back({0, 76, 100, 80});
    EXPECT_EQ(rounded, FrameRegionRects(100, 80, true));
    EXPECT_EQ(square, FrameRegionRects(100, 80, false));

    // The rectangles tile the window without overlapping: every row is
    // covered by exactly one of them.
    for (bool round : {true, false}) {
        std::vector<int> rows(80, 0);
        for (const Rect& rc : FrameRegionRects(100, 80, round))
            for (int y = rc.top; y < rc.bottom; ++y)
                ++rows[size_t(y)];
        for (int y = 0; y < 80; ++y)
            EXPECT_EQ(1, rows[size_t(y)]) << "row " << y << (round ? " rounded" : " square");
    }
}

TEST(FrameMath, RegionOfATinyWindowHasNoInvertedRectangles)
{
    // Below 8 pixels the insets of 4 from both sides cross, and so do the four top and four bottom
    // rows, so plain subtraction would give negative sizes.
    for (int size : {0, 1, 3, 5, 7})
        for (bool round : {true, false})
            for (const Rect& rc : FrameRegionRects(size, size, round)) {
                EXPECT_GE(rc.Width(), 0) << size;
                EXPECT_GE(rc.Height(), 0) << size;
            }
    // Steps that find no room stay in the list as empty rectangles: four at the top, the body and
    // three at the bottom.
    EXPECT_EQ(8u, FrameRegionRects(3, 3, true).size());
}

TEST(FrameMath, BottomIsRoundedOnlyForWideBordersWithAReason)
{
    // A border of at least 4 is required, and then either flag is enough: 3 with both flags stays
    // square, and so does 4 with neither.
    const struct {
        int border;
        bool always, statusBar, rounded;
    } cases[] = {
        {4, true, false, true}, {4, false, true, true}, {4, false, false, false},
        {3, true, true, false}, {8, true, true, true}, {0, true, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rounded, RoundsBottom(c.border, c.always, c.statusBar)) << c.border << c.always << c.statusBar;
}

TEST(FrameMath, SideBorderBandsPerWidth)
{
    // A band starts with its offset and width. Without flat, the fourth band takes all that is
    // left: at border 8 it starts at 3 and is 5 wide. With flat, the last column is kept for
    // number 3 and the middle stretches instead, from 2 to 7; at border 3 that middle is empty and
    // drops out.
    const struct {
        int border;
        bool flat;
        std::vector<BorderBand> bands;
    } cases[] = {
        {0, false, {}},
        {1, false, {{0, 1, 0, true}}},
        {2, false, {{0, 1, 0, true}, {1, 1, 1, false}}},
        {3, false, {{0, 1, 0, true}, {1, 1, 1, false}, {2, 1, 2, false}}},
        {4, false, {{0, 1, 0, true}, {1, 1, 1, false}, {2, 1, 2, false}, {3, 1, 3, false}}},
        {8, false, {{0, 1, 0, true}, {1, 1, 1, false}, {2, 1, 2, false}, {3, 5, 3, false}}},
        {2, true, {{0, 1, 0, true}, {1, 1, 1, false}}},
        {3, true, {{0, 1, 0, true}, {1, 1, 1, false}, {2, 1, 3, false}}},
        {8, true, {{0, 1, 0, true}, {1, 1, 1, false}, {2, 5, 2, false}, {7, 1, 3, false}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.bands, SideBorderBands(c.border, c.flat)) << c.border << (c.flat ? " flat" : "");
        int covered = 0;
        for (const BorderBand& band : SideBorderBands(c.border, c.flat))
            covered += band.width;
        EXPECT_EQ(c.border, covered) << "every column of the border is drawn once";
    }
}

TEST(FrameMath, CaptionButtonStatesSizeClassesAndKinds)
{
    // Hot or pressed alone gives 1, so a button held down with the pointer off it looks no
    // different from a hot one. Only both together give 2, and disabled overrides both with 3.
    const struct {
        bool hot, pressed, enabled;
        int state;
    } states[] = {
        {false, false, true, 0}, {true, false, true, 1}, {false, true, true, 1},
        {true, true, true, 2}, {true, true, false, 3}, {false, false, false, 3},
    };
    for (const auto& c : states)
        EXPECT_EQ(c.state, CaptionButtonState(c.hot, c.pressed, c.enabled)) << c.hot << c.pressed << c.enabled;

    // Each pair of neighbours pins a limit: 17 starts at a width of 15, and 23 at 27.
    const struct {
        int width, sizeClass;
    } sizes[] = {{0, 13}, {14, 13}, {15, 17}, {26, 17}, {27, 23}, {60, 23}};
    for (const auto& c : sizes)
        EXPECT_EQ(c.sizeClass, CaptionButtonSizeClass(c.width)) << c.width;

    EXPECT_STREQ(L"CLOSE", CaptionButtonKind(0xF060));
    EXPECT_STREQ(L"MINIMIZE", CaptionButtonKind(0xF020));
    EXPECT_STREQ(L"MAXIMIZE", CaptionButtonKind(0xF030));
    EXPECT_STREQ(L"RESTORE", CaptionButtonKind(0xF120));
    // An unknown command falls back to the restore name, not to null.
    EXPECT_STREQ(L"RESTORE", CaptionButtonKind(1234));
}

TEST(FrameMath, CaptionButtonRulesFollowTheWindowsStyles)
{
    WindowTraits normal;
    normal.sysMenu = normal.maximizeBox = normal.minimizeBox = true;
    WindowTraits maximized = normal;
    maximized.maximized = true;
    WindowTraits minimized = normal;
    minimized.minimized = true;
    WindowTraits noMaxBox = normal;
    noMaxBox.maximizeBox = false;
    WindowTraits tool = normal;
    tool.toolWindow = true;
    tool.closeDisabled = true;
    WindowTraits bare;

    // The first flag of a rule is shown, the second enabled. Without a maximise box the button
    // stays visible but disabled, while a tool window hides all but close. Restore takes the
    // number of the button it replaces: 9 for maximise, 8 for minimise.
    const struct {
        const char* what;
        WindowTraits traits;
        std::vector<ButtonRule> rules;  // close, maximise, restore, minimise
    } cases[] = {
        {"normal", normal, {{true, true, 20}, {true, true, 9}, {false, true, 9}, {true, true, 8}}},
        {"maximised", maximized, {{true, true, 20}, {false, true, 9}, {true, true, 9}, {true, true, 8}}},
        {"minimised", minimized, {{true, true, 20}, {true, true, 9}, {true, true, 8}, {false, true, 8}}},
        {"no maximise box", noMaxBox, {{true, true, 20}, {true, false, 9}, {false, false, 9}, {true, true, 8}}},
        {"tool window", tool, {{true, false, 20}, {false, true, 9}, {false, true, 9}, {false, true, 8}}},
        {"no system menu", bare, {{false, true, 20}, {false, false, 9}, {false, false, 9}, {false, false, 8}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rules, CaptionButtonRules(c.traits)) << c.what;
}

TEST(FrameMath, CaptionButtonsLineUpFromTheRight)
{
    // Border 4, caption area 26: buttons 19 square from y 4, right edge 296.
    const auto rects = CaptionButtonRects(300, 4, 26, {true, true, false, true});
    EXPECT_EQ((Rect{277, 4, 296, 23}), rects[0]);
    EXPECT_EQ((Rect{258, 4, 277, 23}), rects[1]);
    // A hidden button takes no room: minimise ends at 258, where maximise begins.
    EXPECT_EQ((Rect{}), rects[2]);
    EXPECT_EQ((Rect{239, 4, 258, 23}), rects[3]);
    // A caption too low for a button gives empty ones, never inverted ones.
    for (const Rect& rc : CaptionButtonRects(300, 4, 5, {true, true, true, true}))
        EXPECT_GE(rc.Width(), 0);
}

TEST(FrameMath, CaptionIconAndCentring)
{
    EXPECT_EQ(3 + (26 - 4 - 16) / 2, CaptionIconTop(4, 26, 16));
    EXPECT_EQ(3 + (20 - 4 - 16) / 2, CaptionIconTop(4, 20, 16));
    // Rounds towards zero when the icon is taller than the room.
    EXPECT_EQ(3 + 0, CaptionIconTop(4, 21, 18));
    EXPECT_EQ(5, Centre(0, 19, 9));
    // Division truncates, so -3 / 2 is -1 and the result is 9; rounding down would give 8.
    EXPECT_EQ(10 + (-3) / 2, Centre(10, 17, 10));
}

TEST(FrameMath, ClientAreaInsideTheFrame)
{
    // The same input is changed step by step, so each expectation also depends on the settings
    // made before it.
    ClientInput in;
    in.window = {100, 50, 500, 350};
    in.borderWidth = 4;
    in.captionHeight = 26;
    EXPECT_EQ((Rect{104, 76, 496, 346}), ClientInsideFrame(in));
    in.captionByHook = false;  // a ribbon draws the caption in the client area
    EXPECT_EQ((Rect{104, 54, 496, 346}), ClientInsideFrame(in));
    in.captionByHook = true;
    in.statusBarInFrame = true;
    // The status bar reaches 3 pixels into the bottom border of 4, leaving 1: 350 - 1 = 349.
    EXPECT_EQ((Rect{104, 76, 496, 349}), ClientInsideFrame(in));
    in.borderWidth = 2;  // never less than 1 pixel of bottom border
    EXPECT_EQ(349, ClientInsideFrame(in).bottom);
    in.maximized = true;
    // Maximised, the whole border of 2 counts again despite the status bar; the auto-hide taskbar
    // then takes one more pixel.
    EXPECT_EQ(348, ClientInsideFrame(in).bottom);
    in.autoHideTaskbar = true;
    EXPECT_EQ(347, ClientInsideFrame(in).bottom);

    EXPECT_EQ((Size{3 * 30 + 4 + 18, 30}), MinimumTrackSize(26, 4, 2, 18));
}

TEST(FrameMath, TitleSplit)
{
    EXPECT_EQ(11, TitleSplit(L"Plan.xml - Orvanta", L"Orvanta"));  // "Plan.xml - "
    EXPECT_EQ(0, TitleSplit(L"Orvanta", L"Orvanta"));
    EXPECT_EQ(-1, TitleSplit(L"Orvanta - Plan.xml", L"Orvanta"));
    // An empty title would match the end of any text, so it has to be refused explicitly.
    EXPECT_EQ(-1, TitleSplit(L"Plan.xml", L""));
    EXPECT_EQ(-1, TitleSplit(L"va", L"Orvanta"));
}
