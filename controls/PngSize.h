// PngSize.h: ReadPngSize, a picture's width and height from the header of
// a PNG file, without decoding it. Header only, no Windows header.
#pragma once

#include <cstddef>
#include <cstdint>

// A PNG file opens with its 8-byte signature and then the IHDR chunk: a
// length of 13, the type "IHDR", the width and the height (big-endian,
// 1 to 2^31 - 1 each). True with both when "bytes" opens that way.
inline bool ReadPngSize(const void* bytes, size_t length, uint32_t& width, uint32_t& height)
{
    static const unsigned char kOpening[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                               0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    const auto* b = static_cast<const unsigned char*>(bytes);
    if (b == nullptr || length < 24)
        return false;
    for (size_t i = 0; i < sizeof kOpening; ++i)
        if (b[i] != kOpening[i])
            return false;
    auto bigEndian = [b](size_t at) {
        return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
    };
    const uint32_t w = bigEndian(16), h = bigEndian(20);
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu)
        return false;
    width = w;
    height = h;
    return true;
}
