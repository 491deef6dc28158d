// RawFrames.cpp: the ready-text frames (RawFrames.h).
#include "link/RawFrames.h"

#include <cstdio>

namespace devicelink {

namespace {

// An input's address: "%dX" of the port (of its low 16 bits when
// "lowOnly"), or "%d.%dX" of its low and high 16 bits when any of bits
// 16-23 is set.
std::string InputAddress(uint32_t port, bool lowOnly)
{
    char text[32];
    if (port & 0x00FF0000u)
        std::snprintf(text, sizeof(text), "%d.%dX", static_cast<int>(port & 0xFFFFu), static_cast<int>(port >> 16));
    else
        std::snprintf(text, sizeof(text), "%dX", static_cast<int>(lowOnly ? port & 0xFFFFu : port));
    return text;
}

} // namespace

std::string WallPowerFrame(int wallFromOne, int on)
{
    return "<WRPE," + std::to_string(wallFromOne) + "," + std::to_string(on) + ">";
}

std::string ClearOverTemperatureFrame()
{
    return "<CTMP>";
}

std::string SyncFeatureProbeFrame()
{
    return "<GFNS,0x329>";
}

std::string RunStateFrame(const std::string& target, int index)
{
    const std::string word = "GDRS," + std::to_string(index) + ">";
    return target.empty() ? "<" + word : "<" + target + "," + word;
}

std::string LogoBoxFrame(uint32_t port, int boxWidth, int boxHeight, int contentWidth, int contentHeight,
                         uint32_t deviceColor)
{
    char values[96];
    std::snprintf(values, sizeof(values), ",%d,%d,%d,%d,%d>", boxWidth, boxHeight, contentWidth, contentHeight,
                  static_cast<int>(deviceColor));
    return "<" + InputAddress(port, false) + ",SLGT" + values;
}

std::string LogoBackgroundFrame(uint32_t port, int value)
{
    return "<" + InputAddress(port, true) + ",SLGR," + std::to_string(value) + ">";
}

} // namespace devicelink
