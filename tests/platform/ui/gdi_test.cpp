// Tests of the DC and GDI object wrappers: ownership and handle maps, typed
// selection, the filling helpers, text measuring, mapping, clipping, fonts
// in points and bitmaps loaded in the user-interface language.
#include "platform/core/Resources.h"
#include "platform/ui/DC.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/HandleMap.h"
#include "tests/platform/ui/gdi_test_resource.h"

#include <gtest/gtest.h>

namespace {

// Drives the wrappers against real GDI objects and judges them by what GDI then reports: pixels,
// handles, regions and settings. The drawing tests work on a Canvas, whose constructor selects a
// white bitmap into a memory DC and whose destructor takes it out again. The ownership tests
// create bare handles instead, so that they can ask GDI whether an object outlived its wrapper.
// Pointers from FromHandle may be temporaries in shared handle maps, so none may be used once
// those maps have been emptied.
const COLORREF kWhite = RGB(255, 255, 255);

// A memory DC drawing into a white 32-bit DIB of the given size.
class Canvas {
public:
    Canvas(int width, int height)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height makes the DIB top-down. Pixel coordinates in the tests do not depend
        // on this, as y = 0 is the top row for GetPixel either way.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap.Attach(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        dc.CreateCompatibleDC(nullptr);
        // A new memory DC holds only a 1 x 1 monochrome bitmap, so the DIB has to be selected
        // before the fill. The old bitmap is kept for the destructor.
        previous = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, kWhite);
    }
    // Members are destroyed in reverse order, the bitmap before the DC. Without this step the
    // bitmap would be deleted while still selected.
    ~Canvas() { dc.SelectObject(previous); }

    CDC dc;
    CBitmap bitmap;
    CBitmap* previous = nullptr;
};

// Keeps the compiler from knowing a pointer's value.
template <class T>
T* Opaque(T* p)
{
    // The empty statement names p as both read and written, so the optimiser must assume it
    // changed and cannot build on the null passed in.
    asm("" : "+r"(p));
    return p;
}

}  // namespace

TEST(GdiObjects, OwnersDeleteTheirHandlesAndDetachHandsThemOver)
{
    // The raw value is kept outside the block because the wrapper no longer exists when the handle
    // is checked.
    HGDIOBJ deleted = nullptr;
    {
        CBrush brush(RGB(1, 2, 3));
        deleted = brush.GetSafeHandle();
        ASSERT_NE(deleted, nullptr);
    }
    // GetObjectType returns 0 for a handle that no longer names an object.
    EXPECT_EQ(::GetObjectType(deleted), 0u) << "the owner deletes its brush";

    CPen pen(PS_SOLID, 1, RGB(4, 5, 6));
    // From here the test owns the pen and has to delete it itself; the wrapper's destructor has
    // nothing left to delete.
    HGDIOBJ handedOver = pen.Detach();
    EXPECT_EQ(pen.GetSafeHandle(), nullptr);
    // No owner is registered for the handle now, so this lookup makes a temporary wrapper, which
    // the next line discards.
    EXPECT_EQ(CGdiObject::FromHandle(handedOver)->GetSafeHandle(), handedOver);
    AfxDeleteTempMaps();
    EXPECT_EQ(::GetObjectType(handedOver), DWORD(OBJ_PEN)) << "temporary wrappers never delete";
    ::DeleteObject(handedOver);
}

TEST(GdiObjects, FromHandleFindsTheOwnerOrMakesATemporaryOfTheRightKind)
{
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(90, L"Arial"));
    // The owner is entered in the handle map, so both the typed and the base lookup return the
    // very object and not a second wrapper.
    EXPECT_EQ(CFont::FromHandle(font), &font);
    EXPECT_EQ(CGdiObject::FromHandle(font.m_hObject), &font);

    HBRUSH stock = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
    CGdiObject* temporary = CGdiObject::FromHandle(stock);
    ASSERT_NE(temporary, nullptr);
    // The class follows the kind of the handle: asked through CGdiObject, a brush handle still
    // gives a CBrush.
    EXPECT_TRUE(temporary->IsKindOf(RUNTIME_CLASS(CBrush)));
    EXPECT_EQ(CGdiObject::FromHandle(stock), temporary) << "one temporary per handle";
    EXPECT_EQ(CGdiObject::FromHandle(nullptr), nullptr);

    // Once the owner lets go, the handle is no longer its.
    HGDIOBJ handle = font.Detach();
    EXPECT_NE(CGdiObject::FromHandle(handle), &font);
    ::DeleteObject(handle);
}

TEST(GdiObjects, SafeHandlesOfNullPointersAreNull)
{
    EXPECT_EQ(Opaque<CPen>(nullptr)->GetSafeHandle(), nullptr);
    EXPECT_EQ(Opaque<CDC>(nullptr)->GetSafeHdc(), nullptr);
}

TEST(CDC, FillSolidRectLeavesTheBackgroundColourSetToTheFillColour)
{
    Canvas canvas(40, 30);
    // A different colour is set first, so that the later check can only pass if the fill itself
    // changed the background.
    canvas.dc.SetBkColor(RGB(0, 255, 0));
    const COLORREF fill = RGB(10, 20, 30);
    // The rectangle covers x 5 to 14 and y 5 to 9. The checks below read its first and last pixel
    // and the neighbours just outside.
    CRect rect(5, 5, 15, 10);
    canvas.dc.FillSolidRect(rect, fill);

    EXPECT_EQ(canvas.dc.GetBkColor(), fill);
    EXPECT_EQ(canvas.dc.GetPixel(5, 5), fill);
    EXPECT_EQ(canvas.dc.GetPixel(14, 9), fill);
    EXPECT_EQ(canvas.dc.GetPixel(15, 9), kWhite) << "right edge is exclusive";
    EXPECT_EQ(canvas.dc.GetPixel(14, 10), kWhite) << "bottom edge is exclusive";

    canvas.dc.FillSolidRect(20, 20, 3, 3, RGB(1, 1, 1));
    EXPECT_EQ(canvas.dc.GetBkColor(), RGB(1, 1, 1));
}

TEST(CDC, Draw3dRectPaintsTopLeftAndBottomRightEdges)
{
    Canvas canvas(20, 20);
    const COLORREF tl = RGB(200, 0, 0);
    const COLORREF br = RGB(0, 0, 200);
    // The frame's pixels run from x 2 to 11 and y 3 to 9, as the right and bottom coordinates are
    // exclusive.
    canvas.dc.Draw3dRect(CRect(2, 3, 12, 10), tl, br);

    struct Case { int x, y; COLORREF expected; const char* where; };
    // The two shared corners go to the bottom-right colour: (11, 3) and (2, 9) are br, so the tl
    // edges end one pixel before them. The last entries check that neither the inside nor the
    // surroundings are painted.
    const Case cases[] = {
        {2, 3, tl, "top-left corner"},     {6, 3, tl, "top edge"},
        {2, 6, tl, "left edge"},           {11, 3, br, "top-right corner"},
        {2, 9, br, "bottom-left corner"},  {11, 9, br, "bottom-right corner"},
        {11, 6, br, "right edge"},         {6, 9, br, "bottom edge"},
        {6, 6, kWhite, "inside"},          {12, 6, kWhite, "right of the frame"},
        {6, 10, kWhite, "below the frame"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(canvas.dc.GetPixel(c.x, c.y), c.expected) << c.where;
}

TEST(CDC, SelectObjectReturnsThePreviousObjectOfEachKind)
{
    Canvas canvas(4, 4);
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen blue(PS_SOLID, 1, RGB(0, 0, 255));

    CPen* original = canvas.dc.SelectObject(&red);
    ASSERT_NE(original, nullptr);
    EXPECT_TRUE(original->IsKindOf(RUNTIME_CLASS(CPen)));
    // A new DC starts with the stock black pen. No wrapper owns it, so a temporary is returned,
    // which must still be typed as a CPen.
    EXPECT_EQ(original->GetSafeHandle(), ::GetStockObject(BLACK_PEN));
    EXPECT_EQ(canvas.dc.SelectObject(&blue), &red) << "an owned pen comes back as its owner";
    EXPECT_EQ(canvas.dc.GetCurrentPen(), &blue);
    // The pens are destroyed before the canvas, so neither may still be selected by then.
    canvas.dc.SelectObject(original);

    CBrush brush(RGB(9, 9, 9));
    CBrush* previousBrush = canvas.dc.SelectObject(&brush);
    EXPECT_EQ(previousBrush->GetSafeHandle(), ::GetStockObject(WHITE_BRUSH));
    // Selecting the stock brush also frees the test's own brush from the DC before it is
    // destroyed.
    CGdiObject* stock = canvas.dc.SelectStockObject(NULL_BRUSH);
    EXPECT_EQ(stock, &brush);

    CRgn region;
    region.CreateRectRgn(0, 0, 2, 2);
    // For a region the result is the kind of clipping area that arises, not the previous object.
    EXPECT_EQ(canvas.dc.SelectObject(&region), SIMPLEREGION);
    CRect clip;
    EXPECT_EQ(canvas.dc.GetClipBox(&clip), SIMPLEREGION);
    EXPECT_EQ(clip, CRect(0, 0, 2, 2));
}

TEST(CDC, SaveDCAndRestoreDCBringBackColoursAndObjects)
{
    Canvas canvas(4, 4);
    canvas.dc.SetTextColor(RGB(1, 2, 3));
    // SaveDC returns a level, which is 0 only on failure; RestoreDC takes it to go back to exactly
    // this state.
    int saved = canvas.dc.SaveDC();
    ASSERT_NE(saved, 0);
    CFont font;
    font.CreatePointFont(100, L"Arial");
    CFont* before = canvas.dc.SelectObject(&font);
    canvas.dc.SetTextColor(RGB(4, 5, 6));
    canvas.dc.SetBkMode(TRANSPARENT);

    // Restoring also deselects the font, so it can be deleted at the end of the test.
    EXPECT_TRUE(canvas.dc.RestoreDC(saved));
    EXPECT_EQ(canvas.dc.GetTextColor(), RGB(1, 2, 3));
    EXPECT_EQ(canvas.dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(canvas.dc.GetCurrentFont(), before);
}

TEST(CDC, SettingsReachBothDCsAndQueriesReadTheAttributeDC)
{
    // The two DCs start with different text colours, so each result shows which of them was read.
    HDC output = ::CreateCompatibleDC(nullptr);
    HDC attributes = ::CreateCompatibleDC(nullptr);
    ::SetTextColor(output, RGB(1, 1, 1));
    ::SetTextColor(attributes, RGB(2, 2, 2));
    CDC dc;
    dc.SetOutputDC(output);
    dc.SetAttribDC(attributes);

    EXPECT_EQ(dc.SetTextColor(RGB(3, 3, 3)), RGB(2, 2, 2)) << "previous value of the attribute DC";
    EXPECT_EQ(::GetTextColor(output), RGB(3, 3, 3));
    EXPECT_EQ(::GetTextColor(attributes), RGB(3, 3, 3));
    ::SetTextColor(attributes, RGB(7, 7, 7));
    // Only the attribute DC was changed, past the wrapper. The output DC still holds RGB(3, 3, 3),
    // so reading 7 shows where the query goes.
    EXPECT_EQ(dc.GetTextColor(), RGB(7, 7, 7));

    // The wrapper lets go of both handles first, because the test deletes the DCs itself.
    dc.ReleaseAttribDC();
    dc.ReleaseOutputDC();
    ::DeleteDC(output);
    ::DeleteDC(attributes);
}

TEST(CDC, DrawTextCalcRectFitsTheTextAndDrawsNothing)
{
    Canvas canvas(200, 100);
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(100, L"Arial"));
    canvas.dc.SelectObject(&font);
    TEXTMETRIC metrics = {};
    ASSERT_TRUE(canvas.dc.GetTextMetrics(&metrics));

    // The rectangle starts empty at (10, 10). Measuring moves only its right and bottom edges, so
    // the top-left corner must stay.
    CRect single(10, 10, 10, 10);
    int height = canvas.dc.DrawText(L"Wall 12", -1, &single, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(height, metrics.tmHeight);
    EXPECT_EQ(single.Height(), metrics.tmHeight);
    EXPECT_EQ(single.TopLeft(), CPoint(10, 10));
    EXPECT_EQ(single.Width(), canvas.dc.GetTextExtent(CString(L"Wall 12")).cx);

    // With word breaking the given width of 40 is the limit at which lines wrap, and the height is
    // what gets computed.
    CRect wrapped(0, 0, 40, 0);
    int wrappedHeight = canvas.dc.DrawText(CString(L"one two three four"), &wrapped,
        DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GE(wrappedHeight, 2 * metrics.tmHeight) << "narrow rectangle: several lines";

    // Every third pixel in each direction is read, 34 rows of 67, which samples the whole canvas
    // without reading all 20000 pixels.
    for (int y = 0; y < 100; y += 3) {
        for (int x = 0; x < 200; x += 3)
            ASSERT_EQ(canvas.dc.GetPixel(x, y), kWhite) << "DT_CALCRECT drew at " << x << "," << y;
    }
}

TEST(CFont, PointFontsAreConvertedToTheDCsLogicalUnits)
{
    Canvas canvas(4, 4);
    const int dpi = canvas.dc.GetDeviceCaps(LOGPIXELSY);
    CFont pixels;
    ASSERT_TRUE(pixels.CreatePointFont(120, L"Arial", &canvas.dc));
    LOGFONT logFont = {};
    ASSERT_GT(pixels.GetLogFont(&logFont), 0);
    // The size is in tenths of a point, 720 to the inch. At 96 dpi, 120 gives 96 * 120 / 720 = 16,
    // stored as -16 because a negative height means character height without internal leading.
    EXPECT_EQ(logFont.lfHeight, -::MulDiv(dpi, 120, 720));
    EXPECT_STREQ(logFont.lfFaceName, L"Arial");

    // In twips 12 points are 240 units, whatever the screen's resolution.
    canvas.dc.SetMapMode(MM_TWIPS);
    CFont twips;
    ASSERT_TRUE(twips.CreatePointFont(120, L"Arial", &canvas.dc));
    twips.GetLogFont(&logFont);
    // Rounding to whole device pixels can shift the result; one pixel at 96 dpi is 15 twips. The
    // sign stays negative although y grows upwards in this mode.
    EXPECT_NEAR(logFont.lfHeight, -240, 15);
}

TEST(CDC, MappingConvertsPointsWithOriginsAndSizesWithout)
{
    Canvas canvas(4, 4);
    // The mode comes first, since extents can be set only in the isotropic and anisotropic modes.
    canvas.dc.SetMapMode(MM_ANISOTROPIC);
    canvas.dc.SetWindowExt(100, 100);
    canvas.dc.SetViewportExt(200, 50);
    EXPECT_EQ(canvas.dc.SetViewportOrg(30, 40), CPoint(0, 0));
    EXPECT_EQ(canvas.dc.GetViewportOrg(), CPoint(30, 40));

    CPoint point(10, 10);
    canvas.dc.LPtoDP(&point);
    // x is scaled by 200 / 100 and y by 50 / 100, then the origin is added: 10 * 2 + 30 = 50 and
    // 10 / 2 + 40 = 45.
    EXPECT_EQ(point, CPoint(50, 45));
    canvas.dc.DPtoLP(&point);
    EXPECT_EQ(point, CPoint(10, 10));

    CSize size(10, 10);
    canvas.dc.LPtoDP(&size);
    // A size has no position, so only the scale applies: 20 and 5, without the origin.
    EXPECT_EQ(size, CSize(20, 5));
    canvas.dc.DPtoLP(&size);
    EXPECT_EQ(size, CSize(10, 10));

    CRect rect(0, 0, 10, 20);
    canvas.dc.LPtoDP(&rect);
    // Both corners are converted as points: (0, 0) becomes (30, 40) and (10, 20) becomes (50, 50).
    EXPECT_EQ(rect, CRect(30, 40, 50, 50));
}

TEST(CDC, ClippingLimitsWhatIsPainted)
{
    Canvas canvas(30, 30);
    EXPECT_EQ(canvas.dc.IntersectClipRect(5, 5, 25, 25), SIMPLEREGION);
    // Cutting a hole leaves an area that is no longer one rectangle, while its bounding box below
    // stays the same.
    EXPECT_EQ(canvas.dc.ExcludeClipRect(10, 10, 15, 15), COMPLEXREGION);
    CRect box;
    canvas.dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(5, 5, 25, 25));
    EXPECT_FALSE(canvas.dc.PtVisible(12, 12));

    // The fill asks for the whole canvas. Point (2, 2) lies outside the clip, (7, 7) in the
    // remaining ring and (12, 12) in the hole.
    canvas.dc.FillSolidRect(0, 0, 30, 30, RGB(0, 0, 0));
    EXPECT_EQ(canvas.dc.GetPixel(2, 2), kWhite);
    EXPECT_EQ(canvas.dc.GetPixel(7, 7), RGB(0, 0, 0));
    EXPECT_EQ(canvas.dc.GetPixel(12, 12), kWhite);

    EXPECT_EQ(canvas.dc.SelectClipRgn(nullptr), SIMPLEREGION) << "null region: no clipping";
    canvas.dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(0, 0, 30, 30));
}

TEST(CDC, FromHandleGivesTheOwnerOrOneTemporaryThatLeavesTheDCAlive)
{
    CDC owner;
    ASSERT_TRUE(owner.CreateCompatibleDC(nullptr));
    EXPECT_EQ(CDC::FromHandle(owner.m_hDC), &owner);

    HDC raw = ::CreateCompatibleDC(nullptr);
    CDC* temporary = CDC::FromHandle(raw);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(CDC::FromHandle(raw), temporary);
    // A temporary uses the same handle for output and for attributes.
    EXPECT_EQ(temporary->m_hAttribDC, raw);
    CDC::DeleteTempMap();
    // GetDeviceCaps returns 0 for an invalid DC, so a nonzero value shows that raw survived the
    // emptying of the map.
    EXPECT_NE(::GetDeviceCaps(raw, BITSPIXEL), 0) << "the temporary did not delete the DC";
    EXPECT_TRUE(::DeleteDC(raw));

    EXPECT_TRUE(owner.DeleteDC());
    EXPECT_EQ(owner.m_hDC, nullptr);
    // The first call cleared the handle, so a second one has nothing to delete and reports
    // failure.
    EXPECT_FALSE(owner.DeleteDC());
}

TEST(CRgn, CombinesAndAnswersHitTests)
{
    CRgn left;
    CRgn right;
    CRgn both;
    left.CreateRectRgn(0, 0, 10, 10);
    right.CreateRectRgn(20, 0, 30, 10);
    // CombineRgn writes into an existing region, so the target is created empty first; the copy
    // below needs the same.
    both.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(both.CombineRgn(&left, &right, RGN_OR), COMPLEXREGION);
    CRect box;
    EXPECT_EQ(both.GetRgnBox(&box), COMPLEXREGION);
    EXPECT_EQ(box, CRect(0, 0, 30, 10));
    EXPECT_TRUE(both.PtInRegion(25, 5));
    // Point (15, 5) is inside the bounding box but in the gap between the squares, so the test
    // must follow the real shape.
    EXPECT_FALSE(both.PtInRegion(15, 5));
    EXPECT_EQ(both.OffsetRgn(CPoint(5, 0)), COMPLEXREGION);
    // The shift moves the right square from x 20-29 to x 25-34, so 32 is inside only afterwards.
    EXPECT_TRUE(both.PtInRegion(32, 5));
    CRgn copy;
    copy.CreateRectRgn(0, 0, 0, 0);
    copy.CopyRgn(&both);
    EXPECT_TRUE(copy.EqualRgn(&both));
}

TEST(CBitmap, LoadBitmapTakesTheUserInterfaceLanguage)
{
    // The language stays set after a load, so the one in force at the start is remembered and set
    // again after the loop.
    const LANGID saved = AfxGetUILanguage();
    struct Case { LANGID language; COLORREF expected; };
    const Case cases[] = {
        {MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), RGB(255, 0, 0)},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), RGB(0, 0, 255)},
    };
    for (const Case& c : cases) {
        AfxSetUILanguage(c.language);
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBitmap(IDB_GDI_TEST_LANGUAGE));
        BITMAP info = {};
        // On success GetBitmap returns the number of bytes it filled in.
        ASSERT_EQ(bitmap.GetBitmap(&info), int(sizeof(info)));
        EXPECT_EQ(info.bmWidth, 6);
        EXPECT_EQ(info.bmHeight, 4);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* previous = dc.SelectObject(&bitmap);
        EXPECT_EQ(dc.GetPixel(3, 2), c.expected) << "language " << c.language;
        dc.SelectObject(previous);
    }
    AfxSetUILanguage(saved);

    CBitmap missing;
    EXPECT_FALSE(missing.LoadBitmap(21999));
    // A failed load must leave the wrapper without a handle.
    EXPECT_EQ(missing.GetSafeHandle(), nullptr);
}

TEST(CBitmap, PackedDIBsThatDoNotHoldTheirRowsAreRefused)
{
    // The header and the bits lie directly behind each other, as in a packed DIB. The 64 bytes
    // exceed the 48 needed, so the size passed in decides the result, not the real buffer.
    struct {
        BITMAPINFOHEADER header;
        BYTE bits[64];
    } dib = {};
    dib.header.biSize = sizeof(BITMAPINFOHEADER);
    dib.header.biWidth = 4;
    dib.header.biHeight = 4;
    dib.header.biPlanes = 1;
    dib.header.biBitCount = 24;
    auto* info = reinterpret_cast<const BITMAPINFO*>(&dib);

    // 4 rows of 12 bytes need 48 bytes after the header.
    HBITMAP whole = AfxCreateBitmapFromPackedDIB(info, sizeof(BITMAPINFOHEADER) + 48, TRUE);
    EXPECT_NE(whole, nullptr);
    ::DeleteObject(whole);
    // One byte short is enough for a refusal, whichever value the last argument has.
    EXPECT_EQ(AfxCreateBitmapFromPackedDIB(info, sizeof(BITMAPINFOHEADER) + 47, TRUE), nullptr);
    EXPECT_EQ(AfxCreateBitmapFromPackedDIB(info, sizeof(BITMAPINFOHEADER) + 47, FALSE), nullptr);

    dib.header.biBitCount = 8;
    dib.header.biClrUsed = 300;  // more colours than 8 bits can index
    // The full 104 bytes are offered here. A table of 300 four-byte entries would need 1200, so it
    // could not fit either.
    EXPECT_EQ(AfxCreateBitmapFromPackedDIB(info, sizeof(dib), TRUE), nullptr);
}
