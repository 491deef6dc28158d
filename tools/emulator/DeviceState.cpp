// DeviceState.cpp: standard timings and the look-ups of the device state.
#include "tools/emulator/DeviceState.h"

namespace emulator {

// Builds video timings and answers look-ups in the device state. The port and card look-ups scan
// their lists and return the first match as a pointer into the state, which stops being valid once
// that list grows or is rebuilt.
Timing Timing::Standard(int width, int height, int refresh)
{
    Timing t;
    t.refresh = refresh;
    t.hActive = width;
    t.vActive = height;
    t.hPolarity = 1;
    t.vPolarity = 1;
    struct Known {
        int width, height, refresh, hTotal, hFront, hSync, vTotal, vFront, vSync;
    };
    static const Known known[] = {
        {1920, 1080, 60, 2200, 88, 44, 1125, 4, 5},
        {1920, 1080, 50, 2640, 528, 44, 1125, 4, 5},
        {1280, 720, 60, 1650, 110, 40, 750, 5, 5},
        {1280, 720, 50, 1980, 440, 40, 750, 5, 5},
        {3840, 2160, 30, 4400, 176, 88, 2250, 8, 10},
        {3840, 2160, 60, 4400, 176, 88, 2250, 8, 10},
        {1024, 768, 60, 1344, 24, 136, 806, 3, 6},
    };
    for (const Known& k : known) {
        if (k.width == width && k.height == height && k.refresh == refresh) {
            t.hTotal = k.hTotal;
            t.hFrontPorch = k.hFront;
            t.hSync = k.hSync;
            t.vTotal = k.vTotal;
            t.vFrontPorch = k.vFront;
            t.vSync = k.vSync;
            break;
        }
    }
    // A total still at 0 means no table row matched all three values. 1600x1200 at 60 gets
    // blanking 192 and 48, so totals 1792 x 1248.
    if (t.hTotal == 0) {
        int hBlank = width * 12 / 100 < 160 ? 160 : width * 12 / 100;
        int vBlank = height * 4 / 100 < 25 ? 25 : height * 4 / 100;
        t.hTotal = width + hBlank;
        t.vTotal = height + vBlank;
        t.hFrontPorch = hBlank / 4;
        t.hSync = hBlank / 4;
        t.vFrontPorch = 3;
        t.vSync = 5;
    }
    // 64 bits are needed: 7680x4320 at 60 gives 2318141520, more than an int holds. Adding 5000
    // rounds to the nearest 10 kHz.
    long long clock = static_cast<long long>(t.hTotal) * t.vTotal * refresh;
    t.pixelClock = static_cast<int>((clock + 5000) / 10000);
    return t;
}

InputPort* DeviceState::FindInput(uint32_t portValue)
{
    for (InputPort& input : inputs)
        if (input.port == portValue)
            return &input;
    return nullptr;
}

OutputPort* DeviceState::FindOutput(uint32_t port)
{
    for (OutputPort& output : outputs)
        if (output.port == port)
            return &output;
    return nullptr;
}

Card* DeviceState::FindCard(int type, int number)
{
    for (Card& card : chassis.cards)
        if (card.type == type && card.number == number)
            return &card;
    return nullptr;
}

Wall* DeviceState::FindWall(int index)
{
    // Tested before the cast, which would turn a negative index into a huge one. A wall not set up
    // is still returned.
    if (index < 0 || index >= kWallCount)
        return nullptr;
    return &walls[static_cast<size_t>(index)];
}

int DeviceState::Feature(const std::string& address, int code) const
{
    // An entry for the address wins even when it is 0; a code missing there falls back to the
    // processor-wide value, then to 0.
    auto port = portFeatures.find(address);
    if (port != portFeatures.end()) {
        auto value = port->second.find(code);
        if (value != port->second.end())
            return value->second;
    }
    auto value = features.find(code);
    return value == features.end() ? 0 : value->second;
}

std::string DeviceState::GreetingText() const
{
    std::string text = greeting;
    // Searching again from the start ends because the digits put in contain no brace; 7 is the
    // length of "{model}".
    for (size_t at = text.find("{model}"); at != std::string::npos; at = text.find("{model}"))
        text.replace(at, 7, std::to_string(modelCode));
    return text;
}

} // namespace emulator
