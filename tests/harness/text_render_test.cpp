// Chinese text must render as glyphs, through GDI and GDI+, with the faces
// the program names: a window draws "中文 ABC" both ways and is captured.
#include <windows.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include "tests/support/screenshot.h"
#include "tests/support/message_pump.h"

namespace {

// White has equal channels, so the ink checks compare correctly whichever order a captured pixel
// holds red and blue in.
constexpr COLORREF kBackground = RGB(255, 255, 255);

// A plain white window that paints nothing on its own.
HWND CreateCanvas(int width, int height)
{
    // A window class name can be registered only once per process, so the flag outlives the call.
    // It is set from the result, so a failed registration is tried again on the next call.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = L"OrvantaTestCanvas";
        registered = RegisterClassW(&wc) != 0;
    }
    // A popup has no frame, so the client area is exactly width by height and the coordinates
    // drawn at are the ones captured.
    HWND hwnd = CreateWindowExW(WS_EX_TOPMOST, L"OrvantaTestCanvas", L"canvas", WS_POPUP | WS_VISIBLE, 0, 0,
                                width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Messages left over from showing the window are handled before the caller draws; a background
    // erase arriving later would paint white over the text.
    testsupport::PumpMessages();
    return hwnd;
}

void DrawGdi(HDC dc, const wchar_t* face, int x, int y, const wchar_t* text)
{
    // A negative height asks for a character height of 28 pixels rather than a cell height, which
    // matches the 28-pixel font in DrawGdiPlus.
    HFONT font = CreateFontW(-28, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, face);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutW(dc, x, y, text, lstrlenW(text));
    // The old font goes back first, because GDI does not delete a font that is still selected into
    // a device context.
    SelectObject(dc, old);
    DeleteObject(font);
}

void DrawGdiPlus(HDC dc, const wchar_t* face, float x, float y, const wchar_t* text)
{
    Gdiplus::Graphics g(dc);
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    Gdiplus::FontFamily family(face);
    Gdiplus::Font font(&family, 28.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    Gdiplus::SolidBrush brush(Gdiplus::Color(255, 0, 0, 160));
    g.DrawString(text, -1, &font, Gdiplus::PointF(x, y), &brush);
}

// Counts the pixels that differ from the background; right and bottom are excluded. The faint edge
// pixels of antialiased text count as full ink.
int InkIn(const testsupport::WindowPixels& px, int left, int top, int right, int bottom)
{
    int ink = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            ink += px.At(x, y) != (kBackground & 0xFFFFFF);
    return ink;
}

// Ink pattern of one cell, to tell two glyphs apart: a missing glyph draws
// the same box for every character.
std::vector<bool> Pattern(const testsupport::WindowPixels& px, int left, int top, int size)
{
    // One bit per pixel, row by row, so two cells of equal size compare by shape alone, without
    // regard to colour.
    std::vector<bool> bits;
    for (int y = top; y < top + size; ++y)
        for (int x = left; x < left + size; ++x)
            bits.push_back(px.At(x, y) != (kBackground & 0xFFFFFF));
    return bits;
}

// Keeps GDI+ started for the length of each test. GDI+ objects must be gone before TearDown, which
// holds because DrawGdiPlus keeps its own as locals.
class TextRender : public testing::Test {
protected:
    void SetUp() override
    {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(token_); }
    ULONG_PTR token_ = 0;
};

TEST_F(TextRender, ChineseDrawsAsGlyphsWithGdiAndGdiPlus)
{
    HWND hwnd = CreateCanvas(520, 260);
    ASSERT_NE(hwnd, nullptr);
    HDC dc = GetDC(hwnd);
    RECT all = {0, 0, 520, 260};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawGdi(dc, L"宋体", 10, 10, L"中文 ABC");
    DrawGdi(dc, L"Arial", 10, 60, L"中文 ABC");
    DrawGdiPlus(dc, L"Microsoft YaHei", 10, 120, L"中文 ABC");
    // Single characters in separate cells, to compare their shapes.
    DrawGdi(dc, L"宋体", 300, 10, L"中");
    DrawGdi(dc, L"宋体", 360, 10, L"文");
    DrawGdiPlus(dc, L"Microsoft YaHei", 300, 120, L"中");
    DrawGdiPlus(dc, L"Microsoft YaHei", 360, 120, L"文");
    // GDI may batch drawing calls, so they are flushed before the window is captured.
    GdiFlush();
    ReleaseDC(hwnd, dc);

    auto px = testsupport::CaptureClient(hwnd);
    ASSERT_EQ(px.width, 520);
    std::wstring shot = testsupport::SaveScreenshot(hwnd, "harness_chinese_text");
    EXPECT_FALSE(shot.empty());

    // Two 28-pixel characters starting at x = 10 end near 66, so the columns 10 to 70 hold 中文 and
    // those from 80 hold ABC.
    EXPECT_GT(InkIn(px, 10, 10, 70, 45), 40) << "GDI 宋体: no ink where 中文 is";
    EXPECT_GT(InkIn(px, 10, 60, 70, 95), 40) << "GDI Arial: no ink where 中文 is";
    EXPECT_GT(InkIn(px, 10, 120, 70, 160), 40) << "GDI+: no ink where 中文 is";
    EXPECT_GT(InkIn(px, 80, 10, 200, 45), 40) << "GDI: no ink where ABC is";
    EXPECT_EQ(InkIn(px, 0, 200, 520, 260), 0) << "ink where nothing was drawn";

    // Each character starts at the corner of its own cell, so a fallback box would give identical
    // patterns. The cells start 60 pixels apart and are at most 38 wide, so they never overlap.
    EXPECT_NE(Pattern(px, 300, 10, 34), Pattern(px, 360, 10, 34)) << "GDI draws 中 and 文 alike: boxes";
    EXPECT_NE(Pattern(px, 300, 120, 38), Pattern(px, 360, 120, 38)) << "GDI+ draws 中 and 文 alike: boxes";
    DestroyWindow(hwnd);
}

} // namespace
