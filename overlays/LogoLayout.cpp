// LogoLayout.cpp: sizes and pixel packing of the input logo.
#include "overlays/LogoLayout.h"

namespace logo {

// Works out the sizes and byte layouts of a logo picture. A side measured for text or a bitmap is
// first raised to a box side, and CheckBox then tells whether the box stays within kMaxSide.
// PackPixels turns captured 32-bit pixels into the padded three-byte buffer, while BitmapFile
// writes the same kind of pixels as a complete bitmap file. The functions share no state, so each
// result depends on the arguments alone.
int RoundUp16(int value)
{
    // 17 gives (17 + 15) / 16 * 16 = 32, and 16 stays 16; negative values become 0.
    return value <= 0 ? 0 : (value + 15) / 16 * 16;
}

namespace {

int SteppedSide(int side, bool rounding, int smallest)
{
    if (rounding)
        return RoundUp16(side);
    // Doubling from 16 or 64 lands exactly on kMaxSide. Starting at 64, a side of 65 gives 128,
    // and 0 still gives 64.
    for (int step = smallest; step <= kMaxSide; step *= 2)
        if (side <= step)
            return step;
    return side;
}

} // namespace

int TextBoxSide(int side, bool rounding)
{
    return SteppedSide(side, rounding, 64);
}

int BufferBoxSide(int side, bool rounding)
{
    return SteppedSide(side, rounding, 16);
}

BoxCheck CheckBox(int width, int height)
{
    // Width is tested first, so a box too large both ways reports TooWide.
    if (width > kMaxSide)
        return BoxCheck::TooWide;
    if (height > kMaxSide)
        return BoxCheck::TooHigh;
    return BoxCheck::Fits;
}

std::vector<uint8_t> PackPixels(const uint32_t* pixels, int sourceWidth, int height)
{
    const int width = RoundUp16(sourceWidth);
    // Prefilling with 0xFF supplies the right-hand padding, since the loop writes source pixels
    // only. A source width of 20 gives rows of 32 pixels, 96 bytes, of which the last 36 stay
    // 0xFF.
    std::vector<uint8_t> buffer(BufferSize(sourceWidth, height), 0xFF);
    for (int y = 0; y < height; ++y) {
        uint8_t* out = buffer.data() + static_cast<size_t>(y) * width * 3;
        const uint32_t* row = pixels + static_cast<size_t>(y) * sourceWidth;
        for (int x = 0; x < sourceWidth; ++x) {
            out[x * 3 + 0] = static_cast<uint8_t>(row[x] >> 16);  // red
            out[x * 3 + 1] = static_cast<uint8_t>(row[x] >> 8);   // green
            out[x * 3 + 2] = static_cast<uint8_t>(row[x]);        // blue
        }
    }
    return buffer;
}

uint32_t ToDeviceColor(uint32_t colorref)
{
    return ((colorref & 0xFF) << 16) | (colorref & 0xFF00) | ((colorref >> 16) & 0xFF);
}

std::vector<std::wstring> SplitLines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        // Skips the whole run of breaks. When nothing follows, start becomes the text's size, so
        // the next pass adds one empty line and returns.
        start = text.find_first_not_of(L'\n', end);
        if (start == std::wstring::npos)
            start = text.size();
    }
}

int LineWidth(int extent, double trailing, bool empty)
{
    if (empty || trailing >= 0)
        return extent;
    // An extent of 50 with trailing -2.5 gives 52.5, cut to 52.
    return static_cast<int>(extent - trailing);
}

} // namespace logo

namespace logo {

std::vector<uint8_t> BitmapFile(const uint32_t* pixels, int width, int height)
{
    // Bitmap rows fill whole 4-byte units: a width of 5 needs 15 bytes and gets 16.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
    const size_t imageSize = stride * static_cast<size_t>(height);
    std::vector<uint8_t> file(54 + imageSize, 0);
    auto put32 = [&file](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    file[26] = 1;
    file[28] = 24;
    put32(34, static_cast<uint32_t>(imageSize));
    for (int y = 0; y < height; ++y) {
        // The file stores the bottom row first, so source row 0 goes to the last stride.
        uint8_t* row = file.data() + 54 + stride * static_cast<size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            uint32_t rgb = pixels[static_cast<size_t>(y) * width + x];
            row[x * 3 + 0] = static_cast<uint8_t>(rgb);
            row[x * 3 + 1] = static_cast<uint8_t>(rgb >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(rgb >> 16);
        }
    }
    return file;
}

} // namespace logo
