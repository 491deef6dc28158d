// PortNumbers.h: the arithmetic of port numbers and port kinds — physical
// port and part in one int, the split codes of the card status list, the
// part and sub-part numbers, the 4K interface rule. No Windows header.
#pragma once

#include <cstdint>

namespace ports {

// Kinds of the default lists: the parent of a four-way split and its parts.
inline constexpr int32_t kSplitParent = 0x40000;
inline constexpr int32_t kSplitPart1 = 0x40001;
inline constexpr int32_t kSplitPart4 = 0x40004;
// Kind of a matrix dual input (its two sub-ports follow it).
inline constexpr int32_t kDualInput = 2;

// Card types of the 4K inputs and the interface codes they are shown as.
inline constexpr int32_t kCardType4kHdmi38 = 38;
inline constexpr int32_t kCardType4k254 = 254;
inline constexpr int32_t kPortTypeDp = 9;
inline constexpr int32_t kPortTypeHdmi4k = 22;

inline constexpr int32_t PhysicalPort(int32_t number) { return number & 0xFFFF; }
inline constexpr int32_t PartOf(int32_t number) { return static_cast<int32_t>(static_cast<uint32_t>(number) >> 16); }
// Any of bits 16 to 23 set: the number travels as "n.m".
inline constexpr bool HasSubNumber(int32_t number) { return (number & 0x00FF0000) != 0; }

// Part j (0-based) of physical port p, and its sub-part k (0-based).
inline constexpr int32_t PartNumber(int32_t p, int j) { return p | ((j + 1) << 16); }
inline constexpr int32_t SubPartNumber(int32_t p, int j, int k) { return p | (((j + 1) * 10 + k + 1) << 16); }

// The split code v (bits 16-31 of an input status): up to 10, v parts
// without sub-parts; above, v / 10 parts of v % 10 sub-parts (44: four of four).
// The largest part or sub-part number a code makes is v itself, and a
// number is told from its port by bits 16-23 alone: a code above 255 would
// make parts that address their physical port (or overflow the int, and
// tens of thousands of records per port), so it makes no parts at all.
inline constexpr int32_t kLargestSplitCode = 255;
struct SplitCode {
    int parts;
    int subParts;
};
inline constexpr SplitCode DecodeSplitCode(int32_t v)
{
    if (v < 0 || v > kLargestSplitCode)
        return SplitCode{0, 0};
    return v <= 10 ? SplitCode{v, 0} : SplitCode{v / 10, v % 10};
}

// A card type that the 4K rule applies to.
inline constexpr bool Is4kCardType(int32_t cardType)
{
    return cardType == kCardType4kHdmi38 || cardType == kCardType4k254;
}

// The 4K rule for a port: the "GPM3" answer names the interface (a failed
// query counts as matching nothing). 38: 25 gives DP, 38 or 26 give 4K
// HDMI, anything else keeps 38. 254: 27, 283 or 539 give DP, anything else
// 4K HDMI. Other card types stay.
inline constexpr int32_t Apply4kRule(int32_t cardType, bool answered, int32_t mode)
{
    if (cardType == kCardType4kHdmi38) {
        if (answered && mode == 25)
            return kPortTypeDp;
        if (answered && (mode == 38 || mode == 26))
            return kPortTypeHdmi4k;
        return cardType;
    }
    if (cardType == kCardType4k254)
        return answered && (mode == 27 || mode == 283 || mode == 539) ? kPortTypeDp : kPortTypeHdmi4k;
    return cardType;
}

// The rule for a part of a split wall input: 38 gives DP only for 25 and 4K
// HDMI otherwise; 254 as for the port.
inline constexpr int32_t Apply4kPartRule(int32_t cardType, bool answered, int32_t mode)
{
    if (cardType == kCardType4kHdmi38)
        return answered && mode == 25 ? kPortTypeDp : kPortTypeHdmi4k;
    return Apply4kRule(cardType, answered, mode);
}

} // namespace ports
