// PortCommandHelpers.h: the stateless command objects that the port trees,
// the port dialogs and the switch page share for one-line questions to the
// processor — CPortCommandHelper (feature 848, the double-input state),
// CAudioCommandHelper (feature 832/833, the volume) and
// CTimingLimitCommandHelper (the input timing limits) — and ReadInputValue,
// one value of an input port through a command set's method. None shows a
// message or changes a model; each call is one blocking exchange.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CPortCommandHelper {
public:
    // "GFNS" 848 at the address text: true when the processor answers 1 or 2.
    bool SupportsFeature848(const std::string& address);
    // "GPTX" of input port n: its values when there are exactly two, else empty.
    std::vector<uint32_t> QuerySubPortState(int port);
    // "SPTX" with the two values; true only for "RTOK".
    bool SetSubPortState(int port, int value1, int value2);
    // Feature 848 at "%dX" of the port's low 16 bits, then "GPTX" there:
    // true when both hold and the first value is 1.
    bool IsDoubleInputOpen(int port);
};

class CAudioCommandHelper {
public:
    bool SupportsFeature832(const std::string& address);
    bool SupportsFeature833(const std::string& address);
    // "RADV": the first reply value; nothing when the read fails.
    std::optional<int> ReadVolume(const std::string& address);
    // "WADV" with the volume; true only for "RTOK".
    bool WriteVolume(const std::string& address, int volume);
};

class CTimingLimitCommandHelper {
public:
    // "<GFNS,545>": values 3 to 6 of a six-value reply, else the defaults
    // 300, 4096, 4096, 60000.
    std::array<uint32_t, 4> QueryTimingLimits();
};

class C3DModeCommandHelper;

// The value that `read` of the command set gives for input port `port`
// (frame type 2, "<%dX," / "<%d.%dX,"); nothing when the read fails.
// For example ReadInputValue(GetPortCommandSet(), &CPortCommandSet::GetPortMode3, n).
template <class CommandSet>
std::optional<int> ReadInputValue(CommandSet* commands, int (CommandSet::*read)(UINT, int, int&), int port)
{
    constexpr int kInputFrame = 2;
    int value = 0;
    if ((commands->*read)(static_cast<UINT>(port), kInputFrame, value) != 0)
        return std::nullopt;
    return value;
}

// The one instance of each, built on first use and kept until exit.
CPortCommandHelper& GetPortCommandHelper();
CAudioCommandHelper& GetAudioCommandHelper();
CTimingLimitCommandHelper& GetTimingLimitCommandHelper();
C3DModeCommandHelper& Get3DModeCommandHelper();
