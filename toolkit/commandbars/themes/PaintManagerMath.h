// PaintManagerMath.h: the command-bar paint manager's metric arithmetic with
// no window calls — button height, automatic image sizes, the large split
// arrow, fitting an image into a cell, the font height setting, the popup
// image cell, the glyph font's height, the split of a caption into two
// lines, the cross-fade of two images and the expand arrow's size.
#pragma once

#include <cstdint>
#include <string>

namespace paintmath {

struct Size {
    int cx = 0, cy = 0;
    bool operator==(const Size&) const = default;
};

// The row height, but at least 22.
int ButtonHeight(int rowHeight);
// With automatic image size the side follows the button height (8 x the
// eighths of the room, at least 16); without it 16 or 32.
Size IconSize(bool automatic, int rowHeight, bool large);
// The arrow part of a split button whose caption stands below its image.
int LargeSplitArrowHeight(int rowHeight, int editHeight);
// An image of imageWidth x imageHeight fitted into cx x cy, aspect kept;
// (cx, cy) without an image (width 0).
Size FitImageSize(int imageWidth, int imageHeight, int cx, int cy);
// The cell height of the regular fonts for a height setting above 0.
int FontHeightFromSetting(int setting);
// A menu font height from -10 to -1 becomes -11.
int MenuFontHeight(int height);
// The cell of one image in a popup bar.
Size PopupImageCellSize(int rowHeight, Size imageSize);
// The large button (caption below its image) before its caption counts.
Size LargeButtonSize(int buttonHeight, int imageCellHeight, int splitArrowHeight, int editHeight);

// The height (negative: a character height) of the glyph font of glyph
// controls: a point size of 80 tenths scaled by 96 / dpiX, so that the glyph
// keeps the pixel size it has at 96 dots per inch at any resolution.
int GlyphFontHeight(int dpiX, int dpiY);

// The two lines of a caption: split at the blank nearest its middle.
void SplitCaption(const std::wstring& caption, std::wstring* first, std::wstring* second);

// Cross-fade of two 32-bit images of w x h pixels: each colour byte of dest
// becomes (a x (255 - alpha) + b x alpha) >> 8; the fourth byte is left.
void BlendPixels(uint8_t* dest, const uint8_t* a, int width, int height, const uint8_t* b, int alpha);

// The expand arrow's half width s and top t for a rectangle's half width
// and vertical centre.
struct Arrow {
    int size = 0, top = 0;
};
Arrow ExpandArrow(int halfWidth, int centreY);

} // namespace paintmath
