// Timing.h: the device model's timing rules beside the record itself
// (link/TimingRecord.h) — sameness, the "unknown" marker — and the standard
// and basic timing tables. No Windows header.
#pragma once

#include "link/TimingRecord.h"

namespace timing {

// The eleven fields a display mode is known by are equal: h-active, h-total,
// h front porch, h sync width, h sync polarity, the same five vertically,
// and refresh. Pixel clock, blanks, sizes and reserved fields do not count.
bool IsSame(const tagTiming& a, const tagTiming& b);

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
