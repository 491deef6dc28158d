// Skin pictures: nine-slice drawing keeps the borders, source rectangles are
// kept inside the picture, a part drawn over its transparent colour leaves
// what the system's transparent blit leaves, and the skin description's values.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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

// A 12x12 picture of two 6-row states: a magenta (transparent) ground with
// a red frame, a colour one step from magenta and a blue 2x2 centre.
CKitResourceImage* MakeKeyedPicture(CKitResourceImages* set)
{
    PixelCanvas canvas(12, 12, RGB(255, 0, 255));
    for (int top : {0, 6}) {
        canvas.DC()->FillSolidRect(1, top + 1, 10, 1, RGB(255, 0, 0));
        canvas.DC()->FillSolidRect(1, top + 4, 10, 1, top == 0 ? RGB(255, 0, 254) : RGB(0, 128, 0));
        canvas.DC()->FillSolidRect(5, top + 2, 2, 2, RGB(0, 0, 255));
    }
    HBITMAP copy = static_cast<HBITMAP>(::CopyImage(canvas.Bitmap(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    CKitResourceImage* image = new CKitResourceImage(set);
    EXPECT_TRUE(image->SetBitmap(copy, FALSE));
    ::DeleteObject(copy);
    return image;
}

// A 32-bit bitmap of the screen's kind selected into a memory DC, filled
// with a pattern of every byte (alpha too), read back whole.
class DeviceBitmap {
public:
    DeviceBitmap(int cx, int cy) : m_cx(cx), m_cy(cy)
    {
        HDC screen = ::GetDC(nullptr);
        m_bitmap = ::CreateCompatibleBitmap(screen, cx, cy);
        m_dc = ::CreateCompatibleDC(screen);
        ::ReleaseDC(nullptr, screen);
        m_old = ::SelectObject(m_dc, m_bitmap);
        std::vector<uint32_t> pattern(static_cast<size_t>(cx) * cy);
        for (size_t i = 0; i < pattern.size(); ++i)
            pattern[i] = static_cast<uint32_t>(i * 2654435761u);
        BITMAPINFO info = Info();
        ::SetDIBits(m_dc, m_bitmap, 0, cy, pattern.data(), &info, DIB_RGB_COLORS);
    }
    ~DeviceBitmap()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteDC(m_dc);
        ::DeleteObject(m_bitmap);
    }
    DeviceBitmap(const DeviceBitmap&) = delete;
    DeviceBitmap& operator=(const DeviceBitmap&) = delete;
    HDC Handle() const { return m_dc; }
    std::vector<uint32_t> Pixels() const
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(m_cx) * m_cy);
        BITMAPINFO info = Info();
        ::SelectObject(m_dc, m_old);
        ::GetDIBits(m_dc, m_bitmap, 0, m_cy, pixels.data(), &info, DIB_RGB_COLORS);
        ::SelectObject(m_dc, m_bitmap);
        return pixels;
    }

private:
    BITMAPINFO Info() const
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = m_cx;
        info.bmiHeader.biHeight = -m_cy;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        return info;
    }

    int m_cx, m_cy;
    HBITMAP m_bitmap = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
};

// The keyed drawing as the system's transparent blit does it: the part on
// its key in a bitmap of the target's kind, blitted without the key.
void DrawThroughTransparentBlit(CKitResourceImage* image, HDC target, const CRect& dest, const CRect& source,
    const CRect& margins, COLORREF key)
{
    HBITMAP part = ::CreateCompatibleBitmap(target, dest.Width(), dest.Height());
    CDC dc;
    dc.Attach(::CreateCompatibleDC(target));
    HGDIOBJ old = ::SelectObject(dc.m_hDC, part);
    dc.FillSolidRect(0, 0, dest.Width(), dest.Height(), key);
    image->DrawPart(&dc, CRect(0, 0, dest.Width(), dest.Height()), source, margins);
    const RECT whole = {0, 0, dest.Width(), dest.Height()};
    EXPECT_TRUE(TransparentBlitImage(nullptr, target, dest, dc.m_hDC, whole, key));
    ::SelectObject(dc.m_hDC, old);
    ::DeleteObject(part);
}

} // namespace

// Skin parts over a transparent colour are drawn on every look's paint: the
// toolkit merges them in memory on plain memory DCs, only where the DC's
// clip lets them through. Whatever the DC's clip, origin, mirroring or kind,
// every byte left must be the transparent blit's.
TEST(ResourceImages, KeyedPartLeavesWhatTheTransparentBlitLeaves)
{
    CKitResourceImages* set = GetGlobalResourceImages();
    CKitResourceImage* image = MakeKeyedPicture(set);
    // The clips, in device pixels: none, a rectangle across the part's
    // edge, one beside the part, two apart (a region), and one column pair
    // inside the stretched middle (a control redrawn alone over a wide part).
    enum Clip { none, across, beside, twoApart, middle };
    const struct {
        const char* name;
        CRect dest, source, margins;
        Clip clip;
        bool origin, mirrored, dib;
    } cases[] = {
        {"true size", CRect(3, 4, 15, 10), CRect(0, 0, 12, 6), CRect(0, 0, 0, 0), none, false, false, false},
        {"stretched state", CRect(2, 3, 40, 25), CRect(0, 6, 12, 12), CRect(2, 2, 2, 2), none, false, false, false},
        {"clipped", CRect(2, 3, 40, 25), CRect(0, 0, 12, 6), CRect(2, 2, 2, 2), across, false, false, false},
        {"clipped beside", CRect(2, 3, 40, 25), CRect(0, 0, 12, 6), CRect(2, 2, 2, 2), beside, false, false, false},
        {"clipped in two", CRect(2, 3, 40, 25), CRect(0, 6, 12, 12), CRect(2, 2, 2, 2), twoApart, false, false, false},
        {"clipped in the middle", CRect(1, 2, 47, 30), CRect(0, 0, 12, 6), CRect(3, 1, 3, 1), middle, false, false,
            false},
        {"clipped, moved origin", CRect(-4, 3, 30, 20), CRect(0, 0, 12, 6), CRect(3, 1, 3, 1), across, true, false,
            false},
        {"moved origin", CRect(-4, 3, 30, 20), CRect(0, 0, 12, 6), CRect(3, 1, 3, 1), none, true, false, false},
        {"past the edges", CRect(30, 25, 60, 50), CRect(0, 6, 12, 12), CRect(2, 2, 2, 2), none, false, false, false},
        {"mirrored", CRect(2, 3, 40, 25), CRect(0, 0, 12, 6), CRect(2, 2, 2, 2), none, false, true, false},
        {"DIB section", CRect(2, 3, 40, 25), CRect(0, 6, 12, 12), CRect(2, 2, 2, 2), across, false, false, true},
        {"DIB section in two", CRect(1, 2, 47, 30), CRect(0, 0, 12, 6), CRect(2, 2, 2, 2), twoApart, false, false,
            true},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> results[2];
        for (int way = 0; way < 2; ++way) {
            DeviceBitmap device(48, 32);
            PixelCanvas canvas(48, 32);
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 48; ++x)
                    canvas.SetRaw(x, y, static_cast<uint32_t>((y * 48 + x) * 2654435761u));
            HDC hdc = c.dib ? canvas.Handle() : device.Handle();
            if (c.clip == across)
                ::IntersectClipRect(hdc, 10, 5, 30, 20);
            else if (c.clip == beside)
                ::IntersectClipRect(hdc, 42, 0, 48, 32);
            else if (c.clip == middle)
                ::IntersectClipRect(hdc, 21, 9, 23, 14);
            if (c.clip == twoApart) {
                HRGN region = ::CreateRectRgn(4, 4, 9, 9);
                HRGN second = ::CreateRectRgn(20, 12, 33, 24);
                ::CombineRgn(region, region, second, RGN_OR);
                ::SelectClipRgn(hdc, region);
                ::DeleteObject(second);
                ::DeleteObject(region);
            }
            if (c.origin)
                ::SetViewportOrgEx(hdc, 7, 2, nullptr);
            if (c.mirrored)
                ::SetLayout(hdc, LAYOUT_RTL);
            CDC dc;
            dc.Attach(hdc);
            if (way == 0)
                DrawThroughTransparentBlit(image, hdc, c.dest, c.source, c.margins, RGB(255, 0, 255));
            else
                image->DrawPartClipped(&dc, c.dest, c.source, c.margins, RGB(255, 0, 255));
            dc.Detach();
            ::SetLayout(hdc, 0);
            ::SetViewportOrgEx(hdc, 0, 0, nullptr);
            ::SelectClipRgn(hdc, nullptr);
            if (c.dib) {
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 48; ++x)
                        results[way].push_back(canvas.RawAt(x, y));
            } else {
                results[way] = device.Pixels();
            }
        }
        ASSERT_EQ(results[0].size(), results[1].size()) << c.name;
        int differing = 0;
        for (size_t i = 0; i < results[0].size(); ++i) {
            if (results[0][i] != results[1][i] && differing++ < 3)
                ADD_FAILURE() << c.name << ": pixel " << i % 48 << "," << i / 48 << " " << std::hex << results[1][i]
                              << " where the blit leaves " << results[0][i];
        }
        EXPECT_EQ(differing, 0) << c.name;
    }
    image->InternalRelease();
}

// A picture without a set (its owner gone or never given) draws nothing: the
// keyed draw locked the set's lock through a null pointer where the plain
// draw returns.
TEST(ResourceImages, APictureWithoutItsSetDrawsNothingKeyed)
{
    CKitResourceImage* image = MakeKeyedPicture(nullptr);
    DeviceBitmap device(48, 32);
    auto colours = [&device] {
        std::vector<uint32_t> pixels = device.Pixels();
        for (uint32_t& p : pixels)
            p &= 0x00FFFFFFu;  // a transparent blit may clear the alpha byte
        return pixels;
    };
    const std::vector<uint32_t> before = colours();
    CDC dc;
    dc.Attach(device.Handle());
    image->DrawPartClipped(&dc, CRect(2, 3, 40, 25), CRect(0, 0, 12, 6), CRect(2, 2, 2, 2), RGB(255, 0, 255));
    dc.Detach();
    EXPECT_EQ(before, colours());
    image->InternalRelease();
}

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
