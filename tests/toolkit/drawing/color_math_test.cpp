// Colour arithmetic of the toolkit: blends, darkening, HSL packing and the
// contrast rules, as tables.
#include <gtest/gtest.h>

#include <tuple>

#include "toolkit/drawing/ColorMath.h"

using namespace kitcolor;

TEST(ColorMath, LinearBlendTruncatesAndCapsPerChannel)
{
    const std::tuple<Color, Color, double, Color> cases[] = {
        {Rgb(255, 0, 0), Rgb(0, 0, 0), 1.0, Rgb(255, 0, 0)},  // f = 1 gives the first
        {Rgb(255, 0, 0), Rgb(0, 0, 0), 0.0, Rgb(0, 0, 0)},    // f = 0 the second
        {Rgb(255, 0, 0), Rgb(0, 0, 0), 0.5, Rgb(127, 0, 0)},
        {Rgb(0, 0, 0), Rgb(255, 0, 0), 0.99, Rgb(2, 0, 0)},
        {Rgb(255, 255, 255), Rgb(255, 255, 255), 1.5, Rgb(255, 255, 255)},  // capped
        {Rgb(10, 20, 30), Rgb(110, 220, 130), 0.25, Rgb(85, 170, 105)},
    };
    for (const auto& [a, b, f, expected] : cases)
        EXPECT_EQ(BlendLinear(a, b, f), expected) << std::hex << a << " " << b << " " << f;
}

TEST(ColorMath, PerMilleBlendSwitchesScaleAtOneHundred)
{
    const Color white = Rgb(255, 255, 255);
    EXPECT_EQ(BlendPerMille(white, 0, 100), Rgb(26, 26, 26));  // 10 %
    EXPECT_EQ(BlendPerMille(white, 0, 99), Rgb(252, 252, 252));  // 99 %
    EXPECT_EQ(BlendPerMille(white, 0, 165), Rgb(42, 42, 42));  // 16.5 %
    EXPECT_EQ(BlendPerMille(Rgb(200, 100, 0), Rgb(0, 100, 200), 50), Rgb(100, 100, 100));
}

TEST(ColorMath, HslRoundTripsGreysAndPrimaries)
{
    EXPECT_EQ(RgbToHsl(Rgb(128, 128, 128)), 0x007800EFu);
    EXPECT_EQ(HslToRgb(0x007800EF), Rgb(127, 127, 127));
    EXPECT_EQ(RgbToHsl(0), 0x000000EFu);  // black: hue 239, no saturation
    EXPECT_EQ(HslToRgb(0x00F000EF), Rgb(255, 255, 255));
    // A saturated red keeps its hue at 0 and comes back red.
    uint32_t red = RgbToHsl(Rgb(255, 0, 0));
    EXPECT_EQ(red & 0xFF, 0u);
    EXPECT_EQ((red >> 8) & 0xFF, 239u);
    EXPECT_EQ((red >> 16) & 0xFF, 120u);
    Color back = HslToRgb(red);
    EXPECT_GE(Red(back), 250);
    EXPECT_LE(Green(back), 5);
    EXPECT_LE(Blue(back), 5);
}

TEST(ColorMath, DarkenRoundsLikeMulDiv)
{
    EXPECT_EQ(Darken(0, Rgb(10, 20, 30)), Rgb(10, 20, 30));
    EXPECT_EQ(Darken(255, Rgb(10, 20, 30)), 0u);
    EXPECT_EQ(Darken(128, Rgb(255, 100, 1)), Rgb(127, 50, 0));
}

TEST(ColorMath, LightenMovesTowardWhite)
{
    EXPECT_EQ(Lighten(0, 0.5), Rgb(127, 127, 127));
    EXPECT_EQ(Lighten(Rgb(100, 0, 200), 0.0), Rgb(100, 0, 200));
    EXPECT_EQ(Lighten(Rgb(100, 0, 200), 1.0), Rgb(255, 255, 255));
}

TEST(ColorMath, RequiredDistanceDoublesForBlack)
{
    EXPECT_DOUBLE_EQ(RequiredDistance(0, 50), 100);
    EXPECT_DOUBLE_EQ(RequiredDistance(220, 50), 50);
    EXPECT_DOUBLE_EQ(RequiredDistance(400, 50), 50);
    EXPECT_DOUBLE_EQ(RequiredDistance(110.9, 50.7), 75);  // both truncated first
}

TEST(ColorMath, EnsureContrastStaysInRangeAndReachesTheDistance)
{
    const Color samples[] = {0, Rgb(255, 255, 255), Rgb(212, 208, 200), Rgb(10, 36, 106), Rgb(128, 128, 128),
        Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(240, 240, 240), Rgb(30, 30, 30)};
    for (Color a : samples) {
        for (Color b : samples) {
            for (int d : {30, 100, 180}) {
                Color out = EnsureContrast(a, b, d);
                EXPECT_EQ(out & 0xFF000000u, 0u) << std::hex << a << " " << b;
            }
        }
    }
    // Grey text on a light face moves until it is far enough from the face.
    Color face = Rgb(212, 208, 200), text = Rgb(200, 200, 200);
    ASSERT_FALSE(IsContrastEnough(face, text, 80));
    Color moved = EnsureContrast(face, text, 80);
    EXPECT_GT(Distance(face, moved), RequiredDistance(Brightness(face), 80) - 2);
}

TEST(ColorMath, EnsureContrastKeepsColourWhenNoPointOnItsRayIsFarEnough)
{
    // Red against blue, worked away from white: the ray through blue passes
    // red farther off than the required distance (r^2 - h^2 < 0); the colour
    // is kept rather than turned into whatever a NaN clamps to.
    Color a = Rgb(255, 0, 0), b = Rgb(0, 0, 255);
    EXPECT_EQ(EnsureContrast(a, b, 30), b);
}

TEST(ColorMath, LimitDistancePutsResultAtRequiredDistance)
{
    Color a = Rgb(255, 255, 255), b = 0;
    Color out = LimitDistance(a, b, 35);
    EXPECT_NEAR(Distance(a, out), RequiredDistance(Brightness(a), 35), 2.0);
}

TEST(ColorMath, BrightenAndDarkenTabEntries)
{
    EXPECT_EQ(BrightenBy35(0), Rgb(35, 35, 35));
    EXPECT_EQ(BrightenBy35(Rgb(212, 208, 200)), Rgb(247, 242, 233));
    EXPECT_EQ(BrightenBy35(Rgb(255, 255, 255)), Rgb(255, 255, 255));
    EXPECT_EQ(DarkenShadow(0, Rgb(128, 128, 128)), Rgb(127, 127, 127));
    EXPECT_EQ(DarkenShadow(Rgb(212, 208, 200), 0), 0u);
    EXPECT_EQ(DarkenShadow(Rgb(212, 208, 200), Rgb(128, 128, 128)), Rgb(85, 85, 85));
}
