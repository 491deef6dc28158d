// bitmap_file.cpp: WriteBitmap (see bitmap_file.h).
#include "tests/support/bitmap_file.h"

#include <fstream>
#include <vector>

namespace testsupport {

void WriteBitmap(const std::wstring& path, int width, int height, const std::function<uint32_t(int, int)>& colour)
{
    // Bitmap rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
    const int stride = (width * 3 + 3) & ~3;
    // 54 is the 14-byte file header plus the 40-byte info header. Fields not written below stay
    // zero, which for the compression field means uncompressed.
    std::vector<uint8_t> bytes(54 + static_cast<size_t>(stride) * height);
    auto put32 = [&bytes](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    bytes[0] = 'B', bytes[1] = 'M';
    put32(2, static_cast<uint32_t>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    bytes[26] = 1, bytes[28] = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t c = colour(x, y);
            // A positive height means the rows are stored bottom up, so y = 0 goes last. The bytes
            // run blue, green, red.
            uint8_t* p = &bytes[54 + static_cast<size_t>(height - 1 - y) * stride + x * 3];
            p[0] = static_cast<uint8_t>(c), p[1] = static_cast<uint8_t>(c >> 8), p[2] = static_cast<uint8_t>(c >> 16);
        }
    std::ofstream(path.c_str(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

} // namespace testsupport
