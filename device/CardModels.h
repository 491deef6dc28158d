// CardModels.h: the card inventory's record and card type codes, and the
// fixed map of 4K input-interface codes to the port menus' command ids and
// names. No Windows header.
#pragma once

#include <cstdint>
#include <map>

// One card: type code, the card's number (the address of per-card
// commands), its 1-based slot.
struct _BSAECARDINFO {
    int32_t type;
    int32_t number;
    int32_t slot;
};
static_assert(sizeof(_BSAECARDINFO) == 12, "_BSAECARDINFO is three ints");

// Card type codes; per-card commands reach them with the letters P, Q, R,
// T and G (system and error cards have none).
enum CardTypeCode : int32_t {
    kCardTypeInput = 1,
    kCardTypeOutput = 2,
    kCardTypeSystem = 3,
    kCardTypeAudio = 4,
    kCardTypePreview = 5,
    kCardType3dSync = 6,
    kCardTypeError = 255,
};

// The number of slots of a chassis "GBMG" describes (columns x rows), or 0
// when the grid is none: a side of 0 or less, or more slots than any chassis
// holds (kMaxChassisSlots, far above the 26 rack units of the largest). Each
// slot is one "RSMG" exchange, so a damaged count must not be taken as it
// is; the product is worked out where it cannot overflow.
inline constexpr int kMaxChassisSlots = 256;
inline int ChassisSlotCount(int columns, int rows)
{
    if (columns <= 0 || rows <= 0 || columns > kMaxChassisSlots || rows > kMaxChassisSlots / columns)
        return 0;
    return columns * rows;
}

// A port menu item: command id and display name.
struct CardModelName {
    int commandId;
    const wchar_t* name;
};

// 4K interface code -> menu item; the low byte names the interface (0x1B
// DisplayPort 4K60, 0x26 HDMI 4K60), the byte above it the "-1"/"-2" variant.
// Six entries, fixed for the life of the process.
const std::map<int, CardModelName>& CardModelNames();
