// Tests of the timing editor's rules: reduced blanking, the pixel clock in
// 64 bits, the three checks with their texts, and typed values beyond the
// spin ranges held to 32 bits. No Windows header: also built natively.
#include "ports/TimingEditRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

tagTiming FullHd(int hTotal)
{
    tagTiming t{};
    t.hActive = 1920;
    t.hFrontPorch = 88;
    t.hSyncWidth = 44;
    t.hTotal = hTotal;
    t.vActive = 1080;
    t.vFrontPorch = 4;
    t.vSyncWidth = 5;
    t.vTotal = 1125;
    t.refresh = 60;
    return t;
}

TEST(TimingEditRules, NewTimingGetsReducedBlanking)
{
    tagTiming t{};
    t.hActive = 1920;
    t.vActive = 1080;
    t.refresh = 60;
    timingedit::ApplyReducedBlanking(t);
    EXPECT_EQ(2080, t.hTotal);
    EXPECT_EQ(1118, t.vTotal);
    EXPECT_EQ(160, t.hBlank);
    EXPECT_EQ(38, t.vBlank);
    EXPECT_EQ(48, t.hFrontPorch);
    EXPECT_EQ(6, t.vSyncWidth);
    EXPECT_EQ(13952, t.pixelClock) << "2080 x 1118 x 60 x 0.0001, truncated";
}

TEST(TimingEditRules, PixelClockDoesNotOverflowAtTheLargestValues)
{
    // 10100 x 10100 x 120 is beyond 32 bits.
    EXPECT_EQ(1224120, timingedit::PixelClockRounded(10100, 10100, 120));
    EXPECT_EQ(14400, timingedit::PixelClockRounded(1440, 1000, 100));
    EXPECT_EQ(13953, timingedit::PixelClockRounded(2080, 1118, 60)) << "13952.64 rounds up";
}

TEST(TimingEditRules, ChecksInOrder)
{
    using timingedit::TimingCheck;
    EXPECT_EQ(TimingCheck::HorizontalTotal, timingedit::CheckTiming(FullHd(2052)));
    EXPECT_EQ(TimingCheck::Ok, timingedit::CheckTiming(FullHd(2053))) << "a back porch of 1";
    tagTiming vertical = FullHd(2200);
    vertical.vTotal = 1089;
    EXPECT_EQ(TimingCheck::VerticalTotal, timingedit::CheckTiming(vertical));
    tagTiming porch = FullHd(2200);
    porch.vFrontPorch = 0;
    EXPECT_EQ(TimingCheck::PorchesAndSyncs, timingedit::CheckTiming(porch));
    EXPECT_EQ(std::wstring(L"Htoal > Hactive + Hfront + HSync ?"),
              timingedit::TimingCheckText(TimingCheck::HorizontalTotal));
    EXPECT_EQ(std::wstring(L"Hfront >= 1 ; Hsync >= 1 ; Hback >= 1; HActive >= 1"),
              timingedit::TimingCheckText(TimingCheck::PorchesAndSyncs));
}


// The edits take any int: totals, sums and the pixel clock are held to the
// record's 32 bits instead of wrapping into small or negative values that
// would pass the checks.
TEST(TimingEditRules, TypedValuesBeyondTheSpinRangesNeitherWrapNorPass)
{
    tagTiming wide{};
    wide.hActive = 2147483600;  // + 160 is beyond 32 bits
    wide.vActive = 2147483620;  // + 38 is beyond 32 bits
    wide.refresh = 60;
    timingedit::ApplyReducedBlanking(wide);
    EXPECT_EQ(INT32_MAX, wide.hTotal);
    EXPECT_EQ(INT32_MAX, wide.vTotal);
    EXPECT_EQ(INT32_MAX, wide.pixelClock);
    EXPECT_EQ(timingedit::TimingCheck::HorizontalTotal, timingedit::CheckTiming(wide));
    EXPECT_EQ(INT32_MAX, timingedit::PixelClockRounded(INT32_MAX, INT32_MAX, INT32_MAX));
    EXPECT_EQ(INT32_MIN, timingedit::PixelClockTruncated(INT32_MAX, INT32_MAX, -1));

    // Active, front porch and sync together beyond the vertical total.
    tagTiming tall = FullHd(2200);
    tall.vActive = 2000000000;
    tall.vFrontPorch = 200000000;
    tall.vSyncWidth = 200000000;
    tall.vTotal = 2100000000;
    EXPECT_EQ(timingedit::TimingCheck::VerticalTotal, timingedit::CheckTiming(tall));
    EXPECT_EQ(-5, timingedit::Saturated(-5));
    EXPECT_EQ(INT32_MIN, timingedit::Saturated(-5000000000LL));
}

} // namespace
