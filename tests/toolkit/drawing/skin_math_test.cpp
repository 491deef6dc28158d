// Skin descriptions and nine-slice geometry, as plain tables.
#include <gtest/gtest.h>

#include "toolkit/drawing/SkinMath.h"

using namespace kitskin;

TEST(SkinMath, IniValuesBySectionAndKeyInAnyCase)
{
    IniValues ini;
    ini.Parse(L"Stray=1\r\n[Window]\r\n  Color = 255 0 0 ; red\r\n=nokey\r\n;comment=1\r\n[Other]\r\nCOLOR=1 2 3\r\nLast=9");
    EXPECT_EQ(ini.Get(L"window", L"color"), L"255 0 0");
    EXPECT_EQ(ini.Get(L"OTHER", L"Color"), L"1 2 3");
    EXPECT_EQ(ini.Get(L"Other", L"Last"), L"9");  // read without a final CR
    EXPECT_EQ(ini.Get(L"", L"Stray"), L"");       // before any section
    EXPECT_EQ(ini.Get(L"Window", L""), L"");
    EXPECT_EQ(ini.Size(), 3u);
    // Pairs whose hashes would collide stay apart.
    ini.Parse(L"[A]\rBB=1\r[AB]\rB=2\r");
    EXPECT_EQ(ini.Get(L"A", L"BB"), L"1");
    EXPECT_EQ(ini.Get(L"AB", L"B"), L"2");
}

TEST(SkinMath, NumbersDefaultToZero)
{
    EXPECT_EQ(ReadNumbers(L"1 2", 4), (std::vector<int>{1, 2, 0, 0}));
    EXPECT_EQ(ReadNumbers(L"-3 40 5 6 7", 4), (std::vector<int>{-3, 40, 5, 6}));
    EXPECT_EQ(ReadNumbers(L"", 3), (std::vector<int>{0, 0, 0}));
    // Read as "%i" reads: hexadecimal after "0x", octal after a leading 0.
    EXPECT_EQ(ReadNumbers(L"0x10 010 9", 3), (std::vector<int>{16, 8, 9}));
}

TEST(SkinMath, NineSliceGeometry)
{
    Rect m = {4, 4, 4, 4};
    // Same size as the source: one piece, margins ignored.
    auto one = NineSlice({0, 0, 12, 12}, {0, 0, 12, 12}, m, false);
    ASSERT_EQ(one.size(), 1u);

    auto nine = NineSlice({0, 0, 40, 40}, {0, 0, 12, 12}, m, false);
    ASSERT_EQ(nine.size(), 9u);
    EXPECT_EQ(nine[0].dest.right, 4);
    EXPECT_EQ(nine[4].dest.left, 4);
    EXPECT_EQ(nine[4].dest.right, 36);
    EXPECT_EQ(nine[8].dest.left, 36);

    // A destination shorter than the margins shrinks them; an odd bottom
    // margin keeps its parity.
    auto small = NineSlice({0, 0, 40, 6}, {0, 0, 12, 12}, {4, 4, 4, 3}, false);
    int top = small[0].dest.Height();
    int bottom = small.back().dest.Height();
    EXPECT_EQ(top, 3);  // MulDiv(6, 4, 7)
    EXPECT_EQ(bottom % 2, 1);

    // A source as high as its margins scales both to the destination.
    auto scaled = NineSlice({0, 0, 40, 20}, {0, 0, 12, 8}, m, false);
    EXPECT_EQ(scaled[0].dest.Height(), 10);

    // Mirrored: the left source column lands at the right.
    auto mirrored = NineSlice({0, 0, 40, 40}, {0, 0, 12, 12}, m, true);
    EXPECT_EQ(mirrored[0].source.left, 0);
    EXPECT_EQ(mirrored[0].dest.left, 36);
    EXPECT_EQ(mirrored[2].dest.left, 0);
}
