// PaintManagerMath.cpp: metric arithmetic of the command-bar paint manager
// (see PaintManagerMath.h).
#include "toolkit/commandbars/themes/PaintManagerMath.h"

#include <algorithm>

namespace paintmath {

int ButtonHeight(int rowHeight)
{
    // The floor also protects the callers: IconSize builds on this result, so even a row height of
    // 0 leaves room for a 16 pixel icon.
    return std::max(rowHeight, 22);
}

Size IconSize(bool automatic, int rowHeight, bool large)
{
    if (!automatic)
        return large ? Size{32, 32} : Size{16, 16};
    const int h = ButtonHeight(rowHeight);
    // Integer division rounds the room down to whole eighths. Height 30 gives 26 / 8 = 3, so a
    // small side of 24, and 52 / 8 = 6, so a large one of 48.
    const int n = (large ? 2 * h - 8 : h - 4) / 8;
    const int side = 8 * std::max(n, 2);
    return {side, side};
}

int LargeSplitArrowHeight(int rowHeight, int editHeight)
{
    // With an edit height the row height counts as it is, otherwise it grows by 3 with a floor of
    // 22. Row 22 gives 27 in the first case and 33 in the second.
    return 2 * (editHeight > 0 ? rowHeight : std::max(rowHeight + 3, 22)) - 17;
}

Size FitImageSize(int imageWidth, int imageHeight, int cx, int cy)
{
    if (imageWidth <= 0 || imageHeight <= 0)
        return {cx, cy};
    const int h = cx * imageHeight / imageWidth;
    // Width is fitted first, and one pixel of excess height is accepted before the height takes
    // over. 32 x 32 in 20 x 16 gives h = 20, above 17, so the result is 16 x 16.
    if (h > cy + 1)
        return {cy * imageWidth / imageHeight, cy};
    return {cx, h};
}

namespace {
// a x b / c rounded to the nearest, halves away from zero (the system's
// MulDiv); -1 for c = 0.
int MulDivRounded(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // Widened before multiplying, so that the product of two ints cannot overflow.
    const long long product = static_cast<long long>(a) * b;
    const long long half = (c < 0 ? -c : c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const long long magnitude = ((product < 0 ? -product : product) + half) / (c < 0 ? -c : c);
    return static_cast<int>(negative ? -magnitude : magnitude);
}
} // namespace

int GlyphFontHeight(int dpiX, int dpiY)
{
    // A point font: tenths of a point to pixels at the vertical resolution.
    const int tenths = MulDivRounded(80, 96, dpiX);
    // At 96 dpi, 80 x 96 / 720 rounds to 11 and the result is -11. At 144 dpi the tenths drop to
    // 53 and the result is -11 again.
    const int pixels = MulDivRounded(tenths, dpiY, 720);
    return -(pixels < 0 ? -pixels : pixels);
}

int FontHeightFromSetting(int setting)
{
    // Multiplying before dividing keeps the fraction until the end. Every setting below 13 gives
    // 13, while 13 itself gives 16.
    return (setting < 13 ? 11 : setting) * 120 / 96;
}

int MenuFontHeight(int height)
{
    return height >= -10 && height <= -1 ? -11 : height;
}

Size PopupImageCellSize(int rowHeight, Size imageSize)
{
    return {std::max(rowHeight + 4, imageSize.cx + 4), std::max(rowHeight, imageSize.cy + 6)};
}

Size LargeButtonSize(int buttonHeight, int imageCellHeight, int splitArrowHeight, int editHeight)
{
    // A positive edit height alone decides the height, and the image cell and arrow are then
    // ignored.
    const int height = editHeight <= 0 ? imageCellHeight + splitArrowHeight + 7 : 3 * editHeight;
    return {std::max(2 * buttonHeight - 3, 42), height};
}

void SplitCaption(const std::wstring& caption, std::wstring* first, std::wstring* second)
{
    *first = caption;
    second->clear();
    if (caption.empty() || caption.find(L' ') == std::wstring::npos || caption[0] == L' ')
        return;
    const int length = static_cast<int>(caption.size());
    const int m = length / 2;
    // The search moves outward from the middle, trying the left side first at each step. "Paste
    // Special Now" has m = 8 and meets the blank at 5 before the one at 13. That blank belongs to
    // neither line.
    for (int j = 0; j < m - 1; ++j) {
        for (int p : {m - j, m + j + 1}) {
            if (p >= 0 && p < length && caption[p] == L' ') {
                *first = caption.substr(0, p);
                *second = caption.substr(p + 1);
                return;
            }
        }
    }
}

void BlendPixels(uint8_t* dest, const uint8_t* a, int width, int height, const uint8_t* b, int alpha)
{
    if (width <= 0 || height <= 0)
        return;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count; ++i) {
        for (size_t c = 0; c < 3; ++c) {
            const size_t k = i * 4 + c;
            // The weights add up to 255 but the shift divides by 256, so two equal bytes of 200
            // give 199. Alpha must stay within 0 to 255 to keep both weights from going negative.
            dest[k] = static_cast<uint8_t>((a[k] * (255 - alpha) + b[k] * alpha) >> 8);
        }
    }
}

Arrow ExpandArrow(int halfWidth, int centreY)
{
    const int size = halfWidth < 6 ? 2 : halfWidth - 4;
    return {size, centreY - size / 2};
}

} // namespace paintmath
