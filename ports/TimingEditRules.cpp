// TimingEditRules.cpp: the timing editor's rules (see TimingEditRules.h).
#include "ports/TimingEditRules.h"

#include <algorithm>
#include <cstdint>

namespace timingedit {

// Callers add in 64 bits first and clamp here, so an active size near the top of the range stops
// at 2147483647 instead of wrapping negative.
int32_t Saturated(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The back porch is not stored; it is what remains, 160 - 48 - 32 = 80 pixels. An active width of
// 1920 gives a total of 2080.
void ApplyReducedHorizontal(tagTiming& t)
{
    t.hFrontPorch = 48;
    t.hSyncWidth = 32;
    t.hBlank = 160;
    t.hTotal = Saturated(static_cast<int64_t>(t.hActive) + 160);
}

void ApplyReducedVertical(tagTiming& t)
{
    t.vFrontPorch = 3;
    t.vSyncWidth = 6;
    t.vBlank = 38;
    t.vTotal = Saturated(static_cast<int64_t>(t.vActive) + 38);
}

void ApplyReducedBlanking(tagTiming& t)
{
    ApplyReducedHorizontal(t);
    ApplyReducedVertical(t);
    // Must come last, since it reads both totals just written. 2080 x 1118 at 60 gives 13952.64,
    // stored as 13952.
    t.pixelClock = PixelClockTruncated(t.hTotal, t.vTotal, t.refresh);
}

namespace {

// The product in floating point (exact while it stays below 2^53, which
// every timing the spin ranges allow does), held to 32 bits.
int32_t HeldClock(double clock)
{
    // Both limits are tested before the cast, because converting a double outside the int32_t
    // range is undefined behaviour.
    if (!(clock > INT32_MIN))
        return INT32_MIN;
    if (!(clock < INT32_MAX))
        return INT32_MAX;
    return static_cast<int32_t>(clock);
}

double Product(int64_t hTotal, int64_t vTotal, int64_t refresh)
{
    return static_cast<double>(hTotal) * static_cast<double>(vTotal) * static_cast<double>(refresh);
}

} // namespace

int32_t PixelClockTruncated(int64_t hTotal, int64_t vTotal, int64_t refresh)
{
    return HeldClock(Product(hTotal, vTotal, refresh) * 0.0001);
}

int32_t PixelClockRounded(int64_t hTotal, int64_t vTotal, int64_t refresh)
{
    // The cast drops the fraction, so adding a half first rounds a positive clock to nearest:
    // 13952.64 becomes 13953.14, then 13953.
    return HeldClock(Product(hTotal, vTotal, refresh) * 0.0001 + 0.5);
}

TimingCheck CheckTiming(const tagTiming& t)
{
    // Widening the first operand makes the whole sum 64-bit, so large typed values cannot wrap and
    // slip past the comparison.
    const int64_t hUsed = static_cast<int64_t>(t.hActive) + t.hFrontPorch + t.hSyncWidth;
    const int64_t vUsed = static_cast<int64_t>(t.vActive) + t.vFrontPorch + t.vSyncWidth;
    // Equality fails too, as it would leave no back porch. Totals are tested before porches, so a
    // timing wrong in both reports its total.
    if (hUsed >= t.hTotal)
        return TimingCheck::HorizontalTotal;
    if (vUsed >= t.vTotal)
        return TimingCheck::VerticalTotal;
    const int64_t hBack = t.hTotal - hUsed;
    if (t.hFrontPorch < 1 || t.vFrontPorch < 1 || t.hSyncWidth < 1 || t.vSyncWidth < 1 || hBack < 1 ||
        t.hActive < 1)
        return TimingCheck::PorchesAndSyncs;
    return TimingCheck::Ok;
}

const wchar_t* TimingCheckText(TimingCheck check)
{
    switch (check) {
    case TimingCheck::HorizontalTotal:
        return L"Htoal > Hactive + Hfront + HSync ?";
    case TimingCheck::VerticalTotal:
        return L"Vtoal > Vactive + Vfront + VSync ?";
    case TimingCheck::PorchesAndSyncs:
        return L"Hfront >= 1 ; Hsync >= 1 ; Hback >= 1; HActive >= 1";
    default:
        return L"";
    }
}

} // namespace timingedit
