// ShadowMath.cpp: the drop-shadow arithmetic (see the header).
#include "toolkit/commandbars/ShadowMath.h"

#include <algorithm>

namespace shadowmath {

int Thickness(bool alphaShadows)
{
    return alphaShadows ? 4 : 2;
}

Rect BandRect(int kind, const Rect& owner, int thickness)
{
    // The bands meet without overlapping, because the bottom one also covers the outer corner. An
    // owner of 0,0,100,50 with thickness 4 gets a right band of 100,4,104,50 and a bottom band of
    // 4,50,104,54. The remaining kind is the single pixel inside the owner's lower right corner.
    switch (kind) {
    case kRightBand:
        return {owner.right, owner.top + thickness, owner.right + thickness, owner.bottom};
    case kBottomBand:
        return {owner.left + thickness, owner.bottom, owner.right + thickness, owner.bottom + thickness};
    default:
        return {owner.right - 1, owner.bottom - 1, owner.right, owner.bottom};
    }
}

Rect AdjustToNeighbours(int kind, Rect self, const std::vector<Neighbour>& neighbours)
{
    // The edge moved for one neighbour is the one compared with the next, so the order of the list
    // can affect the result.
    for (const Neighbour& n : neighbours) {
        const Rect& q = n.rect;
        if (kind == kBottomBand && n.kind == kRightBand) {
            // The neighbour must overlap by exactly one pixel and extend beyond this band both
            // above and below. A left edge of 104 against a band spanning 101 to 105 moves to 95,
            // twice the neighbour's width plus one.
            if (q.right == self.left + 1 && q.top < self.top && self.bottom < q.bottom)
                self.left = self.left + 2 * (q.left - q.right) - 1;
        } else if (kind == kRightBand && (n.kind == kBottomBand || n.kind == kCornerPixel)) {
            if (q.bottom == self.top + 1 && self.right < q.right && q.left < self.right)
                self.top = self.top + 2 * (q.top - q.bottom);
        }
    }
    return self;
}

Placement Offset(int kind, const Placement& p, int dx, int dy, bool rightToLeft)
{
    // A change in the owner's size lengthens each band along its own side and shifts it along the
    // other axis. In right-to-left layout the bottom band grows leftwards, keeping its right edge,
    // while the other kinds keep their x.
    switch (kind) {
    case kBottomBand:
        return {rightToLeft ? p.x - dx : p.x, p.y + dy, p.cx + dx, p.cy};
    case kCornerPixel:
        return {rightToLeft ? p.x : p.x + dx, p.y + dy, p.cx, p.cy};
    default:
        return {rightToLeft ? p.x : p.x + dx, p.y, p.cx, p.cy + dy};
    }
}

Pixel BandPixel(int kind, int width, int height, int x, int y, bool halfDark)
{
    const double s = halfDark ? 0.5 : 1.0;
    if (kind == kCornerPixel)
        return {static_cast<int>(120 * s), 1.0};
    if (kind == kBottomBand) {
        const int r = std::clamp(4 - y, 1, 4);  // 1 for the outer (lower) row, 4 next to the owner
        // The ends fade in over four columns before the even middle. In the row next to the owner,
        // at full darkness, alpha runs 24, 48, 72, 96 and then 120. A width of 8 or less has no
        // middle.
        if (width > 8 && x >= 4 && x <= width - 5)
            return {static_cast<int>(30 * s * r), r / 4.0};
        const int k = std::min({x + 1, width - x, 4});  // 1 at either end
        return {static_cast<int>(6 * s * k * r), k * r / 20.0};
    }
    const int k = std::clamp(4 - x, 1, 4);  // 1 for the outer (right) column
    // Only the top of the right band fades in, as its lower end continues into the bottom band. A
    // band under five rows high uses the fade throughout.
    if (y < 4 || height < 5) {
        const int r = std::min(y + 1, 4);
        return {static_cast<int>(6 * s * k * r), k * r / 20.0};
    }
    return {static_cast<int>(30 * s * k), k / 4.0};
}

std::vector<uint32_t> BandPixels(int kind, int width, int height, uint32_t shadowColor, bool halfDark)
{
    std::vector<uint32_t> pixels;
    if (width <= 0 || height <= 0)
        return pixels;
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    // The shadow color holds red in its low byte, while the packed pixel below has blue there, so
    // the channels are split and reordered. They are scaled by the share, which halfDark leaves
    // unchanged as it lowers alpha alone.
    const double red = shadowColor & 0xFF, green = (shadowColor >> 8) & 0xFF, blue = (shadowColor >> 16) & 0xFF;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Pixel p = BandPixel(kind, width, height, x, y, halfDark);
            const uint32_t a = static_cast<uint32_t>(std::clamp(p.alpha, 0, 255));
            const uint32_t r = static_cast<uint32_t>(red * p.share), g = static_cast<uint32_t>(green * p.share),
                           b = static_cast<uint32_t>(blue * p.share);
            pixels.push_back((a << 24) | (r << 16) | (g << 8) | b);
        }
    }
    return pixels;
}

} // namespace shadowmath
