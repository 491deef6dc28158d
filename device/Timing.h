// Timing.h: tagTiming, the 76-byte video timing record of every port, of the
// timing commands and of the per-device timing file; its validity and
// sameness rules; the standard and basic timing tables. No Windows header:
// the record is a stored format and builds natively.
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

// h-active > 0, v-active > 0, refresh > 0, h-active < h-total, v-active < v-total.
// Inline, so the device link (which does not link the device model) uses
// the same rule when it writes a wall layout.
inline bool IsValid(const tagTiming& t)
{
    return t.hActive > 0 && t.vActive > 0 && t.refresh > 0 && t.hActive < t.hTotal && t.vActive < t.vTotal;
}
// The eleven fields a display mode is known by are equal: h-active, h-total,
// h front porch, h sync width, h sync polarity, the same five vertically,
// and refresh. Pixel clock, blanks, sizes and reserved fields do not count.
bool IsSame(const tagTiming& a, const tagTiming& b);

// A timing from the processor's wire order (refresh, h-total, h-active,
// h-front, h-sync, h-polarity, v-total, v-active, v-front, v-sync,
// v-polarity, pixel clock): blanks from the totals, sizes = actives.
tagTiming FromWireOrder(const int32_t values[12]);

// A timing with every field 0 but the last reserved one, which is 255: how
// the read-outs mark a port whose timing is not known.
tagTiming UnknownTiming();

} // namespace timing

// The 18 standard modes (rows 0 to 4 portrait, 5 to 17 landscape up to
// 3840 x 2160 at 30 Hz), in table order.
inline constexpr int kStandardTimingCount = 18;
extern const tagTiming StandardTimingTable[kStandardTimingCount];

// The 7 basic modes (720p and 1080p at the broadcast rates).
inline constexpr int kBasicTimingCount = 7;
extern const tagTiming BasicTimingTable[kBasicTimingCount];

// A copy of the first standard row with these three values; all zeros when
// none has them.
tagTiming FindStandardTiming(int hActive, int vActive, int refresh);
