// The drop-shadow arithmetic: band rectangles, stepping aside for a
// neighbouring band, following the owner's growth, and the alpha and colour
// of every band pixel.
#include <gtest/gtest.h>

#include "toolkit/commandbars/ShadowMath.h"

using namespace shadowmath;

namespace {

TEST(ShadowMath, BandsOfARectangle)
{
    const Rect popup{100, 100, 300, 400};
    EXPECT_EQ((Rect{300, 104, 304, 400}), BandRect(kRightBand, popup, Thickness(true)));
    EXPECT_EQ((Rect{104, 400, 304, 404}), BandRect(kBottomBand, popup, Thickness(true)));
    EXPECT_EQ((Rect{299, 399, 300, 400}), BandRect(kCornerPixel, popup, Thickness(true)));
    // Solid bands are 2 pixels thick.
    EXPECT_EQ((Rect{300, 102, 302, 400}), BandRect(kRightBand, popup, Thickness(false)));
    EXPECT_EQ((Rect{102, 400, 302, 402}), BandRect(kBottomBand, popup, Thickness(false)));
}

TEST(ShadowMath, BandsStepAsideOnlyForTheKindsTheyWatch)
{
    // A bottom band whose left end meets another window's right band.
    const Rect bottom{104, 400, 304, 404};
    const Neighbour right{kRightBand, {101, 350, 105, 450}};
    EXPECT_EQ((Rect{104 + 2 * (101 - 105) - 1, 400, 304, 404}), AdjustToNeighbours(kBottomBand, bottom, {right}));
    // Not touching, or a bottom band: unchanged.
    EXPECT_EQ(bottom, AdjustToNeighbours(kBottomBand, bottom, {{kRightBand, {90, 350, 94, 450}}}));
    EXPECT_EQ(bottom, AdjustToNeighbours(kBottomBand, bottom, {{kBottomBand, right.rect}}));
    // A right band whose top meets another window's bottom band or corner.
    const Rect side{300, 104, 304, 400};
    const Neighbour below{kBottomBand, {250, 101, 350, 105}};
    EXPECT_EQ((Rect{300, 104 + 2 * (101 - 105), 304, 400}), AdjustToNeighbours(kRightBand, side, {below}));
    EXPECT_EQ((Rect{300, 104 + 2 * (101 - 105), 304, 400}),
        AdjustToNeighbours(kRightBand, side, {{kCornerPixel, below.rect}}));
    EXPECT_EQ(side, AdjustToNeighbours(kRightBand, side, {{kRightBand, below.rect}}));
    // A corner pixel never moves.
    EXPECT_EQ(side, AdjustToNeighbours(kCornerPixel, side, {below, right}));
}

TEST(ShadowMath, BandsFollowTheOwnersGrowth)
{
    // The popup grew by 20 x 30.
    const Placement bottom{104, 400, 200, 4}, right{300, 104, 4, 296}, corner{299, 399, 1, 1};
    EXPECT_EQ((Placement{104, 430, 220, 4}), Offset(kBottomBand, bottom, 20, 30, false));
    EXPECT_EQ((Placement{320, 104, 4, 326}), Offset(kRightBand, right, 20, 30, false));
    EXPECT_EQ((Placement{319, 429, 1, 1}), Offset(kCornerPixel, corner, 20, 30, false));
    // Laid out from the right, the popup grows to the left.
    EXPECT_EQ((Placement{84, 430, 220, 4}), Offset(kBottomBand, bottom, 20, 30, true));
    EXPECT_EQ((Placement{300, 104, 4, 326}), Offset(kRightBand, right, 20, 30, true));
    EXPECT_EQ((Placement{299, 429, 1, 1}), Offset(kCornerPixel, corner, 20, 30, true));
}

TEST(ShadowMath, BandPixelsFadeOutwardsAndAtTheEnds)
{
    // The middle of the bottom band, from the row next to the popup (y 0) to
    // the outer row, and the lighter shadow of the themes.
    const int alphas[4] = {120, 90, 60, 30};
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(alphas[y], BandPixel(kBottomBand, 200, 4, 100, y, false).alpha) << y;
        EXPECT_EQ(alphas[y] / 2, BandPixel(kBottomBand, 200, 4, 100, y, true).alpha) << y;
        EXPECT_DOUBLE_EQ((4 - y) / 4.0, BandPixel(kBottomBand, 200, 4, 100, y, false).share) << y;
    }
    // The ends of the bottom band, column k from either end.
    EXPECT_EQ(6 * 1 * 4, BandPixel(kBottomBand, 200, 4, 0, 0, false).alpha);
    EXPECT_EQ(6 * 4 * 4, BandPixel(kBottomBand, 200, 4, 3, 0, false).alpha);
    EXPECT_EQ(6 * 1 * 1, BandPixel(kBottomBand, 200, 4, 199, 3, false).alpha);
    EXPECT_EQ(6 * 2 * 3, BandPixel(kBottomBand, 200, 4, 198, 1, false).alpha);
    EXPECT_DOUBLE_EQ(2 * 3 / 20.0, BandPixel(kBottomBand, 200, 4, 198, 1, false).share);
    // The right band: columns darken towards the popup, the top end fades.
    EXPECT_EQ(30 * 4, BandPixel(kRightBand, 4, 296, 0, 100, false).alpha);
    EXPECT_EQ(30 * 1, BandPixel(kRightBand, 4, 296, 3, 100, false).alpha);
    EXPECT_EQ(6 * 4 * 1, BandPixel(kRightBand, 4, 296, 0, 0, false).alpha);
    EXPECT_EQ(6 * 1 * 4, BandPixel(kRightBand, 4, 296, 3, 3, false).alpha);
    EXPECT_EQ(3 * 1 * 4, BandPixel(kRightBand, 4, 296, 3, 3, true).alpha);
    EXPECT_EQ(120, BandPixel(kCornerPixel, 1, 1, 0, 0, false).alpha);
    EXPECT_EQ(60, BandPixel(kCornerPixel, 1, 1, 0, 0, true).alpha);
}

TEST(ShadowMath, BandImageCarriesTheShadowColourByShare)
{
    // Colour 0x00BBGGRR = RGB(200, 100, 40); the row next to the popup takes
    // it whole, the outer row a quarter.
    const std::vector<uint32_t> pixels = BandPixels(kBottomBand, 20, 4, 0x002864C8, false);
    ASSERT_EQ(80u, pixels.size());
    EXPECT_EQ(0x78C86428u, pixels[10]);
    EXPECT_EQ(0x1E32190Au, pixels[3 * 20 + 10]);  // 200/4, 100/4, 40/4 truncated
    EXPECT_TRUE(BandPixels(kRightBand, 0, 4, 0, false).empty());
}

} // namespace
