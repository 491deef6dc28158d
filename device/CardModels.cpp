// CardModels.cpp: the 4K interface code map.
#include "device/CardModels.h"

// Hands out one fixed table, built on the first call; the returned reference stays valid between
// calls.
const std::map<int, CardModelName>& CardModelNames()
{
    static const std::map<int, CardModelName> names = {
        {0x1B, {35199, L"DP-4K60"}},   {0x26, {35200, L"HDMI-4K60"}},    {0x11B, {35201, L"DP-4K60-1"}},
        {0x21B, {35202, L"DP-4K60-2"}}, {0x126, {35203, L"HDMI-4K60-1"}}, {0x226, {35204, L"HDMI-4K60-2"}},
    };
    return names;
}
