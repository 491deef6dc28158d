// WindowFace.h: what the faces on the wall view are made of — a window's
// colours (fill, title gradient, frame, name and info texts, the lock shade),
// the boxes of its six text lines cut at its bottom edge, and a screen's fill
// with its no-output shade. No Windows header: the painter (WallDrawing.cpp)
// turns these into GDI or GDI+ calls, and the rules build natively too.
#pragma once

#include <cstdint>

struct FaceColour {
    uint8_t a = 255, r = 0, g = 0, b = 0;
    bool operator==(const FaceColour& other) const
    {
        return a == other.a && r == other.r && g == other.g && b == other.b;
    }
};

struct WindowFaceColours {
    FaceColour fill;
    FaceColour titleTop;     // the title gradient at the window's top edge
    FaceColour titleBottom;  // and at its bottom edge (the title bar shows its top part)
    FaceColour frame;
    FaceColour name;
    FaceColour info;
};

// A window's colours from its source colour: alpha 100 when locked, else
// 255; light info text on dark (red + green < 128) or locked windows, dark
// olive on blue ones (blue > 192), else black. The name is cream, selected
// or not.
WindowFaceColours WindowFaceColoursFor(uint8_t red, uint8_t green, uint8_t blue, bool locked, bool selected);

// Laid over a locked window.
inline constexpr FaceColour kLockShade{100, 110, 135, 90};

// The gradient's colour at height y, for a gradient that runs from
// windowTop - 1 (colour top) to windowBottom + 1 (colour bottom).
FaceColour TitleGradientAt(const FaceColour& top, const FaceColour& bottom, int windowTop, int windowBottom, double y);

struct FaceBox {
    float x = 0, y = 0, width = 0, height = 0;
};

// Text line k of a window (0 its name, 1 to 5 the info lines, 16 px apart)
// in its title bar's box, cut to end at the window's bottom edge; false
// when nothing of the box is left to draw.
bool WindowTextBox(int line, int titleLeft, int titleTop, int titleWidth, int titleHeight, int windowBottom,
                   FaceBox* box);

// A text box cut to end at bottom; false when nothing of it is left.
bool CutTextBox(FaceBox* box, float bottom);

// The opaque colour of a source-over fill of "over" on the opaque "under".
FaceColour BlendOver(const FaceColour& under, const FaceColour& over);

// The view around and under the wall.
inline constexpr FaceColour kViewFill{255, 235, 240, 235};

// A screen's face: grey, under a dark shade when no output drives it.
inline constexpr FaceColour kScreenFill{255, 128, 128, 128};
inline constexpr FaceColour kNoOutputShade{200, 35, 35, 35};
inline constexpr FaceColour kScreenOutline{255, 10, 28, 155};
