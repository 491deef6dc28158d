// TimingEditRules.cpp: the timing editor's rules (see TimingEditRules.h).
#include "ports/TimingEditRules.h"

namespace timingedit {

void ApplyReducedHorizontal(tagTiming& t)
{
    t.hFrontPorch = 48;
    t.hSyncWidth = 32;
    t.hBlank = 160;
    t.hTotal = t.hActive + 160;
}

void ApplyReducedVertical(tagTiming& t)
{
    t.vFrontPorch = 3;
    t.vSyncWidth = 6;
    t.vBlank = 38;
    t.vTotal = t.vActive + 38;
}

void ApplyReducedBlanking(tagTiming& t)
{
    ApplyReducedHorizontal(t);
    ApplyReducedVertical(t);
    t.pixelClock = PixelClockTruncated(t.hTotal, t.vTotal, t.refresh);
}

int32_t PixelClockTruncated(int64_t hTotal, int64_t vTotal, int64_t refresh)
{
    return static_cast<int32_t>(static_cast<double>(hTotal * vTotal * refresh) * 0.0001);
}

int32_t PixelClockRounded(int64_t hTotal, int64_t vTotal, int64_t refresh)
{
    return static_cast<int32_t>(static_cast<double>(hTotal * vTotal * refresh) * 0.0001 + 0.5);
}

TimingCheck CheckTiming(const tagTiming& t)
{
    if (t.hActive + t.hFrontPorch + t.hSyncWidth >= t.hTotal)
        return TimingCheck::HorizontalTotal;
    if (t.vActive + t.vFrontPorch + t.vSyncWidth >= t.vTotal)
        return TimingCheck::VerticalTotal;
    const int hBack = t.hTotal - t.hActive - t.hFrontPorch - t.hSyncWidth;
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
