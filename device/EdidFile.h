// EdidFile.h: the EDID file rules — which file lengths are accepted, how
// many values are sent, and the bytes as the signed values "WEDI" carries.
// No Windows header.
#pragma once

#include <cstdint>
#include <vector>

namespace edid {

// 128 to 256 bytes; a file of 129 to 255 bytes is padded to 256 with zeros.
inline constexpr bool IsAcceptedLength(long long length) { return length >= 128 && length <= 256; }
inline constexpr int SentLength(long long length) { return length == 128 ? 128 : 256; }

// One value per byte, the byte read as a signed 8-bit number (0xFF is -1).
inline std::vector<int> ToValues(const std::vector<uint8_t>& bytes)
{
    std::vector<int> values;
    values.reserve(bytes.size());
    for (uint8_t byte : bytes)
        values.push_back(static_cast<int8_t>(byte));
    return values;
}

} // namespace edid
