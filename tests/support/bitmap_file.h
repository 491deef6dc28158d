// bitmap_file.h: a 24-bit Windows bitmap file written from a colour
// function, for tests that hand the program a picture.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace testsupport {

// A 24-bit BMP whose pixel (x, y) has the colour colour(x, y) = 0xRRGGBB.
void WriteBitmap(const std::wstring& path, int width, int height, const std::function<uint32_t(int, int)>& colour);

} // namespace testsupport
