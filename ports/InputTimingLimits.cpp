// InputTimingLimits.cpp: the input timing limit rule.
#include "ports/InputTimingLimits.h"

namespace inputlimits {

namespace {

// Decides whether a timing may go to an input of a given interface type by testing the picture
// size first and the pixel clock last, so a timing that breaks several limits reports the
// earliest. A type in neither size group and without a table entry is accepted.
struct ClockLimit {
    int type;
    int64_t limit;
};

constexpr ClockLimit kClockLimits[] = {
    {2, 16500}, {6, 16500}, {8, 16500}, {128, 16500}, {9, 36000},
    {22, 30000}, {24, 33000}, {25, 60000}, {38, 60000},
};

bool Is4kInterface(int t) { return t == 22 || t == 7 || t == 9 || t == 24 || t == 25 || t == 38; }
bool IsBasicInterface(int t) { return t == 2 || t == 6 || t == 8 || t == 128; }

} // namespace

std::optional<int64_t> PixelClockLimit(int interfaceType)
{
    for (const ClockLimit& entry : kClockLimits)
        if (entry.type == interfaceType)
            return entry.limit;
    return std::nullopt;
}

InputTimingVerdict CheckInputTiming(int interfaceType, const tagTiming& timing, int64_t vActiveLimit)
{
    const int64_t hActive = timing.hActive;
    const int64_t vActive = timing.vActive;
    if (Is4kInterface(interfaceType) && (hActive > 4095 || vActive > vActiveLimit))
        return InputTimingVerdict::Exceeds4kSize;
    // Both bounds are inclusive: 2048 x 2400 passes, 2049 wide or 2401 high does not.
    if (IsBasicInterface(interfaceType) && !(hActive <= 2048 && vActive < 2401))
        return InputTimingVerdict::ExceedsBasicSize;
    const std::optional<int64_t> limit = PixelClockLimit(interfaceType);
    // Type 7 has no clock entry, so it gets the size test alone.
    if (limit && static_cast<int64_t>(timing.pixelClock) > *limit)
        return InputTimingVerdict::ExceedsPixelClock;
    return InputTimingVerdict::Ok;
}

} // namespace inputlimits
