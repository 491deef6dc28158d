// TimingEditRules.h: the custom timing editor's rules — the reduced
// blanking of a new timing, the pixel clock of totals and refresh (computed
// beyond 32 bits: the largest totals and refresh the editor allows overflow
// a 32-bit product), and the checks a timing must pass before it is taken.
// The edits take any int the operator types (the spin ranges hold only the
// arrows), so sums and products are taken wide and results held to the
// record's 32 bits instead of wrapping. No Windows header.
#pragma once

#include "link/TimingRecord.h"

#include <cstdint>

namespace timingedit {

// A value held to the record's 32-bit range.
int32_t Saturated(int64_t value);

// A new timing's blanking: h-blank 160 (front 48, sync 32), v-blank 38
// (front 3, sync 6), totals from the actives, pixel clock truncated.
void ApplyReducedBlanking(tagTiming& t);
// Horizontal (vertical) blanking of a new timing after its active size changed.
void ApplyReducedHorizontal(tagTiming& t);
void ApplyReducedVertical(tagTiming& t);

// h-total x v-total x refresh x 0.0001, in 10 kHz units: truncated, or
// rounded to nearest; held to 32 bits.
int32_t PixelClockTruncated(int64_t hTotal, int64_t vTotal, int64_t refresh);
int32_t PixelClockRounded(int64_t hTotal, int64_t vTotal, int64_t refresh);

// The first check a timing fails, or Ok.
enum class TimingCheck { Ok, HorizontalTotal, VerticalTotal, PorchesAndSyncs };
TimingCheck CheckTiming(const tagTiming& t);
// The fixed text shown for a failed check (empty for Ok).
const wchar_t* TimingCheckText(TimingCheck check);

} // namespace timingedit
