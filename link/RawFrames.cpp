// RawFrames.cpp: the ready-text frames (RawFrames.h).
#include "link/RawFrames.h"

#include "link/DeviceFrames.h"
#include "link/TextCommandFrames.h"

namespace devicelink {

namespace {

// An input's address; "lowOnly" keeps only the port's low 16 bits when it has
// no sub-number.
std::string InputAddress(uint32_t port, bool lowOnly)
{
    // The mask matters when bits 24 to 31 are set but 16 to 23 are clear: 0x01000005 gives "5X"
    // masked and "16777221X" unmasked. A port with a sub-number is left whole, since masking would
    // lose it.
    return AddressText(lowOnly && !HasSubNumber(port) ? port & 0xFFFFu : port, "X");
}

} // namespace

std::string WallPowerFrame(int wallFromOne, int on)
{
    return BuildTextFrame({std::to_string(wallFromOne), std::to_string(on)}, "WRPE", "");
}

std::string ClearOverTemperatureFrame()
{
    return BuildTextFrame({}, "CTMP", "");
}

std::string SyncFeatureProbeFrame()
{
    // The reply repeats this code first, and FrameAnswers compares it by value, so a reply with
    // 809 also matches.
    return BuildTextFrame({"0x329"}, "GFNS", "");
}

std::string RunStateFrame(const std::string& target, int index)
{
    return BuildTextFrame({std::to_string(index)}, "GDRS", target);
}

std::string LogoBoxFrame(uint32_t port, int boxWidth, int boxHeight, int contentWidth, int contentHeight,
                         uint32_t deviceColor)
{
    // The signed cast sends a colour whose top bit is set as a negative number: 0xFFFFFFFF goes
    // out as -1.
    return BuildTextFrame({std::to_string(boxWidth), std::to_string(boxHeight), std::to_string(contentWidth),
                           std::to_string(contentHeight), std::to_string(static_cast<int32_t>(deviceColor))},
                          "SLGT", InputAddress(port, false));
}

std::string LogoBackgroundFrame(uint32_t port, int value)
{
    return BuildTextFrame({std::to_string(value)}, "SLGR", InputAddress(port, true));
}

} // namespace devicelink
