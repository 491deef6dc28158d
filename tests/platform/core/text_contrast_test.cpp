// Tests of TextContrast.h: the ratio against known values, and every text
// colour the program chooses itself (not where a fixed pair is given) read
// against its background with at least 4.5:1.
#include "platform/core/TextContrast.h"

#include <gtest/gtest.h>

namespace {

using textcontrast::ContrastRatio;
using textcontrast::kReadableRatio;
using textcontrast::ReadableTextOn;
using textcontrast::Rgb;
using textcontrast::TextColorFor;

TEST(TextContrast, RatioOfKnownPairs)
{
    const struct {
        std::uint32_t a, b;
        double ratio;
    } cases[] = {
        {Rgb(0, 0, 0), Rgb(255, 255, 255), 21.0},
        {Rgb(255, 255, 255), Rgb(0, 0, 0), 21.0},   // order does not matter
        {Rgb(120, 30, 200), Rgb(120, 30, 200), 1.0},
        {Rgb(255, 0, 0), Rgb(0, 0, 0), 5.25},       // red on black
        {Rgb(255, 0, 0), Rgb(255, 255, 255), 4.0},  // red on white
        {Rgb(118, 118, 118), Rgb(255, 255, 255), 4.54},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.ratio, ContrastRatio(c.a, c.b), 0.01) << std::hex << c.a << " on " << c.b;
}

// The backgrounds the program puts chosen text on: a saturated red, the
// tool bars' faces in every look and the light face of a
// checked tool button, and the text colours the looks prefer.
TEST(TextContrast, ChosenTextReadsOnEveryBackground)
{
    const std::uint32_t backgrounds[] = {
        Rgb(255, 0, 0),                                                   // saturated red
        Rgb(255, 255, 255),                                               // checked tool button
        Rgb(83, 83, 83),    Rgb(219, 232, 246), Rgb(233, 235, 238),       // Office 2007 bars
        Rgb(213, 223, 235), Rgb(221, 236, 254), Rgb(244, 244, 240),       // 2007, 2003, Windows
        Rgb(250, 249, 245), Rgb(239, 237, 222), Rgb(124, 124, 114),       // VS 2005, XP, checked row
        Rgb(100, 100, 255), Rgb(0, 0, 128),     Rgb(128, 128, 128),
    };
    const std::uint32_t preferred[] = {Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(0, 45, 150), Rgb(128, 128, 128)};
    for (std::uint32_t back : backgrounds) {
        EXPECT_GE(ContrastRatio(ReadableTextOn(back), back), kReadableRatio) << std::hex << back;
        for (std::uint32_t text : preferred) {
            const std::uint32_t chosen = TextColorFor(text, back);
            EXPECT_GE(ContrastRatio(chosen, back), kReadableRatio) << std::hex << text << " on " << back;
            if (ContrastRatio(text, back) >= kReadableRatio)
                EXPECT_EQ(text, chosen) << "a readable preferred colour is kept";
        }
    }
}

// Text over a gradient reads on both ends: the black look's dark bars take
// white, a light gradient keeps its dark text, and a gradient from light to
// dark takes whichever reads better on its worse end.
TEST(TextContrast, TextOverAGradientReadsOnBothEnds)
{
    const struct {
        std::uint32_t preferred, first, second, chosen;
    } cases[] = {
        {Rgb(0, 0, 0), Rgb(83, 83, 83), Rgb(30, 30, 30), Rgb(255, 255, 255)},
        {Rgb(21, 66, 139), Rgb(219, 232, 246), Rgb(191, 219, 255), Rgb(21, 66, 139)},
        {Rgb(255, 255, 255), Rgb(221, 236, 254), Rgb(129, 169, 226), Rgb(0, 0, 0)},
        {Rgb(0, 0, 0), Rgb(240, 240, 240), Rgb(60, 60, 60), Rgb(0, 0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.chosen, textcontrast::TextColorForBoth(c.preferred, c.first, c.second))
            << std::hex << c.preferred << " on " << c.first << ".." << c.second;
}

} // namespace
