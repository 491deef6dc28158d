// The paint manager's metric arithmetic: icon sizes by row height, the large
// split arrow, fitting images, the font height setting, the glyph font and
// two-line captions.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/commandbars/themes/PaintManagerMath.h"

using namespace paintmath;

namespace {

TEST(PaintManagerMath, MetricsTable)
{
    // A row height of 19 gives the 22 pixel button, while 40 is taken as it is.
    EXPECT_EQ(22, ButtonHeight(19));
    EXPECT_EQ(40, ButtonHeight(40));
    EXPECT_EQ((Size{16, 16}), IconSize(true, 19, false));
    EXPECT_EQ((Size{32, 32}), IconSize(true, 19, true));
    EXPECT_EQ((Size{32, 32}), IconSize(true, 40, false));
    EXPECT_EQ((Size{72, 72}), IconSize(true, 40, true));
    // With the first argument false the row height no longer counts: 40 gives the same large size
    // as 19 does.
    EXPECT_EQ((Size{32, 32}), IconSize(false, 40, true));
    EXPECT_EQ(27, LargeSplitArrowHeight(19, 0));
    EXPECT_EQ(2 * 19 - 17, LargeSplitArrowHeight(19, 20));
    // The longer side fills the box and the other keeps the proportion: 16 x 20 / 32 = 10. An
    // image without a size gets the whole box.
    EXPECT_EQ((Size{20, 10}), FitImageSize(32, 16, 20, 20));
    EXPECT_EQ((Size{10, 20}), FitImageSize(16, 32, 20, 20));
    EXPECT_EQ((Size{20, 20}), FitImageSize(0, 0, 20, 20));
    EXPECT_EQ(13, FontHeightFromSetting(12));
    EXPECT_EQ(25, FontHeightFromSetting(20));
    // The sign is kept: -8 is raised to -11, while -12 and the positive 16 pass unchanged.
    EXPECT_EQ(-11, MenuFontHeight(-8));
    EXPECT_EQ(-12, MenuFontHeight(-12));
    EXPECT_EQ(16, MenuFontHeight(16));
    EXPECT_EQ((Size{23, 22}), PopupImageCellSize(19, {16, 16}));
    EXPECT_EQ((Size{36, 38}), PopupImageCellSize(19, {32, 32}));
    // The 27 is the split arrow height found above for a row height of 19.
    EXPECT_EQ((Size{42, 66}), LargeButtonSize(22, 32, 27, 0));
    EXPECT_EQ((Size{57, 60}), LargeButtonSize(30, 32, 27, 20));
}

TEST(PaintManagerMath, GlyphFontKeepsItsPixelSizeAtEveryResolution)
{
    // 8 points at 96 dots per inch are 11 pixels; the point size shrinks as
    // the resolution grows, so the glyph stays 11 pixels high.
    struct Case {
        int dpiX, dpiY, height;
    };
    // The last case tells the two resolutions apart: the point size follows dpiX and stays 8, the
    // height follows dpiY, 8 x 192 / 72 = 21.3, rounded to 21.
    const Case cases[] = {{96, 96, -11}, {120, 120, -11}, {144, 144, -11}, {192, 192, -11}, {96, 192, -21}};
    for (const Case& c : cases)
        EXPECT_EQ(c.height, GlyphFontHeight(c.dpiX, c.dpiY)) << c.dpiX << " x " << c.dpiY;
}

TEST(PaintManagerMath, SplitCaptionTable)
{
    struct Case {
        const wchar_t* caption;
        const wchar_t* first;
        const wchar_t* second;
    };
    // The blank at the split belongs to neither half. A caption that begins with a blank stays
    // whole although it has a second one.
    const Case cases[] = {
        {L"Open File", L"Open", L"File"},
        {L"Paste Special Here", L"Paste Special", L"Here"},
        {L"Copy", L"Copy", L""},
        {L"", L"", L""},
        {L" Leading blank", L" Leading blank", L""},
        {L"A very_long_caption_without_blanks", L"A very_long_caption_without_blanks", L""},  // blank at 1: untested
        {L"ab cd", L"ab", L"cd"},
    };
    for (const Case& c : cases) {
        std::wstring first, second;
        SplitCaption(c.caption, &first, &second);
        EXPECT_EQ(std::wstring(c.first), first) << "caption \"" << std::wstring(c.caption).size() << "\"";
        EXPECT_EQ(std::wstring(c.second), second);
    }
}

TEST(PaintManagerMath, CrossFadeLeavesTheFourthByte)
{
    // Two pixels: a over b at alphas 0, 128 and 255; byte 3 of dest stays.
    const uint8_t a[8] = {0, 100, 255, 9, 10, 20, 30, 9};
    const uint8_t b[8] = {255, 0, 255, 7, 30, 20, 10, 7};
    uint8_t dest[8] = {1, 1, 1, 42, 1, 1, 1, 43};
    // Each colour byte is (a x (255 - alpha) + b x alpha) / 256, cut to an integer. Even at alpha
    // 0 a value drops slightly: 100 x 255 / 256 gives 99.
    BlendPixels(dest, a, 2, 1, b, 0);
    EXPECT_EQ((std::vector<uint8_t>{0, 99, 254, 42, 9, 19, 29, 43}), std::vector<uint8_t>(dest, dest + 8));
    BlendPixels(dest, a, 2, 1, b, 128);
    // The first byte is 255 x 128 / 256 = 127.5, cut to 127; the fifth is (10 x 127 + 30 x 128) /
    // 256 = 19.96, cut to 19.
    EXPECT_EQ((std::vector<uint8_t>{127, 49, 254, 42, 19, 19, 19, 43}), std::vector<uint8_t>(dest, dest + 8));
    BlendPixels(dest, a, 2, 1, b, 255);
    EXPECT_EQ((std::vector<uint8_t>{254, 0, 254, 42, 29, 19, 9, 43}), std::vector<uint8_t>(dest, dest + 8));
}

TEST(PaintManagerMath, ExpandArrowGrowsWithTheRectangle)
{
    // The results fit 5 / 2 = 2 below 6, and the width less 4 from there on: 6 - 4 = 2 and 10 - 4
    // = 6. The top lies half the size above 10, giving 10 - 1 = 9 and 10 - 3 = 7.
    EXPECT_EQ(2, ExpandArrow(5, 10).size);  // half width below 6
    EXPECT_EQ(9, ExpandArrow(5, 10).top);
    EXPECT_EQ(2, ExpandArrow(6, 10).size);
    EXPECT_EQ(6, ExpandArrow(10, 10).size);
    EXPECT_EQ(7, ExpandArrow(10, 10).top);
}

} // namespace
