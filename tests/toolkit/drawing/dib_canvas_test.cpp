// The DIB canvas: what GDI draws on it is read back row 0 first, as
// 0xAARRGGBB pixels and as B, G, R, A bytes, and an empty size gives a canvas
// that says it is not there instead of one GDI would refuse.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/drawing/DibCanvas.h"

namespace {

TEST(DibCanvas, GdiDrawsWhereThePixelsAreReadTopRowFirst)
{
    CKitDibCanvas canvas(5, 3);
    ASSERT_TRUE(canvas.IsValid());
    EXPECT_EQ(5, canvas.Width());
    EXPECT_EQ(3, canvas.Height());
    EXPECT_EQ(15u, canvas.Count());
    // A pixel in the top row and the last one: a bottom-up picture would
    // swap the rows.
    ::SetPixelV(canvas.Handle(), 1, 0, RGB(10, 20, 30));
    ::SetPixelV(canvas.Handle(), 4, 2, RGB(200, 100, 50));
    ::GdiFlush();
    EXPECT_EQ(0x000A141Eu, canvas.Pixels()[1] & 0x00FFFFFFu);
    EXPECT_EQ(0x00C86432u, canvas.Pixels()[14] & 0x00FFFFFFu);
    EXPECT_EQ(0u, canvas.Pixels()[11] & 0x00FFFFFFu);
    const BYTE* bytes = canvas.Bytes();
    EXPECT_EQ((std::vector<int>{30, 20, 10}), (std::vector<int>{bytes[4], bytes[5], bytes[6]}));

    // Pixels written directly are what GDI copies out.
    canvas.Pixels()[5] = 0xFF102030u;
    EXPECT_EQ(RGB(0x10, 0x20, 0x30), ::GetPixel(canvas.Handle(), 0, 1));
}

TEST(DibCanvas, AnEmptySizeMakesNoCanvas)
{
    for (const SIZE size : {SIZE{0, 4}, SIZE{4, 0}, SIZE{-3, 4}, SIZE{4, -3}}) {
        CKitDibCanvas canvas(size.cx, size.cy);
        EXPECT_FALSE(canvas.IsValid()) << size.cx << " x " << size.cy;
        EXPECT_EQ(nullptr, canvas.Pixels());
        EXPECT_EQ(0u, canvas.Count());
    }
}

} // namespace
