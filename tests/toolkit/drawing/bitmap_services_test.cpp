// Bitmap and blending services: premultiplying with the alpha verdict,
// source-over blending in software and through the platform, transparent
// blits, composited icons and icon utilities.
#include <gtest/gtest.h>

#include <vector>

#include "tests/toolkit/pixel_canvas.h"
#include "tests/toolkit/solid_icon.h"
#include "toolkit/drawing/BitmapServices.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/PixelMath.h"

using toolkittest::PixelCanvas;

namespace {

// A bottom-up 32-bit DIB section filled with BGRA pixels (row 0 = bottom).
HBITMAP MakeBitmap(int width, int height, const std::vector<uint32_t>& pixels)
{
    // The vector is copied as one block, so it must hold at least width * height values. Rows of
    // 32-bit pixels need no padding, which lets the block match the bitmap's layout. The caller
    // owns the handle and deletes it.
    BYTE* bits = nullptr;
    HBITMAP h = CreateDIBSection32(nullptr, width, height, &bits);
    memcpy(bits, pixels.data(), pixels.size() * 4);
    return h;
}

std::vector<uint32_t> Pixels(HBITMAP h)
{
    // Works only for DIB sections: for other bitmaps GetObject fills in no pixel address. The
    // pixels are copied out, so the vector stays valid after the bitmap is deleted.
    DIBSECTION ds = {};
    ::GetObjectW(h, sizeof(ds), &ds);
    const uint32_t* p = static_cast<const uint32_t*>(ds.dsBm.bmBits);
    return std::vector<uint32_t>(p, p + ds.dsBm.bmWidth * ds.dsBm.bmHeight);
}

} // namespace

TEST(BitmapServices, PremultiplyVerdicts)
{
    // One nonzero alpha anywhere is enough for verdict 1. The last case puts the transparent pixel
    // first, so a scan that settled on the first pixel alone would fail.
    struct Case {
        std::vector<uint32_t> pixels;
        int verdict;
    } cases[] = {
        {{0x00102030, 0x00405060}, -1},     // all alpha 0: no alpha channel
        {{0xFF102030, 0xFF405060}, 1},      // opaque
        {{0xFF102030, 0x80FF8040}, 1},      // one pixel at alpha 128
        {{0x00102030, 0xFF405060}, 1},      // opaque after a transparent one
    };
    for (const Case& c : cases) {
        HBITMAP h = MakeBitmap(2, 1, c.pixels);
        int verdict = -1;
        BYTE* bits = nullptr;
        HBITMAP pre = PremultiplyBitmap32(h, &verdict, &bits);
        ASSERT_NE(pre, nullptr);
        EXPECT_NE(bits, nullptr);
        EXPECT_EQ(verdict, c.verdict);
        ::DeleteObject(pre);
        ::DeleteObject(h);
    }
    HBITMAP h = MakeBitmap(1, 1, {0x80FF8040});
    HBITMAP pre = PremultiplyBitmap32(h);
    // For alpha 128: red 255 gives 128 (0x80), green 128 gives 64.25, cut to 64 (0x40), and blue
    // 64 gives 32.1, cut to 32 (0x20). Alpha itself stays 0x80.
    EXPECT_EQ(Pixels(pre)[0], 0x80804020u);  // floor(c * 128 / 255)
    ::DeleteObject(pre);
    ::DeleteObject(h);
}

TEST(BitmapServices, PixelDivisionIsExactFloor)
{
    // 65025 is 255 * 255, the largest product of a channel and an alpha, so the loop covers every
    // input that premultiplying one byte by another can produce.
    for (uint32_t x = 0; x <= 65025; ++x)
        ASSERT_EQ(kitpixel::Div255(x), x / 255) << x;
}

TEST(BitmapServices, BlendPixelsOverWhite)
{
    // The source is already premultiplied: red 128 at alpha 128 is full red at about half
    // strength.
    HBITMAP src = MakeBitmap(2, 1, {0x80800000u, 0x00000000u});  // (B,G,R,A) = (0,0,128,128), transparent
    HBITMAP dst = MakeBitmap(2, 1, {0x00FFFFFFu, 0x00FFFFFFu});
    // The two top bytes differ from each other and from the inputs, so an alpha written by the
    // blend would show up in the result.
    HBITMAP res = MakeBitmap(2, 1, {0x11000000u, 0x22000000u});
    ASSERT_TRUE(BlendPixelsOver(src, FALSE, dst, FALSE, res));
    std::vector<uint32_t> out = Pixels(res);
    // White keeps 255 * (255 - 128) / 255 = 127 in each channel; red adds its premultiplied 128
    // and reaches 255.
    EXPECT_EQ(out[0] & 0xFFFFFF, 0xFF7F7Fu);  // (B,G,R) = (127,127,255)
    EXPECT_EQ(out[0] >> 24, 0x11u);          // alpha not written
    EXPECT_EQ(out[1] & 0xFFFFFF, 0xFFFFFFu);
    // Mirrored source: column 0 reads the last column.
    ASSERT_TRUE(BlendPixelsOver(src, TRUE, dst, FALSE, res));
    out = Pixels(res);
    EXPECT_EQ(out[0] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(out[1] & 0xFFFFFF, 0xFF7F7Fu);
    // Sizes must agree.
    HBITMAP small = MakeBitmap(1, 1, {0});
    EXPECT_FALSE(BlendPixelsOver(src, FALSE, small, FALSE, res));
    for (HBITMAP h : {src, dst, res, small})
        ::DeleteObject(h);
}

TEST(BitmapServices, AlphaBlendImageSoftwareAndPlatformAgree)
{
    HBITMAP src = MakeBitmap(4, 4, std::vector<uint32_t>(16, 0x80800000u));
    for (bool platform : {true, false}) {
        // The entry point belongs to the shared helper instance. It is put back right after the
        // draw, before any check, so the next pass and later tests find the platform function
        // again.
        PFNKITALPHABLEND saved = CKitDrawHelpers::Instance().GetAlphaBlendEntry();
        if (!platform)
            CKitDrawHelpers::Instance().SetAlphaBlendEntry(nullptr);
        PixelCanvas canvas(10, 10);
        CDC* pDC = canvas.DC();
        EXPECT_TRUE(DrawAlphaBitmap(pDC, src, 2, 2, 4, 4));
        CKitDrawHelpers::Instance().SetAlphaBlendEntry(saved);
        COLORREF inside = canvas.At(3, 3);
        EXPECT_EQ(GetRValue(inside), 255) << platform;
        // Green is 0 + 255 * 127 / 255 = 127; the tolerance of 1 allows for the two roads rounding
        // differently.
        EXPECT_NEAR(GetGValue(inside), 127, 1) << platform;
        // The image covers 2 to 5 on both axes, so (1, 1) and (6, 6) are the nearest diagonal
        // neighbours and must stay white.
        EXPECT_EQ(canvas.At(1, 1), RGB(255, 255, 255)) << platform;
        EXPECT_EQ(canvas.At(6, 6), RGB(255, 255, 255)) << platform;
    }
    ::DeleteObject(src);
}

TEST(BitmapServices, SoftwareBlendOntoRightToLeftTargetWritesWithoutMirroring)
{
    HBITMAP src = MakeBitmap(2, 2, std::vector<uint32_t>(4, 0xFF0000FFu));
    PixelCanvas canvas(8, 8);
    SetDCLayout(canvas.Handle(), LAYOUT_RTL);
    HDC srcDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(srcDC, src);
    RECT rcDest = {0, 0, 2, 2}, rcSrc = {0, 0, 2, 2};
    EXPECT_TRUE(AlphaBlendSoftware(nullptr, canvas.Handle(), 0, 0, 2, 2, srcDC, 0, 0, 2, 2));
    // This is SRCCOPY (0x00CC0020) with the NOMIRRORBITMAP bit (0x80000000), which stops GDI from
    // flipping the bitmap on a right-to-left device context.
    EXPECT_EQ(GetLastSoftwareBlendRop(), 0x80CC0020u);
    // Back to left-to-right before the second blend, which must then use plain SRCCOPY and leave
    // its pixels where At reads them.
    SetDCLayout(canvas.Handle(), 0);
    EXPECT_TRUE(AlphaBlendSoftware(nullptr, canvas.Handle(), rcDest.left, rcDest.top, 2, 2, srcDC, rcSrc.left,
        rcSrc.top, 2, 2));
    EXPECT_EQ(GetLastSoftwareBlendRop(), static_cast<DWORD>(SRCCOPY));
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 255));
    ::SelectObject(srcDC, old);
    ::DeleteDC(srcDC);
    ::DeleteObject(src);
}

TEST(BitmapServices, TransparentBlitLeavesTransparentPixels)
{
    // Black is tried as a key of its own because raster-operation masking commonly gives black a
    // special role.
    for (COLORREF key : {RGB(255, 0, 255), RGB(0, 0, 0)}) {
        PixelCanvas source(4, 1, key);
        // SetRaw takes 0x00RRGGBB, while COLORREF keeps red in the low byte; hence 0x000000FF here
        // is read back as RGB(0, 0, 255).
        source.SetRaw(1, 0, 0x000000FF);  // blue
        // The pixel must differ from the key in both passes. Under the magenta key, black is an
        // ordinary colour and has to be copied.
        source.SetRaw(2, 0, key == 0 ? 0x00FF0000u : 0u);  // red, or black when black is not the key
        PixelCanvas target(4, 1, RGB(0, 255, 0));
        EXPECT_TRUE(TransparentBlitSoftware(target.Handle(), 0, 0, 4, 1, source.Handle(), 0, 0, 4, 1, key));
        EXPECT_EQ(target.At(0, 0), RGB(0, 255, 0));
        EXPECT_EQ(target.At(1, 0), RGB(0, 0, 255));
        EXPECT_EQ(target.At(2, 0), key == 0 ? RGB(255, 0, 0) : RGB(0, 0, 0));
        EXPECT_EQ(target.At(3, 0), RGB(0, 255, 0));
        EXPECT_FALSE(TransparentBlitSoftware(nullptr, 0, 0, 1, 1, source.Handle(), 0, 0, 1, 1, key));
        // The platform road gives the same.
        PixelCanvas platform(4, 1, RGB(0, 255, 0));
        RECT rc = {0, 0, 4, 1};
        EXPECT_TRUE(TransparentBlitImage(nullptr, platform.Handle(), rc, source.Handle(), rc, key));
        EXPECT_EQ(platform.At(1, 0), RGB(0, 0, 255));
        EXPECT_EQ(platform.At(3, 0), RGB(0, 255, 0));
    }
}

TEST(BitmapServices, CompositedIconIsOpaqueAndMirrorsWithNegativeWidth)
{
    HICON icon = toolkittest::SolidIcon(4, RGB(0, 0, 200));
    PixelCanvas canvas(10, 10);
    DrawIconComposited(canvas.DC(), 2, 2, 4, 4, icon);
    EXPECT_EQ(canvas.At(3, 3), RGB(0, 0, 200));
    EXPECT_EQ(canvas.At(1, 1), RGB(255, 255, 255));
    PixelCanvas mirrored(10, 10);
    DrawIconComposited(mirrored.DC(), 6, 2, -4, 4, icon);  // same rectangle (2,2)-(6,6)
    EXPECT_EQ(mirrored.At(3, 3), RGB(0, 0, 200));
    // Column 6 is the x passed in, but with width -4 the icon covers columns 2 to 5, so this pixel
    // stays white.
    EXPECT_EQ(mirrored.At(6, 3), RGB(255, 255, 255));
    ::DestroyIcon(icon);
}

TEST(BitmapServices, IconUtilities)
{
    HICON icon = toolkittest::SolidIcon(16, RGB(1, 2, 3));
    EXPECT_EQ(GetIconExtent(icon), CSize(16, 16));
    EXPECT_EQ(GetIconExtent(nullptr), CSize(0, 0));
    HICON big = ScaleIcon(icon, 16, 16, 32);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(GetIconExtent(big), CSize(32, 32));
    HICON same = ScaleIcon(icon, 16, 16, 16);
    ASSERT_NE(same, nullptr);
    // Even at an unchanged size the result is a separate icon, which is why the loop at the end
    // destroys both handles.
    EXPECT_NE(same, icon);
    // A zero target size or zero source extents yield null, so there is no icon to destroy.
    EXPECT_EQ(ScaleIcon(icon, 16, 16, 0), nullptr);
    EXPECT_EQ(ScaleIcon(icon, 0, 0, 16), nullptr);
    EXPECT_FALSE(IsAlphaIcon(icon));  // its colour bitmap has no alpha
    EXPECT_FALSE(IsAlphaIcon(nullptr));
    // Each channel moves 30% of the way to 255 and the fraction is dropped: 0 gives 76.5, so 76;
    // 100 gives 100 + 46.5, so 146; 255 stays.
    EXPECT_EQ(LightenColor(RGB(0, 100, 255), 0.3), RGB(76, 146, 255));
    for (HICON h : {icon, big, same})
        ::DestroyIcon(h);
}

TEST(BitmapServices, CopyAndReadBack)
{
    HBITMAP h = MakeBitmap(3, 2, {1, 2, 3, 4, 5, 6});
    BYTE* bits = nullptr;
    HBITMAP copy = CopyBitmap32(h, &bits);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Pixels(copy), Pixels(h));
    // GetDIBData fills in both pointers and both sizes; the two blocks are the caller's to release
    // with free.
    LPVOID data = nullptr;
    PBITMAPINFO info = nullptr;
    UINT size = 0, infoSize = 0;
    ASSERT_TRUE(GetDIBData(h, data, size, info, infoSize));
    // A BITMAPINFOHEADER takes 40 bytes; the other 12 are the size of three DWORD colour masks.
    EXPECT_EQ(infoSize, 40u + 12u);
    // 3 * 2 pixels of 4 bytes each.
    EXPECT_EQ(size, 24u);
    free(data);
    free(info);
    HBITMAP mono = ::CreateBitmap(8, 8, 1, 1, nullptr);
    EXPECT_EQ(CopyBitmap32(mono), nullptr);  // not 32-bit
    ::DeleteObject(mono);
    ::DeleteObject(copy);
    ::DeleteObject(h);
}
