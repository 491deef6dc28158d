// Timing.cpp: the timing rules and the two built-in timing tables.
#include "device/Timing.h"

namespace {

// One row of the standard table as it is written down: h-active, v-active,
// refresh, pixel clock, h-total, h-blank, h-front, h-sync, h-polarity,
// v-total, v-blank, v-front, v-sync, v-polarity.
constexpr tagTiming StandardRow(int32_t hActive, int32_t vActive, int32_t refresh, int32_t clock, int32_t hTotal,
                                int32_t hBlank, int32_t hFront, int32_t hSync, int32_t hPolarity, int32_t vTotal,
                                int32_t vBlank, int32_t vFront, int32_t vSync, int32_t vPolarity)
{
    // The initialiser is positional, so this order must match the field order of tagTiming; a
    // swapped pair of ints would still compile. The active size goes in twice, and the three zeros
    // are the reserved fields.
    return tagTiming{clock,  hActive, hBlank,    vActive,   vBlank, hFront, hSync,   vFront, vSync, hActive,
                     vActive, hPolarity, vPolarity, 0,      0,      refresh, hTotal, vTotal, 0};
}

// A basic row in the processor's wire order.
constexpr tagTiming WireRow(int32_t refresh, int32_t hTotal, int32_t hActive, int32_t hFront, int32_t hSync,
                            int32_t hPolarity, int32_t vTotal, int32_t vActive, int32_t vFront, int32_t vSync,
                            int32_t vPolarity, int32_t clock)
{
    // The twelve values hold no blanking figures, unlike a standard row; filling the rest of the
    // record is left to FromWireOrder.
    const int32_t wire[timing::kWireFieldCount] = {refresh, hTotal, hActive, hFront, hSync, hPolarity,
                                                   vTotal,  vActive, vFront, vSync,  vPolarity, clock};
    return timing::FromWireOrder(wire);
}

} // namespace

// In each row active plus blank equals total, which nothing checks. The clock is in units of 10
// kHz: 750 x 1650 x 60 Hz is 74.25 MHz, written 7425. LoadStandardTimings appends the rows in this
// order, so moving one changes its list index.
const tagTiming StandardTimingTable[kStandardTimingCount] = {
    StandardRow(720, 1280, 60, 7425, 750, 30, 4, 4, 1, 1650, 370, 110, 40, 1),
    StandardRow(768, 1024, 60, 6500, 806, 38, 4, 4, 0, 1344, 320, 24, 136, 0),
    StandardRow(768, 1360, 60, 8548, 795, 27, 4, 4, 1, 1792, 432, 64, 112, 1),
    StandardRow(1080, 1920, 60, 14850, 1125, 45, 4, 4, 1, 2200, 280, 88, 44, 1),
    StandardRow(1200, 1920, 60, 15413, 1235, 35, 4, 4, 1, 2080, 160, 48, 32, 0),
    StandardRow(800, 600, 60, 4000, 1056, 256, 40, 128, 1, 628, 28, 1, 4, 1),
    StandardRow(1024, 768, 60, 6500, 1344, 320, 24, 136, 0, 806, 38, 3, 6, 0),
    StandardRow(1280, 720, 60, 7425, 1650, 370, 110, 40, 1, 750, 30, 5, 5, 1),
    StandardRow(1280, 800, 60, 8376, 1680, 400, 72, 128, 1, 831, 31, 3, 6, 0),
    StandardRow(1280, 1024, 60, 10796, 1688, 408, 48, 112, 1, 1066, 42, 1, 3, 1),
    StandardRow(1366, 768, 60, 8548, 1792, 426, 64, 112, 1, 795, 27, 3, 6, 1),
    StandardRow(1440, 900, 60, 10670, 1904, 464, 80, 154, 1, 934, 34, 3, 6, 0),
    StandardRow(1400, 1050, 60, 12179, 1864, 464, 88, 144, 1, 1089, 39, 3, 4, 0),
    StandardRow(1680, 1050, 60, 11900, 1840, 160, 48, 32, 1, 1080, 30, 3, 6, 0),
    StandardRow(1920, 1080, 60, 14850, 2200, 280, 88, 44, 1, 1125, 45, 4, 5, 1),
    StandardRow(1920, 1200, 60, 15413, 2080, 160, 48, 32, 1, 1235, 35, 3, 6, 0),
    StandardRow(1920, 1080, 120, 29700, 2200, 280, 88, 44, 1, 1125, 45, 4, 5, 1),
    StandardRow(3840, 2160, 30, 29700, 4400, 560, 176, 88, 1, 2250, 90, 8, 10, 1),
};

// The 50, 25 and 24 Hz rows keep the clock of a faster mode by widening the front porch: from
// 1080p60 to 1080p50 it grows by 440 (88 to 528), and so does the total (2200 to 2640).
const tagTiming BasicTimingTable[kBasicTimingCount] = {
    WireRow(60, 1650, 1280, 110, 40, 1, 750, 720, 5, 5, 1, 7425),
    WireRow(50, 1980, 1280, 440, 40, 1, 750, 720, 5, 5, 1, 7425),
    WireRow(60, 2200, 1920, 88, 44, 1, 1125, 1080, 4, 5, 1, 14850),
    WireRow(50, 2640, 1920, 528, 44, 1, 1125, 1080, 4, 5, 1, 14850),
    WireRow(30, 2200, 1920, 88, 44, 1, 1125, 1080, 4, 5, 1, 7425),
    WireRow(25, 2640, 1920, 528, 44, 1, 1125, 1080, 4, 5, 1, 7425),
    WireRow(24, 2750, 1920, 638, 44, 1, 1125, 1080, 4, 5, 1, 7425),
};

namespace timing {

bool IsSame(const tagTiming& a, const tagTiming& b)
{
    // KeyOf in ResolutionManager.cpp lists the same fields for Load's duplicate test, so change
    // both together. Refresh is needed here: 1080p60 and 1080p30 share all ten other values.
    return a.hActive == b.hActive && a.hTotal == b.hTotal && a.hFrontPorch == b.hFrontPorch &&
           a.hSyncWidth == b.hSyncWidth && a.hSyncPolarity == b.hSyncPolarity && a.vActive == b.vActive &&
           a.vTotal == b.vTotal && a.vFrontPorch == b.vFrontPorch && a.vSyncWidth == b.vSyncWidth &&
           a.vSyncPolarity == b.vSyncPolarity && a.refresh == b.refresh;
}

tagTiming UnknownTiming()
{
    tagTiming t{};
    // IsSame ignores this field, so it finds an unknown timing equal to an all-zero one; only
    // reading reserved3 tells them apart.
    t.reserved3 = 255;
    return t;
}

} // namespace timing

tagTiming FindStandardTiming(int hActive, int vActive, int refresh)
{
    // Width and height are not interchangeable: 1080, 1920, 60 finds a portrait row, 1920, 1080,
    // 60 a landscape one. Refresh must match exactly, so 59 finds nothing.
    for (const tagTiming& row : StandardTimingTable)
        if (row.hActive == hActive && row.vActive == vActive && row.refresh == refresh)
            return row;
    // No row has a zero width, so hActive == 0 tells a caller that nothing matched.
    return tagTiming{};
}
