// Tests of CImage: DIB layout, saving and loading through GDI+ (read back by
// GDI+ itself), streams, failures, the shared memory DC and drawing.
#include "platform/core/Resources.h"
#include "platform/core/ScopedHandle.h"
#include "platform/ui/Image.h"
#include "tests/platform/ui/gdi_test_resource.h"
#include "tests/support/test_paths.h"

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <string>

namespace {

namespace gp = Gdiplus;
namespace gpx = Gdiplus::DllExports;

// A picture whose every pixel differs: red grows to the right, green
// downwards, blue is their sum.
COLORREF PatternColor(int x, int y)
{
    // Pixel (3, 2) gives RGB(21, 22, 25). In the largest image painted here, 23 x 17, the channels
    // reach at most 154, 176 and 190, so the remainder never wraps.
    return RGB(x * 7 % 256, y * 11 % 256, (x + y) * 5 % 256);
}

void PaintPattern(CImage& image)
{
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x)
            image.SetPixel(x, y, PatternColor(x, y));
    }
}

// Reads an image file with GDI+ alone: ARGB of each pixel, row by row.
std::vector<gp::ARGB> ReadWithGdiplus(const std::wstring& path, UINT* width, UINT* height)
{
    // GDI+ is started here as well, so that reading does not depend on a CImage having started it.
    ULONG_PTR token = 0;
    gp::GdiplusStartupInput input;
    input.GdiplusVersion = 1;
    input.DebugEventCallback = nullptr;
    input.SuppressBackgroundThread = FALSE;
    input.SuppressExternalCodecs = FALSE;
    gp::GdiplusStartup(&token, &input, nullptr);
    std::vector<gp::ARGB> pixels;
    gp::GpBitmap* bitmap = nullptr;
    // If the file cannot be opened, the result stays empty and width and height keep the caller's
    // values. Callers therefore start them at 0 and check the sizes before the pixels.
    if (gpx::GdipCreateBitmapFromFile(path.c_str(), &bitmap) == gp::Ok) {
        gpx::GdipGetImageWidth(bitmap, width);
        gpx::GdipGetImageHeight(bitmap, height);
        for (UINT y = 0; y < *height; ++y) {
            for (UINT x = 0; x < *width; ++x) {
                gp::ARGB argb = 0;
                gpx::GdipBitmapGetPixel(bitmap, INT(x), INT(y), &argb);
                // Rows are appended from the top, so pixel (x, y) ends up at index y * width + x.
                pixels.push_back(argb);
            }
        }
        // GDI+ keeps the file open for as long as the bitmap exists.
        gpx::GdipDisposeImage(bitmap);
    }
    return pixels;
}

COLORREF ToColorRef(gp::ARGB argb)
{
    // ARGB holds blue in its lowest byte and COLORREF holds red there, so the channels are swapped
    // over and alpha is dropped: 0xFF0000FF becomes RGB(0, 0, 255).
    return RGB(BYTE(argb >> 16), BYTE(argb >> 8), BYTE(argb));
}

bool FileExists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

TEST(CImage, CreateMakesADIBSectionWhosePitchFollowsItsOrientation)
{
    CImage bottomUp;
    ASSERT_TRUE(bottomUp.Create(5, 3, 24));
    EXPECT_TRUE(bottomUp.IsDIBSection());
    EXPECT_EQ(bottomUp.GetWidth(), 5);
    EXPECT_EQ(bottomUp.GetHeight(), 3);
    EXPECT_EQ(bottomUp.GetBPP(), 24);
    // Five pixels of 3 bytes make 15, padded to 16. The top row of a bottom-up section is last in
    // memory, so the next row down lies at a lower address and the pitch is negative.
    EXPECT_EQ(bottomUp.GetPitch(), -16) << "rows padded to 4 bytes, walked upwards";

    CImage topDown;
    ASSERT_TRUE(topDown.Create(5, -3, 32));
    EXPECT_EQ(topDown.GetHeight(), 3);
    // Five pixels of 4 bytes need no padding, and a negative height passed to Create puts the top
    // row first, hence a positive pitch.
    EXPECT_EQ(topDown.GetPitch(), 20);

    // GetBits is the top row in both: a pixel set through GDI shows there.
    for (CImage* image : {&bottomUp, &topDown}) {
        image->SetPixel(0, 0, RGB(1, 2, 3));
        auto* top = static_cast<const BYTE*>(image->GetBits());
        // A DIB stores blue, green, red, so RGB(1, 2, 3) appears as the bytes 3, 2, 1.
        EXPECT_EQ(top[0], 3);
        EXPECT_EQ(top[1], 2);
        EXPECT_EQ(top[2], 1);
        // Adding the signed pitch leads to the next row in either orientation, without a case for
        // each.
        EXPECT_EQ(image->GetPixelAddress(0, 1),
            static_cast<const BYTE*>(image->GetBits()) + image->GetPitch());
    }

    // One object serves all three refusals, which also shows that a failed Create leaves no bitmap
    // behind.
    CImage invalid;
    EXPECT_FALSE(invalid.Create(4, 4, 24, CImage::createAlphaChannel)) << "alpha needs 32 bits";
    EXPECT_FALSE(invalid.Create(0, 4, 24));
    EXPECT_FALSE(invalid.Create(4, 4, 12));
    EXPECT_TRUE(invalid.IsNull());
}

TEST(CImage, SavedPngIsReadBackEqualByGdiplus)
{
    CImage image;
    // A row of 23 pixels takes 69 bytes, padded to 72, so code that ignored the padding would skew
    // the picture from the second row on.
    ASSERT_TRUE(image.Create(23, 17, 24));
    PaintPattern(image);
    std::wstring path = testsupport::FreshTestFolder() + L"pattern.png";
    ASSERT_EQ(image.Save(path.c_str()), S_OK);

    // These stay 0 if the file cannot be read, so the size checks fail before any pixel is
    // indexed.
    UINT width = 0;
    UINT height = 0;
    std::vector<gp::ARGB> pixels = ReadWithGdiplus(path, &width, &height);
    ASSERT_EQ(width, 23u);
    ASSERT_EQ(height, 17u);
    for (UINT y = 0; y < height; ++y) {
        for (UINT x = 0; x < width; ++x) {
            ASSERT_EQ(ToColorRef(pixels[y * width + x]), PatternColor(int(x), int(y)))
                << "pixel " << x << "," << y;
        }
    }
}

TEST(CImage, LosslessFormatsRoundTripThroughLoad)
{
    struct Case { const wchar_t* name; int bpp; };
    // The extension in the name selects the format. Each lossless format is tried at both depths,
    // so every pixel can be compared exactly.
    const Case cases[] = {{L"a.png", 24}, {L"b.bmp", 24}, {L"c.png", 32}, {L"d.bmp", 32}};
    std::wstring folder = testsupport::FreshTestFolder();
    for (const Case& c : cases) {
        CImage saved;
        ASSERT_TRUE(saved.Create(9, 6, c.bpp));
        PaintPattern(saved);
        std::wstring path = folder + c.name;
        ASSERT_EQ(saved.Save(path.c_str()), S_OK);

        // Loading goes into a new object, so no pixel can be left over from the one that was
        // saved.
        CImage loaded;
        ASSERT_EQ(loaded.Load(path.c_str()), S_OK);
        EXPECT_EQ(loaded.GetWidth(), 9);
        EXPECT_EQ(loaded.GetHeight(), 6);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 9; ++x)
                ASSERT_EQ(loaded.GetPixel(x, y), PatternColor(x, y)) << c.name << " " << x << "," << y;
        }
        // The file is free again once Load returns.
        EXPECT_TRUE(::DeleteFileW(path.c_str())) << "file kept open: " << c.name;
    }
}

TEST(CImage, JpegKeepsFlatColoursClose)
{
    CImage saved;
    ASSERT_TRUE(saved.Create(16, 16, 24));
    HDC dc = saved.GetDC();
    // Opaque text output with an empty string fills the rectangle with the background colour,
    // which gives the flat area.
    RECT all = {0, 0, 16, 16};
    ::SetBkColor(dc, RGB(200, 100, 50));
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
    saved.ReleaseDC();
    std::wstring path = testsupport::FreshTestFolder() + L"flat.jpeg";
    ASSERT_EQ(saved.Save(path.c_str()), S_OK);

    CImage loaded;
    ASSERT_EQ(loaded.Load(path.c_str()), S_OK);
    EXPECT_EQ(loaded.GetBPP(), 24);
    COLORREF pixel = loaded.GetPixel(8, 8);
    // JPEG is lossy, so each channel may differ by up to 8; red may lie anywhere from 192 to 208.
    EXPECT_NEAR(GetRValue(pixel), 200, 8);
    EXPECT_NEAR(GetGValue(pixel), 100, 8);
    EXPECT_NEAR(GetBValue(pixel), 50, 8);
}

TEST(CImage, AlphaSurvivesAPngRoundTripAndDrawsBlended)
{
    CImage image;
    ASSERT_TRUE(image.Create(2, 1, 32, CImage::createAlphaChannel));
    // The image has a single row, so its pixels can be indexed without the pitch. Each DWORD reads
    // as alpha, red, green, blue from the highest byte down.
    auto* row = static_cast<DWORD*>(image.GetBits());
    row[0] = 0xFF0000FF;  // opaque blue
    row[1] = 0x00000000;  // fully transparent
    std::wstring path = testsupport::FreshTestFolder() + L"alpha.png";
    ASSERT_EQ(image.Save(path.c_str()), S_OK);

    UINT width = 0;
    UINT height = 0;
    std::vector<gp::ARGB> pixels = ReadWithGdiplus(path, &width, &height);
    ASSERT_EQ(pixels.size(), 2u);
    EXPECT_EQ(pixels[0], 0xFF0000FFu);
    // Only alpha is compared here, because the colour of a fully transparent pixel has no visible
    // effect.
    EXPECT_EQ(pixels[1] >> 24, 0u);

    CImage loaded;
    ASSERT_EQ(loaded.Load(path.c_str()), S_OK);
    EXPECT_EQ(loaded.GetBPP(), 32);

    // Drawn over white: the opaque pixel covers it, the transparent one not.
    CImage target;
    // The target has no alpha of its own, so its pixels show directly what blending over white
    // produced.
    ASSERT_TRUE(target.Create(2, 1, 24));
    HDC dc = target.GetDC();
    ::PatBlt(dc, 0, 0, 2, 1, WHITENESS);
    EXPECT_TRUE(loaded.Draw(dc, 0, 0));
    target.ReleaseDC();
    EXPECT_EQ(target.GetPixel(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(target.GetPixel(1, 0), RGB(255, 255, 255));
}

TEST(CImage, StreamsCarryImagesBothWays)
{
    CImage image;
    ASSERT_TRUE(image.Create(4, 4, 24));
    PaintPattern(image);
    IStream* stream = nullptr;
    // TRUE makes the stream free its memory with the last Release.
    ASSERT_EQ(::CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    ASSERT_EQ(image.Save(stream, gp::ImageFormatPNG), S_OK);
    // Saving leaves the stream position behind the written data, so it is moved back to the start
    // before loading.
    LARGE_INTEGER start = {};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);

    CImage loaded;
    EXPECT_EQ(loaded.Load(stream), S_OK);
    EXPECT_EQ(loaded.GetPixel(3, 2), PatternColor(3, 2));
    stream->Release();
    // The cast selects the stream overload; a plain nullptr could also mean a file name.
    EXPECT_EQ(loaded.Load(static_cast<IStream*>(nullptr)), E_POINTER);
}

TEST(CImage, FailuresAreReportedAndLeaveNoFileOrImage)
{
    std::wstring folder = testsupport::FreshTestFolder();
    CImage image;
    ASSERT_TRUE(image.Create(2, 2, 24));
    std::wstring unknown = folder + L"picture.xyz";
    EXPECT_TRUE(FAILED(image.Save(unknown.c_str()))) << "no format for the extension";
    // The failed save must not leave an empty file behind either.
    EXPECT_FALSE(FileExists(unknown));

    // This image was never created, so it has no pixels to save, although the extension is a known
    // one.
    CImage empty;
    std::wstring path = folder + L"empty.png";
    EXPECT_TRUE(FAILED(empty.Save(path.c_str())));

    CImage missing;
    EXPECT_TRUE(FAILED(missing.Load((folder + L"none.png").c_str())));
    EXPECT_TRUE(missing.IsNull());

    // A file that is not an image, and a failed reload that drops nothing
    // half-made into the object.
    std::wstring garbage = folder + L"garbage.png";
    {
        // The block closes the handle before Load. The file is opened without sharing, so it could
        // not be read while the handle is open.
        CScopedHandle file(::CreateFileW(garbage.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        ::WriteFile(file.Get(), "not a picture at all", 20, &written, nullptr);
    }
    // The same object is used after the first failure, so two failed loads in a row must still
    // leave it empty.
    EXPECT_TRUE(FAILED(missing.Load(garbage.c_str())));
    EXPECT_TRUE(missing.IsNull());
}

TEST(CImage, AttachDetachAndDestroyRespectOwnership)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 3;
    info.bmiHeader.biHeight = -2;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    // The test owns this section until Attach passes it to the image; bits is kept to compare
    // addresses.
    HBITMAP section = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);

    CImage image;
    image.Attach(section);
    EXPECT_EQ(image.GetBits(), bits) << "a top-down section starts at its first row";
    EXPECT_EQ(image.GetPitch(), 12);
    HDC dc = image.GetDC();
    // The second call must return the same DC and not a new one. Each GetDC needs its own
    // ReleaseDC, hence the two calls below.
    EXPECT_EQ(image.GetDC(), dc) << "nested callers share the DC";
    image.ReleaseDC();
    image.ReleaseDC();

    EXPECT_EQ(image.Detach(), section);
    EXPECT_TRUE(image.IsNull());
    // The image is empty after Detach, so destroying it must not touch the section it held before.
    image.Destroy();
    EXPECT_EQ(::GetObjectType(section), DWORD(OBJ_BITMAP)) << "detached bitmaps are not deleted";

    // Attaching again returns ownership to the image, so this time Destroy deletes the section.
    image.Attach(section);
    image.Destroy();
    EXPECT_EQ(::GetObjectType(section), 0u);
}

TEST(CImage, LoadFromResourceUsesTheUserInterfaceLanguage)
{
    const LANGID saved = AfxGetUILanguage();
    AfxSetUILanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    CImage image;
    image.LoadFromResource(AfxGetResourceHandle(), IDB_GDI_TEST_LANGUAGE);
    // The old language is set again before the first check, so a failing assertion cannot leave
    // English set for later tests.
    AfxSetUILanguage(saved);
    // The result of the load is not returned, so a null image is the sign of failure.
    ASSERT_FALSE(image.IsNull());
    EXPECT_TRUE(image.IsDIBSection());
    EXPECT_EQ(image.GetWidth(), 6);
    EXPECT_EQ(image.GetPixel(1, 1), RGB(0, 0, 255));
}

TEST(CImage, IndexedImagesKeepTheirPaletteAndDrawTheirTransparentColour)
{
    CImage image;
    ASSERT_TRUE(image.Create(4, 1, 8));
    // RGBQUAD lists blue, green, red and a reserved byte, so {0, 0, 255, 0} is red.
    RGBQUAD colors[2] = {{0, 0, 255, 0}, {0, 255, 0, 0}};  // red, green
    image.SetColorTable(0, 2, colors);
    // The pixels are written as table indexes 0, 1, 1, 0, which read as red, green, green, red.
    image.SetPixelIndexed(0, 0, 0);
    image.SetPixelIndexed(1, 0, 1);
    image.SetPixelIndexed(2, 0, 1);
    image.SetPixelIndexed(3, 0, 0);
    EXPECT_TRUE(image.IsIndexed());
    // The count follows from the 8-bit depth, not from the two entries set above.
    EXPECT_EQ(image.GetMaxColorTableEntries(), 256);

    std::wstring path = testsupport::FreshTestFolder() + L"indexed.png";
    ASSERT_EQ(image.Save(path.c_str()), S_OK);
    CImage loaded;
    ASSERT_EQ(loaded.Load(path.c_str()), S_OK);
    // The colours are compared and not the indexes, so the check holds even if the loaded image
    // has another depth or table order.
    EXPECT_EQ(loaded.GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(loaded.GetPixel(1, 0), RGB(0, 255, 0));

    // The transparent entry is set only after saving, so the file check above sees plain opaque
    // colours.
    image.SetTransparentColor(1);
    CImage target;
    ASSERT_TRUE(target.Create(4, 1, 24));
    HDC dc = target.GetDC();
    ::PatBlt(dc, 0, 0, 4, 1, WHITENESS);
    EXPECT_TRUE(image.Draw(dc, 0, 0));
    target.ReleaseDC();
    // Index 0 is drawn as red over the white, while index 1 is skipped and leaves the white
    // visible.
    EXPECT_EQ(target.GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(target.GetPixel(1, 0), RGB(255, 255, 255)) << "green is the transparent entry";
}
