// Tests of the input timing limit rule: the size limits per interface
// family, the device's v-active limit and the pixel-clock table.
#include "ports/InputTimingLimits.h"

#include <gtest/gtest.h>

namespace {

using inputlimits::CheckInputTiming;
using inputlimits::InputTimingVerdict;

tagTiming Timing(int h, int v, int clock)
{
    tagTiming t{};
    t.hActive = h;
    t.vActive = v;
    t.pixelClock = clock;
    t.refresh = 60;
    return t;
}

TEST(InputTimingLimits, Table)
{
    struct Case {
        int type;
        int h, v, clock;
        int64_t vLimit;
        InputTimingVerdict verdict;
    } cases[] = {
        {22, 4096, 2160, 29700, 4096, InputTimingVerdict::Exceeds4kSize},
        {7, 4095, 2160, 29700, 4096, InputTimingVerdict::Ok},
        {9, 3840, 2161, 29700, 2160, InputTimingVerdict::Exceeds4kSize},   // over the device's v-active limit
        {38, 3840, 2160, 59400, 4096, InputTimingVerdict::Ok},
        {6, 2049, 1080, 14850, 4096, InputTimingVerdict::ExceedsBasicSize},
        {128, 2048, 2401, 14850, 4096, InputTimingVerdict::ExceedsBasicSize},
        {2, 2048, 2400, 14850, 4096, InputTimingVerdict::Ok},
        {6, 1920, 1080, 14850, 4096, InputTimingVerdict::Ok},
        {6, 1920, 1080, 16600, 4096, InputTimingVerdict::ExceedsPixelClock},
        {8, 1920, 1080, 16500, 4096, InputTimingVerdict::Ok},               // the limit itself passes
        {22, 3840, 2160, 30001, 4096, InputTimingVerdict::ExceedsPixelClock},
        {24, 3840, 2160, 33001, 4096, InputTimingVerdict::ExceedsPixelClock},
        {25, 3840, 2160, 60000, 4096, InputTimingVerdict::Ok},
        {23, 8192, 8192, 2000000000, 4096, InputTimingVerdict::Ok},         // no limits for other types
        {7, 3840, 2160, 2000000000, 4096, InputTimingVerdict::Ok},          // HDBaseT: size only
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.verdict, CheckInputTiming(c.type, Timing(c.h, c.v, c.clock), c.vLimit))
            << "type " << c.type << " " << c.h << "x" << c.v << " clock " << c.clock;
}

TEST(InputTimingLimits, NegativeOrHugeValuesDoNotWrap)
{
    // A hostile timing file could hold any 32-bit values.
    EXPECT_EQ(InputTimingVerdict::ExceedsBasicSize, CheckInputTiming(6, Timing(INT32_MAX, 1080, 100), 4096));
    EXPECT_EQ(InputTimingVerdict::Exceeds4kSize, CheckInputTiming(22, Timing(1920, INT32_MAX, 100), INT32_MAX - 1));
    EXPECT_EQ(InputTimingVerdict::ExceedsPixelClock, CheckInputTiming(9, Timing(1920, 1080, INT32_MAX), 4096));
}

} // namespace
