// IconData.cpp: checked reading of icon directories and image headers (see
// IconData.h).
#include "toolkit/drawing/IconData.h"

#include <cstring>

namespace kiticon {

namespace {

// Turns raw icon bytes into entries and verdicts, testing lengths before fields are read.
// Little-endian readers assemble each field from single bytes, so the data needs no alignment. The
// directory parsers fill a list; EntryInFile can then test an .ico entry against the file size,
// and CheckImage judges the image bytes themselves. CheckStoredHeader and StoredPixelLimit deal
// with a bitmap header held apart from its pixels. No state is kept between calls.
uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The top byte is widened to unsigned first: as a promoted int, a value of 128 or more shifted by
// 24 would not fit.
uint32_t Dword(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
int32_t Long(const uint8_t* p) { return static_cast<int32_t>(Dword(p)); }

constexpr int32_t kMaxSide = 4096;

bool KnownBitCount(uint16_t bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

} // namespace

bool ParseGroup(const uint8_t* data, size_t size, std::vector<GroupEntry>& entries)
{
    entries.clear();
    if (data == nullptr || size < 6)
        return false;
    size_t count = Word(data + 4);
    // Two entries need 6 + 28 = 34 bytes; trailing bytes are accepted. A zero count passes with an
    // empty list, unlike in ParseIcoHeader.
    if (6 + count * 14 > size)
        return false;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = data + 6 + i * 14;
        entries.push_back({e[0], e[1], Word(e + 12)});
    }
    return true;
}

bool ParseIcoHeader(const uint8_t* data, size_t size, int& count)
{
    // Six bytes are enough here, and count is left untouched on failure.
    if (data == nullptr || size < 6 || Word(data + 2) != 1 || Word(data + 4) == 0)
        return false;
    count = Word(data + 4);
    return true;
}

bool ParseIcoDirectory(const uint8_t* data, size_t size, std::vector<IcoEntry>& entries)
{
    entries.clear();
    int count = 0;
    if (!ParseIcoHeader(data, size, count) || 6 + static_cast<size_t>(count) * 16 > size)
        return false;
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = data + 6 + i * 16;
        entries.push_back({e[0], e[1], Dword(e + 8), Dword(e + 12)});
    }
    return true;
}

bool EntryInFile(const IcoEntry& entry, uint64_t fileSize)
{
    // The sum is taken in 64 bits: offset 0xFFFFFFF0 plus 0x20 bytes would wrap to 0x10 in 32 bits
    // and pass.
    return entry.offset != 0 && entry.bytes != 0 && static_cast<uint64_t>(entry.offset) + entry.bytes <= fileSize;
}

Verdict CheckImage(const uint8_t* data, size_t size, ImageHeader& header)
{
    header = {};
    if (data == nullptr || size < 40)
        return Verdict::Bad;
    // Tested before the fields below, since PNG data does not start with a bitmap header.
    if (memcmp(data, "\x89PNG", 4) == 0)
        return Verdict::Other;
    header.headerSize = Dword(data);
    header.width = Long(data + 4);
    header.height = Long(data + 8);
    header.bitCount = Word(data + 14);
    if (header.headerSize < 40 || header.headerSize > 40 + 1024 || header.headerSize > size)
        return Verdict::Bad;
    // Height covers colour and mask, hence the doubled limit. These bounds also keep pixelBytes at
    // or below 4096 x 4096 x 4.
    if (!KnownBitCount(header.bitCount) || header.width <= 0 || header.width > kMaxSide || header.height <= 0
        || header.height > 2 * kMaxSide)
        return Verdict::Bad;
    if (header.bitCount != 32)
        return Verdict::Other;
    header.pixelBytes = static_cast<size_t>(header.width) * (header.height / 2) * 4;
    // A height of 1 halves to 0 and is refused.
    if (header.height / 2 == 0 || 40 + header.pixelBytes > size)
        return Verdict::Bad;
    return Verdict::Alpha32;
}

bool CheckStoredHeader(const uint8_t* header, size_t headerSize)
{
    if (header == nullptr || headerSize < 40 || headerSize > 40 + 1024)
        return false;
    uint32_t declared = Dword(header);
    int32_t width = Long(header + 4), height = Long(header + 8);
    uint16_t planes = Word(header + 12), bits = Word(header + 14);
    if (declared < 40 || declared > headerSize || planes != 1 || !KnownBitCount(bits))
        return false;
    if (height < 0)
        height = -height;
    if (width <= 0 || width > kMaxSide || height <= 0 || height > kMaxSide)
        return false;
    // The platform reads past the declared header: the three colour masks
    // of a 40-byte bit-fields header, then the colour table (the used
    // colours when given, up to 256, else every colour of 8 bits or fewer).
    // All of it must lie in what was read.
    constexpr uint32_t kBitFields = 3, kAlphaBitFields = 6;
    const uint32_t compression = Dword(header + 16), used = Dword(header + 32);
    const uint64_t masks = compression == kBitFields ? 12 : compression == kAlphaBitFields ? 16 : 0;
    const uint64_t colours = used != 0 ? (used < 256 ? used : 256) : bits <= 8 ? (uint64_t{1} << bits) : 0;
    // Masks count only where they reach past the declared header. A 40-byte header at 8 bits with
    // no used count needs 40 + 4 x 256 = 1064 bytes, the largest size accepted.
    const uint64_t needed = (declared > 40 + masks ? declared : 40 + masks) + 4 * colours;
    return needed <= headerSize;
}

size_t StoredPixelLimit(const uint8_t* header, size_t headerSize)
{
    if (!CheckStoredHeader(header, headerSize))
        return 0;
    int64_t width = Long(header + 4), height = Long(header + 8);
    if (height < 0)
        height = -height;
    const uint16_t bits = Word(header + 14);
    const uint32_t compression = Dword(header + 16);
    // Width 5 at 24 bits gives (120 + 31) / 32 * 4 = 16 bytes a row.
    const int64_t stride = (width * bits + 31) / 32 * 4;
    const int64_t raw = stride * height;
    constexpr uint32_t kRgb = 0, kBitFields = 3;
    return static_cast<size_t>(compression == kRgb || compression == kBitFields ? raw : 2 * raw + 4 * height + 2);
}

} // namespace kiticon
