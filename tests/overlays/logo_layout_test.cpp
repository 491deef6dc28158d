// logo_layout_test.cpp: the input logo's arithmetic — box sides with and
// without the steps of 16, the size refusals, the pixel buffer's byte
// layout and right-edge filling, the pre-formatted frames, line splitting
// and measuring, and the saved bitmap file's bytes.
#include "link/RawFrames.h"
#include "overlays/LogoLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(LogoLayout, BoxSides)
{
    struct Case {
        int side;
        bool rounding;
        int text;
        int buffer;
    };
    const Case cases[] = {
        {0, false, 64, 16},    {1, false, 64, 16},     {16, false, 64, 16},   {17, false, 64, 32},
        {30, false, 64, 32},   {64, false, 64, 64},    {65, false, 128, 128}, {100, false, 128, 128},
        {112, false, 128, 128}, {512, false, 512, 512}, {513, false, 513, 513}, {0, true, 0, 0},
        {16, true, 16, 16},    {30, true, 32, 32},     {40, true, 48, 48},    {513, true, 528, 528},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << (c.rounding ? " rounded" : ""));
        EXPECT_EQ(logo::TextBoxSide(c.side, c.rounding), c.text);
        EXPECT_EQ(logo::BufferBoxSide(c.side, c.rounding), c.buffer);
    }
    EXPECT_EQ(logo::CheckBox(512, 512), logo::BoxCheck::Fits);
    EXPECT_EQ(logo::CheckBox(513, 600), logo::BoxCheck::TooWide);
    EXPECT_EQ(logo::CheckBox(64, 513), logo::BoxCheck::TooHigh);
}

TEST(LogoLayout, PixelsAreRedGreenBlueRowsWithWhiteBeyondTheEdge)
{
    // A picture 1 pixel wide and 2 high: 16 pixels a row, 15 of them 0xFF.
    const uint32_t pixels[2] = {0x123456, 0xA0B0C0};
    std::vector<uint8_t> buffer = logo::PackPixels(pixels, 1, 2);
    ASSERT_EQ(buffer.size(), 16u * 2 * 3);
    EXPECT_EQ(buffer[0], 0x12);
    EXPECT_EQ(buffer[1], 0x34);
    EXPECT_EQ(buffer[2], 0x56);
    for (size_t i = 3; i < 48; ++i)
        EXPECT_EQ(buffer[i], 0xFF) << i;
    EXPECT_EQ(buffer[48], 0xA0);
    EXPECT_EQ(buffer[49], 0xB0);
    EXPECT_EQ(buffer[50], 0xC0);
    EXPECT_EQ(logo::BufferSize(100, 40), 13440u);
    EXPECT_EQ(logo::BufferSize(512, 512), 786432u);
}

TEST(LogoLayout, Frames)
{
    EXPECT_EQ(logo::ToDeviceColor(0x00332211), 0x112233u);
    EXPECT_EQ(devicelink::LogoBoxFrame(3, 64, 64, 30, 16, 0x112233), "<3X,SLGT,64,64,30,16,1122867>");
    EXPECT_EQ(devicelink::LogoBoxFrame(3 | (1u << 16), 128, 64, 128, 64, 0), "<3.1X,SLGT,128,64,128,64,0>");
    EXPECT_EQ(devicelink::LogoBackgroundFrame(3, 0), "<3X,SLGR,0>");
    EXPECT_EQ(devicelink::LogoBackgroundFrame(3 | (1u << 16), -1), "<3.1X,SLGR,-1>");
    // Bits above 23 alone do not make a sub-port; "SLGR" writes the low 16 bits.
    EXPECT_EQ(devicelink::LogoBackgroundFrame(5 | (1u << 24), 0), "<5X,SLGR,0>");
}

TEST(LogoLayout, LinesAndWidths)
{
    using Lines = std::vector<std::wstring>;
    // A run of breaks is one; a break at either end leaves an empty line.
    EXPECT_EQ(logo::SplitLines(L"ab\n\n\ncd"), (Lines{L"ab", L"cd"}));
    EXPECT_EQ(logo::SplitLines(L"ab\r\ncd\n"), (Lines{L"ab\r", L"cd", L""}));
    EXPECT_EQ(logo::SplitLines(L"AB\r\n"), (Lines{L"AB\r", L""}));
    EXPECT_EQ(logo::SplitLines(L"\nx"), (Lines{L"", L"x"}));
    EXPECT_EQ(logo::SplitLines(L"\n\nx\n\n"), (Lines{L"", L"x", L""}));
    EXPECT_EQ(logo::SplitLines(L"x"), (Lines{L"x"}));
    EXPECT_EQ(logo::LineWidth(30, 0.0, false), 30);
    EXPECT_EQ(logo::LineWidth(30, 1.5, false), 30);
    EXPECT_EQ(logo::LineWidth(30, -2.7, false), 32);  // truncated toward zero
    EXPECT_EQ(logo::LineWidth(0, -2.0, true), 0);
}

TEST(LogoLayout, BitmapFileBytes)
{
    const uint32_t pixels[2] = {0x010203, 0x0A0B0C};  // 1 wide, 2 high
    std::vector<uint8_t> file = logo::BitmapFile(pixels, 1, 2);
    const std::vector<uint8_t> expected = {
        'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,          // file header
        40, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,        // info header
        0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0,
        0x0C, 0x0B, 0x0A, 0,                                     // bottom row first, padded
        0x03, 0x02, 0x01, 0,
    };
    EXPECT_EQ(file, expected);
}

} // namespace
