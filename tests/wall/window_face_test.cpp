// Tests of the face rules of the wall view: a window's colours by its
// colour and state, its text boxes cut at its bottom edge, the title
// gradient and the blend of a shade. No Windows header: also built natively.
#include "wall/WindowFace.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowFace, ColoursFollowTheWindowsColourAndState)
{
    struct Case {
        uint8_t r, g, b;
        bool locked, selected;
        FaceColour info;
        FaceColour titleTop;
    };
    const FaceColour darkOlive{255, 64, 64, 0}, lightGrey{255, 240, 240, 240}, black{255, 0, 0, 0};
    const Case cases[] = {
        {200, 10, 250, false, false, darkOlive, {255, 48, 48, 105}},  // red + green >= 128, blue > 192
        {40, 40, 250, false, false, lightGrey, {255, 48, 48, 105}},   // red + green < 128 wins
        {100, 28, 192, false, true, black, {255, 188, 188, 255}},     // blue 192 is not above 192
        {100, 27, 250, false, false, lightGrey, {255, 48, 48, 105}},  // 127 < 128
        {200, 200, 200, true, false, {100, 240, 240, 240}, {100, 48, 48, 105}},  // locked: light, alpha 100
    };
    for (const Case& c : cases) {
        const WindowFaceColours colours = WindowFaceColoursFor(c.r, c.g, c.b, c.locked, c.selected);
        EXPECT_EQ(c.info, colours.info) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_EQ(c.titleTop, colours.titleTop) << int(c.r);
        EXPECT_EQ((FaceColour{c.locked ? uint8_t(100) : uint8_t(255), c.r, c.g, c.b}), colours.fill);
        EXPECT_EQ(c.locked ? 100 : 255, colours.frame.a);
    }
    EXPECT_EQ((FaceColour{255, 188, 188, 205}), WindowFaceColoursFor(1, 2, 3, false, true).titleBottom);
    EXPECT_EQ((FaceColour{255, 48, 48, 65}), WindowFaceColoursFor(1, 2, 3, false, false).titleBottom);
}

// The name is cream whatever the selection, at the window's alpha.
TEST(WindowFace, TheNameIsCreamSelectedOrNot)
{
    for (bool locked : {false, true})
        for (bool selected : {false, true})
            EXPECT_EQ((FaceColour{locked ? uint8_t(100) : uint8_t(255), 255, 250, 220}),
                      WindowFaceColoursFor(200, 10, 250, locked, selected).name)
                << locked << selected;
}

TEST(WindowFace, TextBoxesAreCutAtTheWindowsBottom)
{
    // Title bar at (100, 50), 300 x 18; the window is 60 high (bottom 110).
    struct Case {
        int line;
        bool drawn;
        float y, height;
    };
    const Case cases[] = {
        {0, true, 51, 17},  {1, true, 67, 17}, {2, true, 83, 17},
        {3, true, 99, 11},  // cut at the bottom edge
        {4, false, 0, 0},   // starts at 115, below the window
        {5, false, 0, 0},
    };
    for (const Case& c : cases) {
        FaceBox box;
        EXPECT_EQ(c.drawn, WindowTextBox(c.line, 100, 50, 300, 18, 110, &box)) << c.line;
        if (!c.drawn)
            continue;
        EXPECT_FLOAT_EQ(102, box.x);
        EXPECT_FLOAT_EQ(298, box.width);
        EXPECT_FLOAT_EQ(c.y, box.y) << c.line;
        EXPECT_FLOAT_EQ(c.height, box.height) << c.line;
    }
    // A box ending exactly at the edge keeps its height; one starting there is gone.
    FaceBox exact{0, 10, 5, 20};
    EXPECT_TRUE(CutTextBox(&exact, 30));
    EXPECT_FLOAT_EQ(20, exact.height);
    FaceBox none{0, 30, 5, 20};
    EXPECT_FALSE(CutTextBox(&none, 30));
}

TEST(WindowFace, GradientAndBlends)
{
    const FaceColour top{255, 48, 48, 105}, bottom{255, 48, 48, 65};
    // The gradient runs from one pixel above the window to one below it.
    EXPECT_EQ(top, TitleGradientAt(top, bottom, 50, 248, 49));
    EXPECT_EQ(bottom, TitleGradientAt(top, bottom, 50, 248, 249));
    EXPECT_EQ((FaceColour{255, 48, 48, 85}), TitleGradientAt(top, bottom, 50, 248, 149));
    EXPECT_EQ(top, TitleGradientAt(top, bottom, 50, 248, 0)) << "clamped above";

    EXPECT_EQ((FaceColour{255, 55, 55, 55}), BlendOver(kScreenFill, kNoOutputShade));
    EXPECT_EQ((FaceColour{255, 9, 9, 9}), BlendOver(FaceColour{255, 9, 9, 9}, FaceColour{0, 200, 200, 200}));
    EXPECT_EQ((FaceColour{255, 200, 10, 250}), BlendOver(kScreenFill, FaceColour{255, 200, 10, 250}));
}

} // namespace
