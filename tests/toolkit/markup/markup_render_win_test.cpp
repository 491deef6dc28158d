// Markup rendering through the GDI device context into a 32-bit bitmap: the
// border, solid and gradient fills, frames, clipping, fonts and the device
// context's clip region and line rules; and rounded frames through the
// system's GDI+, the default drawing.
#include <windows.h>

#include "markup_test_support.h"
#include "tests/toolkit/pixel_canvas.h"
#include "toolkit/markup/MarkupDrawing.h"

using toolkittest::PixelCanvas;

namespace {

// A context drawing with plain GDI, and a tree parsed in it.
struct RenderFixture {
    CKitMarkupContext* context = new CKitMarkupContext();
    ParseResult tree;
    explicit RenderFixture(const std::wstring& markup, bool bGdiPlus = false) {
        context->SetGdiPlusEnabled(bGdiPlus);
        ParseMarkupIn(context, markup, tree);
    }
    ~RenderFixture() {
        if (tree.root) tree.root->Release();
        tree.root = nullptr;
        context->Release();
    }
    // Measures with the rectangle's size, arranges into it and renders.
    void Render(PixelCanvas& canvas, const MarkupRect& rc) {
        auto* pRoot = MarkupCast<CKitMarkupUIElement>(tree.root);
        ASSERT_NE(pRoot, nullptr) << Narrow(tree.error);
        CKitMarkupDrawingContext dc(context, canvas.Handle());
        pRoot->Measure(&dc, rc.Width(), rc.Height());
        pRoot->Arrange(rc);
        pRoot->Render(&dc);
    }
};

constexpr COLORREF kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

}  // namespace

TEST_F(MarkupTest, BorderRendersFrameThenBackground) {
    RenderFixture f(
        L"<Border Background='Red' BorderBrush='Blue' BorderThickness='2' Width='50' Height='30' "
        L"HorizontalAlignment='Left' VerticalAlignment='Top'/>");
    PixelCanvas canvas(200, 100);
    f.Render(canvas, {0, 0, 200, 100});
    struct Pixel {
        int x, y;
        COLORREF color;
    } pixels[] = {{0, 0, kBlue},  {1, 1, kBlue},    {49, 29, kBlue},  {2, 2, kRed},
                  {25, 15, kRed}, {60, 15, kWhite}, {50, 15, kWhite}, {25, 30, kWhite}};
    for (const Pixel& p : pixels) EXPECT_EQ(canvas.At(p.x, p.y), p.color) << p.x << "," << p.y;

    // Without the alignments it sits in the middle of its slot.
    RenderFixture centred(L"<Border Background='Red' BorderBrush='Blue' BorderThickness='2' Width='50' Height='30'/>");
    PixelCanvas middle(200, 100);
    centred.Render(middle, {0, 0, 200, 100});
    EXPECT_EQ(middle.At(74, 50), kWhite);
    EXPECT_EQ(middle.At(75, 35), kBlue);
    EXPECT_EQ(middle.At(124, 64), kBlue);
    EXPECT_EQ(middle.At(100, 50), kRed);
    EXPECT_EQ(middle.At(125, 50), kWhite);
    EXPECT_EQ(middle.At(100, 65), kWhite);
}

TEST_F(MarkupTest, HorizontalGradientFill) {
    RenderFixture f(
        L"<Border Width='100' Height='10'><Border.Background>"
        L"<LinearGradientBrush StartPoint='0,0' EndPoint='1,0'>"
        L"<GradientStop Color='Black' Offset='0'/><GradientStop Color='White' Offset='1'/>"
        L"</LinearGradientBrush></Border.Background></Border>");
    PixelCanvas canvas(100, 10);
    f.Render(canvas, {0, 0, 100, 10});
    EXPECT_EQ(canvas.At(50, 5), RGB(127, 127, 127));
    EXPECT_EQ(canvas.At(0, 5), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(50, 0), RGB(127, 127, 127));  // one column, every row
    EXPECT_EQ(canvas.At(99, 9), RGB(252, 252, 252));
}

TEST_F(MarkupTest, GradientSpecialCases) {
    struct Case {
        const wchar_t* brush;
        int x, y;
        COLORREF color;
    } cases[] = {
        // start and end together: nothing is drawn
        {L"<LinearGradientBrush StartPoint='0.5,0.5' EndPoint='0.5,0.5'><GradientStop Color='Red'/>"
         L"<GradientStop Color='Blue' Offset='1'/></LinearGradientBrush>",
         10, 10, kWhite},
        // one stop fills flat
        {L"<LinearGradientBrush><GradientStop Color='Blue' Offset='0.7'/></LinearGradientBrush>", 19, 19, kBlue},
        // stops out of order are sorted; vertical only
        {L"<LinearGradientBrush StartPoint='0,0' EndPoint='0,1'><GradientStop Color='Blue' Offset='1'/>"
         L"<GradientStop Color='Red' Offset='0'/></LinearGradientBrush>",
         5, 0, RGB(242, 0, 12)},
        // diagonal by default: the top-left pixel is near the start colour
        {L"<LinearGradientBrush><GradientStop Color='Red' Offset='0'/>"
         L"<GradientStop Color='Blue' Offset='1'/></LinearGradientBrush>",
         0, 0, RGB(248, 0, 6)},
        // no stops: nothing
        {L"<LinearGradientBrush/>", 10, 10, kWhite},
    };
    for (const Case& c : cases) {
        RenderFixture f(std::wstring(L"<Border Width='20' Height='20'><Border.Background>") + c.brush +
                        L"</Border.Background></Border>");
        PixelCanvas canvas(20, 20);
        f.Render(canvas, {0, 0, 20, 20});
        EXPECT_EQ(canvas.At(c.x, c.y), c.color) << Narrow(c.brush);
    }
}

TEST_F(MarkupTest, GradientOfAHugeElementComputesOnlyWhatShows) {
    // 30000 x 30000 pixels would be a 3.6 GB bitmap; the visible 100 x 10 is drawn.
    RenderFixture f(
        L"<Border Width='30000' Height='30000' HorizontalAlignment='Left' VerticalAlignment='Top'>"
        L"<Border.Background><LinearGradientBrush StartPoint='0,0' EndPoint='1,0'>"
        L"<GradientStop Color='Black' Offset='0'/><GradientStop Color='White' Offset='1'/>"
        L"</LinearGradientBrush></Border.Background></Border>");
    PixelCanvas canvas(100, 10);
    f.Render(canvas, {0, 0, 100, 10});
    EXPECT_EQ(canvas.At(0, 5), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(99, 9), RGB(0, 0, 0));  // 99 / 30000 of the way: still black
}

TEST_F(MarkupTest, FramesAndSolidAlpha) {
    // Thickness 2,0,2,0 paints only the left and right columns; alpha is ignored.
    RenderFixture f(
        L"<Border BorderBrush='#800000FF' BorderThickness='2,0,2,0' Width='20' Height='10' "
        L"HorizontalAlignment='Left' VerticalAlignment='Top'/>");
    PixelCanvas canvas(30, 15);
    f.Render(canvas, {0, 0, 30, 15});
    EXPECT_EQ(canvas.At(0, 0), kBlue);
    EXPECT_EQ(canvas.At(1, 9), kBlue);
    EXPECT_EQ(canvas.At(18, 5), kBlue);
    EXPECT_EQ(canvas.At(10, 0), kWhite);
    EXPECT_EQ(canvas.At(10, 9), kWhite);
    EXPECT_EQ(canvas.At(20, 5), kWhite);
}

TEST_F(MarkupTest, RoundedFrameUsesTheLeftThicknessAllRound) {
    RenderFixture f(
        L"<Border BorderBrush='Blue' BorderThickness='4,1,1,1' CornerRadius='6' "
        L"Width='40' Height='30' HorizontalAlignment='Left' VerticalAlignment='Top'/>");
    PixelCanvas canvas(50, 40);
    f.Render(canvas, {0, 0, 50, 40});
    EXPECT_EQ(canvas.At(20, 0), kBlue);
    EXPECT_EQ(canvas.At(20, 2), kBlue);   // 4 wide at the top too, not 1
    EXPECT_EQ(canvas.At(37, 15), kBlue);  // and on the right
    EXPECT_EQ(canvas.At(20, 15), kWhite);
    EXPECT_EQ(canvas.At(0, 0), kWhite);  // the corner is round

    // The background is painted after the frame, inside the thickness.
    RenderFixture filled(
        L"<Border BorderBrush='Blue' Background='Red' BorderThickness='4,1,1,1' CornerRadius='6' "
        L"Width='40' Height='30' HorizontalAlignment='Left' VerticalAlignment='Top'/>");
    PixelCanvas inside(50, 40);
    filled.Render(inside, {0, 0, 50, 40});
    EXPECT_EQ(inside.At(20, 15), kRed);
    EXPECT_EQ(inside.At(20, 0), kBlue);
}

TEST_F(MarkupTest, HiddenAndClippedElementsDrawNothing) {
    RenderFixture f(
        L"<StackPanel><Border Height='10' Background='Red' Visibility='Hidden'/>"
        L"<Border Height='10' Background='Blue'/></StackPanel>");
    PixelCanvas canvas(20, 30);
    f.Render(canvas, {0, 0, 20, 30});
    EXPECT_EQ(canvas.At(5, 5), kWhite);
    EXPECT_EQ(canvas.At(5, 15), kBlue);

    // A child outside its parent's clip is not drawn.
    RenderFixture clipped(
        L"<Canvas Width='20' Height='20' ClipToBounds='True' HorizontalAlignment='Left' "
        L"VerticalAlignment='Top'><Border Canvas.Left='30' Width='10' Height='10' "
        L"Background='Red'/><Border Canvas.Left='15' Width='10' Height='10' Background='Blue'/>"
        L"</Canvas>");
    PixelCanvas wide(60, 30);
    clipped.Render(wide, {0, 0, 60, 30});
    EXPECT_EQ(wide.At(35, 5), kWhite);
    EXPECT_EQ(wide.At(17, 5), kBlue);
    EXPECT_EQ(wide.At(22, 5), kWhite);  // cut at the canvas edge
}

TEST_F(MarkupTest, DeviceContextClipAndLineRules) {
    PixelCanvas canvas(20, 20);
    CKitMarkupDeviceContext device(canvas.Handle(), canvas.Handle());
    HRGN__* hNone = device.SaveClipRegion();
    EXPECT_EQ(hNone, reinterpret_cast<HRGN>(static_cast<intptr_t>(-1)));
    device.IntersectClipRect({0, 0, 5, 5});
    device.RestoreClipRegion(hNone);
    MarkupRect box;
    device.GetClipBox(&box);
    EXPECT_EQ(box.right, 20);  // restoring -1 leaves it unclipped

    // With a clip region the saved copy comes back.
    device.IntersectClipRect({0, 0, 12, 12});
    HRGN__* hSaved = device.SaveClipRegion();
    EXPECT_NE(hSaved, hNone);
    device.IntersectClipRect({0, 0, 4, 4});
    device.RestoreClipRegion(hSaved);
    device.GetClipBox(&box);
    EXPECT_EQ(box, MarkupRect(0, 0, 12, 12));
    device.RestoreClipRegion(hNone);

    auto* pBlue = new CKitMarkupSolidColorBrush(kBlue);
    CKitMarkupDrawingContext dc(nullptr, canvas.Handle());
    MarkupStrokeStyle stroke;
    stroke.pBrush = pBlue;
    dc.DrawLine(0, 10, 20, 10, &stroke);  // thickness 0: nothing
    EXPECT_EQ(canvas.At(10, 10), kWhite);
    stroke.nThickness = 1;
    dc.DrawLine(0, 10, 20, 10, &stroke);
    EXPECT_EQ(canvas.At(10, 10), kBlue);
    dc.FillSolidRect({0, 0, 3, 3}, 0x800000FF);
    EXPECT_EQ(canvas.At(1, 1), kRed);
    pBlue->Release();
}

TEST_F(MarkupTest, FontsAreSharedByTheirDrawingFields) {
    CKitMarkupContext* pContext = new CKitMarkupContext();
    LOGFONTW font = *reinterpret_cast<const LOGFONTW*>(pContext->GetDefaultFont());
    font.lfHeight = -13;
    CKitMarkupFont* pFirst = pContext->GetFont(&font);
    font.lfUnderline = TRUE;
    font.lfCharSet = SYMBOL_CHARSET;
    CKitMarkupFont* pSame = pContext->GetFont(&font);
    font.lfWeight = FW_BOLD;
    CKitMarkupFont* pBold = pContext->GetFont(&font);
    EXPECT_EQ(pFirst, pSame);
    EXPECT_NE(pFirst, pBold);
    EXPECT_NE(pFirst->GetHandle(), nullptr);
    pFirst->Release();
    pSame->Release();
    // A released font leaves the list: the next request makes a new one.
    font.lfWeight = FW_NORMAL;
    CKitMarkupFont* pAgain = pContext->GetFont(&font);
    EXPECT_EQ(pAgain->GetRefCount(), 1);
    pAgain->Release();
    pBold->Release();
    pContext->Release();
}

TEST_F(MarkupTest, TabPositions) {
    const int stops[] = {10, 25};
    struct Case {
        int x, expected;
    } cases[] = {{0, 10}, {9, 10}, {10, 25}, {24, 25}, {25, 32}, {40, 48}};
    for (const Case& c : cases) {
        EXPECT_EQ(CKitMarkupDeviceContext::ComputeNextTab(c.x, 2, stops, 0, 8), c.expected) << c.x;
    }
    EXPECT_EQ(CKitMarkupDeviceContext::ComputeNextTab(33, 0, nullptr, 1, 8), 41);
}

TEST_F(MarkupTest, PrintedTextDropsBreaksAndKeepsAttributeCells) {
    PixelCanvas output(200, 40), attribute(10, 10);
    HFONT hFont = ::CreateFontW(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    HGDIOBJ hOldOutput = ::SelectObject(output.Handle(), hFont);
    HGDIOBJ hOldAttribute = ::SelectObject(attribute.Handle(), hFont);
    CKitMarkupDeviceContext device(output.Handle(), attribute.Handle());
    TEXTMETRICW metrics = {};
    ::GetTextMetricsW(attribute.Handle(), &metrics);
    std::wstring text = std::wstring(L"ab") + metrics.tmBreakChar + L"c";
    int x = 5, count = static_cast<int>(text.size()), rightFixup = 0;
    wchar_t characters[8] = {};
    int advances[8] = {};
    MarkupSize size = device.ComputeDeltas(x, text.c_str(), count, characters, advances, rightFixup);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(std::wstring(characters, 3), L"abc");
    SIZE whole = {};
    ::GetTextExtentPoint32W(attribute.Handle(), text.c_str(), static_cast<int>(text.size()), &whole);
    EXPECT_EQ(size.cx, whole.cx);  // the same line width as the attribute font gives
    EXPECT_EQ(advances[0] + advances[1] + advances[2], whole.cx);
    EXPECT_EQ(x, 5);

    device.DrawTextLine(text.c_str(), static_cast<int>(text.size()), {5, 5, 195, 35});
    bool inked = false;
    for (int px = 0; px < 200 && !inked; ++px) {
        for (int py = 0; py < 40 && !inked; ++py) inked = output.At(px, py) != kWhite;
    }
    EXPECT_TRUE(inked);
    ::SelectObject(output.Handle(), hOldOutput);
    ::SelectObject(attribute.Handle(), hOldAttribute);
    ::DeleteObject(hFont);
}

// The rounded frame drawn by GDI+ (the default drawing): each thickness
// covers exactly the outer pixels of the box, on all four sides, whether
// the pen's middle falls on a pixel edge (odd) or between pixels (even).
TEST_F(MarkupTest, RoundedFrameThroughGdiPlusStaysInItsBox) {
    for (int t = 1; t <= 3; ++t) {
        RenderFixture f(L"<Border BorderBrush='Blue' BorderThickness='" + std::to_wstring(t) +
                            L"' CornerRadius='4' Width='30' Height='20' HorizontalAlignment='Left' "
                            L"VerticalAlignment='Top'/>",
                        true);
        PixelCanvas canvas(36, 26);
        f.Render(canvas, {0, 0, 36, 26});
        for (int d = 0; d < t; ++d) {
            EXPECT_EQ(canvas.At(15, d), kBlue) << "top, thickness " << t << ", depth " << d;
            EXPECT_EQ(canvas.At(d, 10), kBlue) << "left, thickness " << t << ", depth " << d;
            EXPECT_EQ(canvas.At(29 - d, 10), kBlue) << "right, thickness " << t << ", depth " << d;
            EXPECT_EQ(canvas.At(15, 19 - d), kBlue) << "bottom, thickness " << t << ", depth " << d;
        }
        // Nothing inside the thickness, nothing outside the box.
        EXPECT_EQ(canvas.At(15, t), kWhite) << t;
        EXPECT_EQ(canvas.At(t, 10), kWhite) << t;
        EXPECT_EQ(canvas.At(29 - t, 10), kWhite) << t;
        EXPECT_EQ(canvas.At(15, 19 - t), kWhite) << t;
        EXPECT_EQ(canvas.At(30, 10), kWhite) << t;
        EXPECT_EQ(canvas.At(15, 20), kWhite) << t;
        EXPECT_EQ(canvas.At(0, 0), kWhite) << t;  // the corner is round
    }
}

// One Border with a gradient background and a rounded frame: the frame is
// drawn first and the background only inside it, so the whole frame shows.
TEST_F(MarkupTest, RoundedFrameKeepsItsSidesUnderAGradientBackground) {
    RenderFixture f(
        L"<Border BorderBrush='Blue' BorderThickness='1' CornerRadius='3' Width='30' Height='20' "
        L"HorizontalAlignment='Left' VerticalAlignment='Top'><Border.Background>"
        L"<LinearGradientBrush StartPoint='0,0' EndPoint='0,1'><GradientStop Color='Red' Offset='0'/>"
        L"<GradientStop Color='Yellow' Offset='1'/></LinearGradientBrush></Border.Background></Border>",
        true);
    PixelCanvas canvas(36, 26);
    f.Render(canvas, {0, 0, 36, 26});
    int frame = 0;
    for (int x = 4; x < 26; ++x) frame += (canvas.At(x, 0) == kBlue) + (canvas.At(x, 19) == kBlue);
    for (int y = 4; y < 16; ++y) frame += (canvas.At(0, y) == kBlue) + (canvas.At(29, y) == kBlue);
    EXPECT_EQ(frame, 2 * 22 + 2 * 12);  // every pixel of the four straight sides
    for (int y = 1; y < 19; ++y) {
        const COLORREF inside = canvas.At(15, y);
        EXPECT_EQ(GetRValue(inside), 255) << y;  // red to yellow, top to bottom
        EXPECT_EQ(GetBValue(inside), 0) << y;
    }
    EXPECT_LT(GetGValue(canvas.At(15, 1)), GetGValue(canvas.At(15, 18)));
    EXPECT_EQ(canvas.At(30, 10), kWhite);
    EXPECT_EQ(canvas.At(15, 20), kWhite);
}
