// LogoLayout.h: the arithmetic of an input logo — the box sizes the
// processor takes, the three-bytes-a-pixel buffer built from a captured
// bitmap, and its lines of text. No Windows header. (Its "SLGT" and "SLGR"
// frames are built in the link.)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace logo {

constexpr int kMaxSide = 512;

// Up to the next multiple of 16 (0 stays 0).
int RoundUp16(int value);

// A side of the box of a rendered text: with the rounding flag a multiple of
// 16, else the smallest of 64, 128, 256 and 512 not below it. A side above
// 512 is returned unchanged (the caller refuses it).
int TextBoxSide(int side, bool rounding);
// A side of the box of a pixel buffer: as TextBoxSide, from 16 up.
int BufferBoxSide(int side, bool rounding);

// What a box check found.
enum class BoxCheck { Fits, TooWide, TooHigh };
BoxCheck CheckBox(int width, int height);

// The logo buffer of a captured picture: "pixels" holds "sourceWidth" x
// "height" values 0x00RRGGBB, rows from the top (as a 32-bit top-down DIB
// reads on a little-endian machine: B, G, R, 0). The buffer is
// RoundUp16(sourceWidth) pixels wide, three bytes each (red, green, blue);
// pixels beyond the source's right edge are 0xFF bytes.
std::vector<uint8_t> PackPixels(const uint32_t* pixels, int sourceWidth, int height);
inline size_t BufferSize(int sourceWidth, int height)
{
    return static_cast<size_t>(RoundUp16(sourceWidth)) * static_cast<size_t>(height) * 3;
}

// The platform colour 0x00BBGGRR as the device's 0xRRGGBB.
uint32_t ToDeviceColor(uint32_t colorref);


// Splits a logo text into lines at every "\n"; a run of "\n" is one break
// (a "\r" before a "\n" stays in its line). A break at the start or the
// end has an empty line before or after it: "\nx" is "", "x" and "AB\r\n"
// is "AB\r", "".
std::vector<std::wstring> SplitLines(const std::wstring& text);

// The width of a measured line: the extent, grown by the magnitude of a
// negative trailing space of the last character (truncated towards zero).
int LineWidth(int extent, double trailingSpaceOfLastCharacter, bool empty);

} // namespace logo

namespace logo {

// A 24-bit Windows bitmap file (rows bottom-up, padded to 4 bytes) of
// "width" x "height" values 0x00RRGGBB given top row first.
std::vector<uint8_t> BitmapFile(const uint32_t* pixels, int width, int height);

} // namespace logo
