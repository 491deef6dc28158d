// ShadowMath.h: the drop-shadow arithmetic with no window calls — where the
// right band, bottom band and corner pixel of a shadowed rectangle lie, how
// a band steps aside for a neighbouring window's band, how bands follow a
// size change of their owner, and the colour and alpha of every pixel of an
// alpha-blended band.
#pragma once

#include <cstdint>
#include <vector>

namespace shadowmath {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

// The kinds of shadow window.
enum Kind { kRightBand = 0, kBottomBand = 1, kCornerPixel = 2 };

// Alpha bands are 4 pixels thick, solid ones 2.
int Thickness(bool alphaShadows);

// The window rectangle of a shadow of the given kind for an owner rectangle.
Rect BandRect(int kind, const Rect& owner, int thickness);

// A band with the rectangle and kind of another shadow it may have to step
// aside for.
struct Neighbour {
    int kind = kRightBand;
    Rect rect;
};
// The band's rectangle after stepping aside for its neighbours: a bottom
// band looks at right bands, a right band at bottom bands and corner pixels,
// a corner pixel at none.
Rect AdjustToNeighbours(int kind, Rect self, const std::vector<Neighbour>& neighbours);

// A shadow window's new (left, top, width, height) when its owner grew by
// (dx, dy); rightToLeft when the owner is laid out from the right.
struct Placement {
    int x = 0, y = 0, cx = 0, cy = 0;
    bool operator==(const Placement&) const = default;
};
Placement Offset(int kind, const Placement& current, int dx, int dy, bool rightToLeft);

// One pixel of an alpha band, (x, y) from the band's top-left: its alpha and
// the share of the shadow colour its colour takes.
struct Pixel {
    int alpha = 0;
    double share = 0;
};
// halfDark: the lighter shadow (the kind bit 0x01 of the themes).
Pixel BandPixel(int kind, int width, int height, int x, int y, bool halfDark);

// Every pixel of a band as 0xAARRGGBB, rows from the top, each channel of
// the shadow colour (0x00BBGGRR) times its share, truncated.
std::vector<uint32_t> BandPixels(int kind, int width, int height, uint32_t shadowColor, bool halfDark);

} // namespace shadowmath
