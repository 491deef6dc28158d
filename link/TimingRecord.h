// TimingRecord.h: tagTiming, the 76-byte video timing record, with its
// validity rule (a timing at all) and the processor's wire order of its
// twelve sent fields — the one place that order is written down. No
// Windows header: the record is a stored format and a wire format, and
// builds natively.
#pragma once

#include <cstddef>
#include <cstdint>

// Nineteen signed 32-bit ints, little-endian, no padding; the same bytes in
// memory, in the port record and in the timing file.
struct tagTiming {
    int32_t pixelClock;      // 10 kHz units (7425 = 74.25 MHz)
    int32_t hActive;         // pixels
    int32_t hBlank;          // h-total - h-active
    int32_t vActive;         // lines
    int32_t vBlank;          // v-total - v-active
    int32_t hFrontPorch;
    int32_t hSyncWidth;
    int32_t vFrontPorch;
    int32_t vSyncWidth;
    int32_t hSize;           // equal to h-active in every table; not read here
    int32_t vSize;           // equal to v-active in every table; not read here
    int32_t hSyncPolarity;   // 1 or 0
    int32_t vSyncPolarity;   // 1 or 0
    int32_t reserved1;
    int32_t reserved2;
    int32_t refresh;         // Hz
    int32_t hTotal;
    int32_t vTotal;
    int32_t reserved3;       // the read-out's "unknown" marker puts 255 here
};
static_assert(sizeof(tagTiming) == 76, "tagTiming is a stored 76-byte record");
static_assert(offsetof(tagTiming, refresh) == 60 && offsetof(tagTiming, reserved3) == 72, "tagTiming field order");

namespace timing {

// Whether a timing is one at all: 0 < h-active < h-total, 0 < v-active <
// v-total and refresh > 0. The rule on every timing the processor reports
// and the operator picks: whatever a real source or display has passes —
// interlaced modes (whose refresh is the field rate, twice what the clock
// and totals give), any rate a source reports, any clock the processor
// gives (0 when it leaves it out); the clock is not one of its conditions.
inline bool IsValid(const tagTiming& t)
{
    return t.hActive > 0 && t.vActive > 0 && t.refresh > 0 && t.hActive < t.hTotal && t.vActive < t.vTotal;
}

// The largest total a timing of a display mode may hold: beyond every
// display mode there is, and far below what a flipped high bit makes.
inline constexpr int32_t kMaxTotal = 16384;

// The processor's order of a full timing on the wire: refresh, h-total,
// h-active, h-front, h-sync, h-polarity, v-total, v-active, v-front, v-sync,
// v-polarity, pixel clock. Blanks, sizes and reserved fields never travel.
inline constexpr int kWireFieldCount = 12;
inline constexpr int32_t tagTiming::*kWireOrder[kWireFieldCount] = {
    &tagTiming::refresh,       &tagTiming::hTotal,      &tagTiming::hActive,     &tagTiming::hFrontPorch,
    &tagTiming::hSyncWidth,    &tagTiming::hSyncPolarity, &tagTiming::vTotal,    &tagTiming::vActive,
    &tagTiming::vFrontPorch,   &tagTiming::vSyncWidth,  &tagTiming::vSyncPolarity, &tagTiming::pixelClock,
};

// The twelve sent fields of t in wire order.
inline void ToWireOrder(const tagTiming& t, int32_t out[kWireFieldCount])
{
    for (int i = 0; i < kWireFieldCount; ++i)
        out[i] = t.*kWireOrder[i];
}

// Only the twelve sent fields of t, from values in wire order; the rest of
// t stays as it was.
inline void AssignWireOrder(tagTiming& t, const int32_t values[kWireFieldCount])
{
    for (int i = 0; i < kWireFieldCount; ++i)
        t.*kWireOrder[i] = values[i];
}

// A whole timing from values in wire order: blanks from the totals, sizes
// equal to the actives, reserved fields 0.
constexpr tagTiming FromWireOrder(const int32_t values[kWireFieldCount])
{
    tagTiming t{};
    for (int i = 0; i < kWireFieldCount; ++i)
        t.*kWireOrder[i] = values[i];
    t.hBlank = t.hTotal - t.hActive;
    t.vBlank = t.vTotal - t.vActive;
    t.hSize = t.hActive;
    t.vSize = t.vActive;
    return t;
}

} // namespace timing
