// IconData.h: reading icon containers — .ico file directories, icon-group
// resources and the image data of one icon — with every size, offset, header
// length and bit count checked before anything is copied. No Windows header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kiticon {

// One entry of an icon-group resource (14 bytes each after a 6-byte header).
struct GroupEntry {
    int width;
    int height;
    uint16_t id;
};
// False when the header or any entry lies beyond the data.
bool ParseGroup(const uint8_t* data, size_t size, std::vector<GroupEntry>& entries);

// One entry of an .ico file directory (16 bytes each after a 6-byte header).
struct IcoEntry {
    int width;
    int height;
    uint32_t bytes;
    uint32_t offset;
};
// The header must have type 1 and a non-zero count, and the whole directory
// must be present; false otherwise.
bool ParseIcoHeader(const uint8_t* data, size_t size, int& count);
bool ParseIcoDirectory(const uint8_t* data, size_t size, std::vector<IcoEntry>& entries);
// An entry's data lies inside a file of fileSize bytes (offset 0 counts as
// a failed seek).
bool EntryInFile(const IcoEntry& entry, uint64_t fileSize);

// The bitmap header that opens the data of one icon image.
struct ImageHeader {
    uint32_t headerSize;
    int32_t width;
    int32_t height;  // both halves: colour and mask
    uint16_t bitCount;
    size_t pixelBytes;  // width x half-height x 4 for 32-bit images
};
enum class Verdict {
    Bad,      // damaged: a header length outside 40..1064, sizes that do not fit, an unknown bit count
    Alpha32,  // 32 bits per pixel: becomes an alpha bitmap
    Other     // handed to the platform's icon maker (also PNG-compressed images)
};
Verdict CheckImage(const uint8_t* data, size_t size, ImageHeader& header);

// A stored bitmap header of headerSize bytes with bitsSize bytes of pixels:
// a header length of 40 to 40 + 1024, a known bit count, a sane width and
// height, and the colour masks and colour table the header calls for
// inside the headerSize bytes.
bool CheckStoredHeader(const uint8_t* header, size_t headerSize);

// The most pixel bytes a stored bitmap with this (checked) header can hold:
// rows padded to four bytes times the height, uncompressed; run-length
// compressed data may take up to twice that plus its row ends. A stored
// pixel size above it is damaged data, refused before any allocation.
size_t StoredPixelLimit(const uint8_t* header, size_t headerSize);

} // namespace kiticon
