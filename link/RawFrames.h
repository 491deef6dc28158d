// RawFrames.h: the frames the controller sends as ready text, whose reply is
// ignored or read as it comes (wall power, the over-temperature clear, the
// input logo's box and background, the run-state query, the sync probe). They
// are built here so that no layer above the link spells a frame. No Windows
// header: it builds natively.
#pragma once

#include <cstdint>
#include <string>

namespace devicelink {

// "<WRPE,%d,%d>": wall counted from 1, 1 on and 0 off.
std::string WallPowerFrame(int wallFromOne, int on);

// "<CTMP>": clears the processor's over-temperature state.
std::string ClearOverTemperatureFrame();

// "<GFNS,0x329>": asks whether the processor has the synchronisation feature.
std::string SyncFeatureProbeFrame();

// "<GDRS,%d>", or "<target,GDRS,%d>" when a target address text is given.
std::string RunStateFrame(const std::string& target, int index);

// "<%dX,SLGT,..." (or "<%d.%dX,..." when any of bits 16-23 of the port is
// set): box width, box height, content width, content height, colour.
std::string LogoBoxFrame(uint32_t port, int boxWidth, int boxHeight, int contentWidth, int contentHeight,
                         uint32_t deviceColor);
// "<%dX,SLGR,%d>" with 0 (background transparent) or -1; the port's low 16
// bits unless it has a sub-port.
std::string LogoBackgroundFrame(uint32_t port, int value);

} // namespace devicelink
