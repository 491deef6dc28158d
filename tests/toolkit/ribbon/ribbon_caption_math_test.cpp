// The ribbon caption band's arithmetic: which caption buttons a window gets
// and where (none for a maximized child or a window without a system menu,
// 100 pixels kept free on glass), where the title goes, how contextual
// headers fit (or all disappear), and how the title steps aside for them.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/ribbon/RibbonCaptionMath.h"

namespace {

using namespace ribboncaption;

// "C" close, "R" restore, "X" maximize, "N" minimize; lower case disabled.
std::string Visible(const CaptionButtons& layout)
{
    // The string follows the order of the layout's list, not the boxes' positions, so the expected
    // strings below fix that order too: close, restore or maximize, minimize.
    std::string s;
    for (const CaptionButton& b : layout.buttons) {
        if (!b.visible)
            continue;
        // A command that is none of the three named here falls through to N.
        const char c = b.command == CommandClose ? 'C' : b.command == CommandRestore ? 'R'
            : b.command == CommandMaximize                                             ? 'X'
                                                                                       : 'N';
        // The shift to lower case works because the four letters are plain capitals: 'X' - 'A' +
        // 'a' gives 'x'.
        s += b.enabled ? c : char(c - 'A' + 'a');
    }
    return s;
}

TEST(RibbonCaptionButtons, WhichButtonsTheWindowGets)
{
    struct Case {
        const char* what;
        WindowTraits traits;
        const char* expected;
    };
    // The default traits must describe an ordinary overlapped window, since each variant below is
    // a copy with a flag or two changed.
    WindowTraits plain;
    WindowTraits maximized = plain;
    maximized.maximized = true;
    // Copied from maximized, not from plain: the buttons go only when both flags are set, as the
    // child case further down shows.
    WindowTraits maxChild = maximized;
    maxChild.child = true;
    WindowTraits noSysMenu = plain;
    noSysMenu.sysMenu = false;
    WindowTraits tool = plain;
    tool.toolWindow = true;
    WindowTraits noMax = plain;
    noMax.maximizeBox = false;
    // With one box missing, its button stays in the row disabled; with both missing, the two
    // buttons are gone.
    WindowTraits noBoxes = plain;
    noBoxes.maximizeBox = noBoxes.minimizeBox = false;
    WindowTraits closeGrayed = plain;
    closeGrayed.closeDisabled = true;
    WindowTraits glass = plain;
    glass.composition = true;
    WindowTraits child = plain;
    child.child = true;  // a child that is not maximized keeps its buttons
    const Case cases[] = {
        {"overlapped", plain, "CXN"},
        {"maximized: restore instead of maximize", maximized, "CRN"},
        {"maximized child", maxChild, ""},
        {"no system menu", noSysMenu, ""},
        {"tool window: close only", tool, "C"},
        {"no maximize box: shown disabled", noMax, "CxN"},
        {"neither box: close only", noBoxes, "C"},
        {"close grayed in the system menu", closeGrayed, "cXN"},
        {"glass: the system draws them", glass, ""},
        {"child, not maximized", child, "CXN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The band is 600 wide and 24 high, so three squares fit easily and a button absent from
        // the result is absent because of the traits.
        const CaptionButtons layout = LayoutCaptionButtons(c.traits, Box{100, 0, 700, 24});
        EXPECT_EQ(Visible(layout), std::string(c.expected));
    }
}

// A button's side is the band's height, here 21: close starts at 700 - 21 = 679, maximize at 658,
// minimize at 637. The hidden restore button keeps its entry with an empty box and uses no width,
// so 3 * 21 = 63 is taken and the free area ends at 637.
TEST(RibbonCaptionButtons, SquaresFromTheRightAndTheGlassReserve)
{
    const CaptionButtons layout = LayoutCaptionButtons(WindowTraits(), Box{100, 0, 700, 21});
    // Stops the test here on a wrong count, before the entries are indexed.
    ASSERT_EQ(layout.buttons.size(), 4u);
    EXPECT_EQ(layout.buttons[0].box, (Box{679, 0, 700, 21}));  // close
    EXPECT_FALSE(layout.buttons[1].visible);                    // restore
    EXPECT_EQ(layout.buttons[1].box, Box{});
    EXPECT_EQ(layout.buttons[2].box, (Box{658, 0, 679, 21}));  // maximize
    EXPECT_EQ(layout.buttons[3].box, (Box{637, 0, 658, 21}));  // minimize
    EXPECT_EQ(layout.area, (Box{100, 0, 637, 21}));
    EXPECT_EQ(layout.taken, 63);

    // On glass no squares are laid out; the area just ends at 700 - 100 = 600, and its top and
    // bottom stay as given.
    WindowTraits glass;
    glass.composition = true;
    const CaptionButtons onGlass = LayoutCaptionButtons(glass, Box{100, 4, 700, 25});
    EXPECT_EQ(onGlass.area, (Box{100, 4, 600, 25}));
    EXPECT_EQ(onGlass.taken, kCompositionReserve);
}

// The placed title is 20 wider than the text: width 100 gives 120, and (63 + 800 - 120) / 2 = 371
// is its left edge. Its top and bottom come from the caption-text box (0 to 26), not from the area
// (0 to 23).
TEST(RibbonCaptionTitle, CentredClearOfTheQuickAccessBarAndWithinTheArea)
{
    const Box text{63, 0, 800, 26};   // the caption-text box after the buttons
    const Box area{120, 0, 737, 23};  // right of the quick access bar
    const Box quick{40, -2, 120, 20};
    // At the area's left edge the title is moved whole (371 becomes 500, still 120 wide); at the
    // right edge it is cut, so 371 to 491 ends at 450.
    struct Case {
        const char* what;
        Box area, avoid;
        int width;
        Box expected;
    } cases[] = {
        {"centred in the caption-text box", area, quick, 100, {371, 0, 491, 26}},
        {"too wide: the box's width, from the area's left", area, quick, 2000, {120, 0, 737, 26}},
        {"overlapping the bar: centred in the area", Box{120, 0, 737, 23}, Box{40, -2, 420, 20}, 100,
            {368, 0, 488, 26}},
        {"never left of the area", Box{500, 0, 737, 23}, Box{}, 100, {500, 0, 620, 26}},
        {"never past the area's right edge", Box{120, 0, 450, 23}, Box{}, 100, {371, 0, 450, 26}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlaceTitle(text, c.area, c.avoid, c.width), c.expected);
    }
}

// The check for none: three headers of at least 40 need 120, and only 100 lie between left and
// right.
TEST(RibbonContextHeaders, FitEachAtLeast40WideOrNone)
{
    struct Case {
        const char* what;
        std::vector<Box> headers;
        int left, right;
        bool fits;
        std::vector<Box> expected;
    } cases[] = {
        {"inside: unchanged", {{200, 4, 300, 26}, {300, 4, 380, 26}}, 100, 600, true,
            {{200, 4, 300, 26}, {300, 4, 380, 26}}},
        {"starting left of the area: moved and widened to 40", {{80, 4, 110, 26}}, 100, 600, true,
            {{100, 4, 140, 26}}},
        {"ending past the area: moved left, at least 40", {{580, 4, 600, 26}}, 100, 590, true, {{550, 4, 590, 26}}},
        {"a single header past the right edge moves left", {{500, 4, 540, 26}}, 100, 520, true, {{480, 4, 520, 26}}},
        {"three pushed in from the left into 100 px: none", {{60, 4, 80, 26}, {80, 4, 100, 26}, {100, 4, 120, 26}}, 100, 200,
            false, {}},
    };
    // The rows are not const because FitContextHeaders changes the vector it is given, and that
    // vector is compared afterwards.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FitContextHeaders(c.headers, c.left, c.right), c.fits);
        // After a false result the vector's contents are left unchecked.
        if (c.fits)
            EXPECT_EQ(c.headers, c.expected);
    }
}

// The side depends on the centres: a title of 300 to 400 (centre 350) goes right of headers at 250
// to 340 (centre 295), to 340 to 440, but left of headers at 380 to 500. The width holds only
// while there is room: 650 to 750 is cut to 700, and 50 to 150 starts at 120.
TEST(RibbonContextHeaders, TheTitleStepsAsideKeepingItsWidth)
{
    const Box area{120, 0, 700, 23};
    struct Case {
        const char* what;
        Box title, span;
        Box expected;
    } cases[] = {
        {"no overlap: unchanged", {400, 0, 500, 26}, {200, 6, 300, 26}, {400, 0, 500, 26}},
        {"headers left of its centre: right of them", {300, 0, 400, 26}, {250, 6, 340, 26}, {340, 0, 440, 26}},
        {"no room on the right: cut at the area", {500, 0, 600, 26}, {250, 6, 650, 26}, {650, 0, 700, 26}},
        {"headers right of its centre: left of them", {300, 0, 400, 26}, {380, 6, 500, 26}, {280, 0, 380, 26}},
        {"no room on the left: from the area's left", {300, 0, 400, 26}, {150, 6, 600, 26}, {120, 0, 150, 26}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AvoidHeaders(c.title, c.span, area), c.expected);
    }
}

} // namespace
