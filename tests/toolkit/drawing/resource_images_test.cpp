// Skin pictures: nine-slice drawing keeps the borders, source rectangles are
// kept inside the picture, and the skin description's values.
#include <gtest/gtest.h>

#include "tests/toolkit/pixel_canvas.h"
#include "toolkit/drawing/BitmapServices.h"
#include "toolkit/drawing/NotifyConnection.h"
#include "toolkit/drawing/ResourceImages.h"

using toolkittest::PixelCanvas;

namespace {

// A 12x12 picture: a 4-pixel red border, then green, then a blue 4x4 centre.
CKitResourceImage* MakePicture(CKitResourceImages* set)
{
    PixelCanvas canvas(12, 12, RGB(255, 0, 0));
    canvas.DC()->FillSolidRect(4, 4, 4, 4, RGB(0, 0, 255));
    canvas.DC()->FillSolidRect(0, 0, 1, 1, RGB(0, 0, 0));  // a marked corner
    HBITMAP copy = static_cast<HBITMAP>(::CopyImage(canvas.Bitmap(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    CKitResourceImage* image = new CKitResourceImage(set);
    EXPECT_TRUE(image->SetBitmap(copy, FALSE));
    ::DeleteObject(copy);
    return image;
}

} // namespace

TEST(ResourceImages, NineSliceKeepsBordersAndStretchesTheCentre)
{
    CKitResourceImages* set = GetGlobalResourceImages();
    CKitResourceImage* image = MakePicture(set);
    PixelCanvas canvas(40, 40);
    image->DrawPart(canvas.DC(), CRect(0, 0, 40, 40), CRect(0, 0, 12, 12), CRect(4, 4, 4, 4));
    const struct {
        int x, y;
        COLORREF expected;
    } pixels[] = {
        {0, 0, RGB(0, 0, 0)}, {1, 0, RGB(255, 0, 0)}, {3, 3, RGB(255, 0, 0)}, {36, 36, RGB(255, 0, 0)},
        {39, 39, RGB(255, 0, 0)}, {20, 0, RGB(255, 0, 0)}, {20, 3, RGB(255, 0, 0)}, {0, 20, RGB(255, 0, 0)},
        {4, 4, RGB(0, 0, 255)}, {20, 20, RGB(0, 0, 255)}, {35, 35, RGB(0, 0, 255)}, {35, 4, RGB(0, 0, 255)},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(canvas.At(p.x, p.y), p.expected) << p.x << "," << p.y;
    PixelCanvas shot(40, 40);
    image->DrawImage(shot.DC(), CRect(0, 0, 12, 12), CRect(0, 0, 12, 12));
    EXPECT_EQ(shot.At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(image->GetStateRect(1, 2), CRect(0, 6, 12, 12));
    image->InternalRelease();
}

TEST(ResourceImages, SourceOutsideThePictureIsCut)
{
    CKitResourceImages* set = GetGlobalResourceImages();
    CKitResourceImage* image = MakePicture(set);
    PixelCanvas canvas(40, 40);
    // Entirely outside: nothing drawn.
    image->DrawImage(canvas.DC(), CRect(0, 0, 20, 20), CRect(100, 100, 120, 120));
    EXPECT_EQ(canvas.At(5, 5), RGB(255, 255, 255));
    // Reaching past the bottom: only the part inside is drawn.
    image->DrawImage(canvas.DC(), CRect(0, 0, 12, 12), CRect(0, 0, 12, 500));
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 0));
    image->InternalRelease();
}

TEST(ResourceImages, SkinDescriptionValues)
{
    CKitResourceImages images;
    std::string events;
    struct Sink : CKitNotifySinkBase {
        std::string* log;
        void OnEvent(DWORD code, WPARAM, LPARAM, DWORD) override { *log += std::to_string(code); }
    };
    Sink* sink = new Sink;
    sink->log = &events;
    sink->Advise(images.GetConnection(), KIT_NOTIFY_RESOURCEIMAGES_CHANGED);
    images.LoadIniText(L"[Window]\r\nColor=255 0 0 ;red\r\nSize=7\r\nFrame=1 2 3\r\n[Global]\r\nPremultiplyImages=1");
    EXPECT_EQ(events, "10575");
    EXPECT_EQ(images.GetColor(L"WINDOW", L"color"), RGB(255, 0, 0));
    EXPECT_EQ(images.GetColor(L"Window", L"Missing", RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(images.GetImageInt(L"Window", L"Size"), 7);
    EXPECT_EQ(images.GetImageRect(L"Window", L"Frame"), CRect(1, 2, 3, 0));
    EXPECT_TRUE(images.IsPremultiply());
    // No picture resources here: a failed load is remembered as null.
    EXPECT_EQ(images.LoadImage(L"Missing.png"), nullptr);
    EXPECT_EQ(images.LoadImage(L"Missing.png"), nullptr);
    sink->Delete();

    // Without a description every query answers its default.
    images.LoadIniText(L"");
    EXPECT_EQ(images.GetColor(L"Window", L"Color", RGB(9, 9, 9)), RGB(9, 9, 9));
    EXPECT_FALSE(images.IsPremultiply());
}
