// PortDialogRules.h: the arithmetic and decision rules of the picture and
// signal dialogs — the crop editor's 1:6 schematic (list clamps, centred
// picture, a drag turned into crop values), the fold-out button's label,
// the colour lists' keys, the colour-space codes, the value clamps, the
// sampling sliders' moving range and the test-pattern grid. No Windows
// header, so the rules are table-tested natively too.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace portdialogs {

// ---- Fold-out panels (crop editor, test pattern dialog)
// The toggle button's text with every leading and trailing '>', '<' and
// blank removed, then "<<" when the panel is now open, ">>" when closed.
std::wstring FoldButtonText(const std::wstring& text, bool open);

// ---- Crop editor
// Input pixels per schematic pixel.
inline constexpr int kCropScale = 6;

// A crop in input pixels.
struct CropValues {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const CropValues&) const = default;
};

// What the list shows of a stored crop: X and Y at most the active size,
// width and height at most the active size less the stored (not the
// clamped) X and Y, and never below 0.
CropValues CropShownInList(int hActive, int vActive, const CropValues& stored);

// The picture's top-left corner centred in a frame (integer halves).
struct PictureOrigin {
    int left = 0, top = 0;
};
PictureOrigin CentreInFrame(int frameWidth, int frameHeight, int pictureWidth, int pictureHeight);

// A finished drag from (x1, y1) to (x2, y2), both in the same coordinates
// as the picture's top-left corner: the rectangle normalised and scaled to
// input pixels; none when the two points are the same.
std::optional<CropValues> CropFromDrag(int x1, int y1, int x2, int y2, int pictureLeft, int pictureTop);

// The crop's outline on the schematic: left, top, right, bottom.
struct OutlineRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const OutlineRect&) const = default;
};
OutlineRect CropOutline(int pictureLeft, int pictureTop, const CropValues& crop);

// A cell's text as a number: decimal, anything else 0.
int CellNumber(const std::wstring& text);

// ---- Colour parameters
// The colour lists hold red, green, blue, white; the device names white 6.
int ColourKeyOfListIndex(int index);

// ---- Signal properties
// Colour-space list index to the device's code and back; a code the table
// lacks is taken as the index itself (-1 beyond the list: no selection).
int ColourSpaceCodeOfIndex(int index);
int ColourSpaceIndexOfCode(int code);
int ClampInt(int value, int low, int high);

// A sampling slider moves within its centre ± 50. A position scrolled to
// is stored (negative positions as 0); when the stored value reaches an end
// of the range, it becomes the new centre.
inline constexpr int kSamplingHalfRange = 50;
struct SamplingScroll {
    int value = 0;       // what the member stores
    int centre = 0;      // the slider's centre afterwards
    bool recentred = false;
    bool operator==(const SamplingScroll&) const = default;
};
SamplingScroll ScrollSampling(int centre, int position);
// The range of a sampling slider centred on "centre": centre ± 50, cut at
// the ends of int (a processor's value near them must not wrap the range).
struct SamplingRange {
    int low = 0, high = 0;
    bool operator==(const SamplingRange&) const = default;
};
SamplingRange SamplingRangeAround(int centre);

// ---- Test pattern
int ClampLineWidth(int value);           // 1..64, 0 or less gives 1
int ClampHorizontalInterval(int value);  // 2..256
int ClampVerticalInterval(int value);    // 2..128
// Where the preview draws grid lines along one axis of a frame starting at
// "origin" and "extent" pixels long: origin + lw/2 + (lw + interval) * i for
// i = 0 .. extent / (lw + interval).
std::vector<int> GridLinePositions(int origin, int extent, int lineWidth, int interval);

} // namespace portdialogs
