// InputTimingLimits.h: the rule that decides whether a timing may be written
// to an input port of a given interface type — the size limits of the 4K
// interfaces and of the VGA/HDMI/DVI family, and the pixel-clock limit of
// each interface. Sizes and clocks are compared in 64 bits, so no timing
// read from a file or the editor can wrap the comparison. No Windows header.
#pragma once

#include "link/TimingRecord.h"

#include <cstdint>
#include <optional>

namespace inputlimits {

enum class InputTimingVerdict {
    Ok,
    Exceeds4kSize,      // "strMessBox3": 4K HDMI, HDBaseT, DP, DLDVI, DP4K60, HDMI4K60
    ExceedsBasicSize,   // "strMessBox5": VGA, HDMI, DVI and code 128
    ExceedsPixelClock,  // "PixelRate Out of range"
};

// The pixel-clock limit of an interface type in 10 kHz units; none for
// types without one.
std::optional<int64_t> PixelClockLimit(int interfaceType);

// The first limit the timing breaks on a port of that interface type;
// vActiveLimit is the device's largest v-active (the third timing limit).
InputTimingVerdict CheckInputTiming(int interfaceType, const tagTiming& timing, int64_t vActiveLimit);

} // namespace inputlimits
