// WindowFace.cpp: the colour rules and text boxes of the faces on the wall view.
#include "wall/WindowFace.h"

#include <cmath>

WindowFaceColours WindowFaceColoursFor(uint8_t red, uint8_t green, uint8_t blue, bool locked, bool selected)
{
    const uint8_t a = locked ? 100 : 255;
    WindowFaceColours c;
    c.fill = {a, red, green, blue};
    c.titleTop = selected ? FaceColour{a, 188, 188, 255} : FaceColour{a, 48, 48, 105};
    c.titleBottom = selected ? FaceColour{a, 188, 188, 205} : FaceColour{a, 48, 48, 65};
    c.frame = {a, 114, 115, 153};
    c.name = {a, 255, 250, 220};  // cream, selected or not
    if (red + green < 128 || locked)
        c.info = {a, 240, 240, 240};
    else if (blue > 192)
        c.info = {a, 64, 64, 0};
    else
        c.info = {a, 0, 0, 0};
    return c;
}

FaceColour TitleGradientAt(const FaceColour& top, const FaceColour& bottom, int windowTop, int windowBottom, double y)
{
    const double from = windowTop - 1.0, span = (windowBottom + 1.0) - from;
    double t = span > 0 ? (y - from) / span : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    auto mix = [t](uint8_t p, uint8_t q) { return static_cast<uint8_t>(std::lround(p + (q - p) * t)); };
    return {mix(top.a, bottom.a), mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b)};
}

bool CutTextBox(FaceBox* box, float bottom)
{
    if (box->y + box->height > bottom)
        box->height = bottom - box->y;
    return box->height > 0.000001f;
}

bool WindowTextBox(int line, int titleLeft, int titleTop, int titleWidth, int titleHeight, int windowBottom,
                   FaceBox* box)
{
    box->x = titleLeft + 2.0f;
    box->y = titleTop + 1.0f + 16.0f * line;
    box->width = titleWidth - 2.0f;
    box->height = titleHeight - 1.0f;
    return CutTextBox(box, static_cast<float>(windowBottom));
}

FaceColour BlendOver(const FaceColour& under, const FaceColour& over)
{
    auto mix = [&over](uint8_t d, uint8_t s) { return static_cast<uint8_t>((s * over.a + d * (255 - over.a) + 127) / 255); };
    return {255, mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b)};
}
