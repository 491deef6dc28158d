// Tests of the wall view's drawing surface on its own: a text drawn where
// only some parts of its box show leaves there the pixels GDI leaves when
// it draws the whole text; a gradient filled into the pixels is GDI's.
#include "wall/WallCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kWidth = 220, kHeight = 40;
constexpr uint32_t kUnder = 0x00336699;

// A picture of the canvas's size filled with kUnder.
HDC Blank(CWallPaintBuffer& picture)
{
    HDC dc = picture.Prepare(kWidth, kHeight);
    if (dc) {
        ::GdiFlush();
        auto* pixels = static_cast<uint32_t*>(picture.Bits());
        std::fill(pixels, pixels + kWidth * kHeight, kUnder);
    }
    return dc;
}

// The first pixel inside "parts" (all of the picture when empty) where two
// pictures differ, as "x,y", or "" when none does.
std::string FirstDifference(const CWallPaintBuffer& a, const CWallPaintBuffer& b, const std::vector<CRect>& parts)
{
    const auto* pa = static_cast<const uint32_t*>(a.Bits());
    const auto* pb = static_cast<const uint32_t*>(b.Bits());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            bool inside = parts.empty();
            for (const CRect& part : parts)
                inside = inside || part.PtInRect(CPoint(x, y));
            if (inside && pa[y * kWidth + x] != pb[y * kWidth + x])
                return std::to_string(x) + "," + std::to_string(y);
        }
    return "";
}

// Whether the picture shows anything but kUnder inside the parts.
bool Inked(const CWallPaintBuffer& picture, const std::vector<CRect>& parts)
{
    CWallPaintBuffer blank;
    Blank(blank);
    return !FirstDifference(picture, blank, parts).empty();
}

// On a busy wall a face's texts show only where other faces leave them,
// and run past their box: only the characters whose ink can reach what
// shows of the box are drawn. Where it shows, the text must be what GDI
// draws of the whole string clipped to the box: glyphs reaching left or
// right past their cell (f, j, italic-like overhangs), CJK glyphs, and
// texts GDI places by their neighbours (right-to-left, combining marks),
// which are drawn whole.
TEST(WallCanvasText, WhereItShowsATextIsWhatTheWholeStringDraws)
{
    const wchar_t* faces[] = {L"Tahoma", L"SimSun"};
    const wchar_t* texts[] = {L"Window position:<10240,5760>", L"fjy_Wgq{|}jjffff/\\//", L"\x4FE1\x53F7\x6E90\xFF1A\x8F93\x5165 1x",
                              L"\x05E9\x05DC\x05D5\x05DD abc def", L"e\x0301te\x0301 caf\x00E9 ffj"};
    // The box is (10, 5) - (100, 24); the texts start at x 12 and run past it.
    const FaceBox box{10.0f, 5.0f, 90.0f, 19.0f};
    struct Shown {
        std::vector<CRect> parts;
        const char* what;
    };
    const Shown shown[] = {
        {{}, "the whole box"},
        {{CRect(40, 0, 60, 40)}, "its middle"},
        {{CRect(0, 0, 25, 12), CRect(70, 10, 200, 30)}, "its start above, its end below"},
        {{CRect(95, 0, 120, 40)}, "its last pixels and past it"},
        {{CRect(11, 0, 13, 40)}, "the first glyph's first pixels"},
        {{CRect(52, 0, 53, 40)}, "one column"},
        {{CRect(150, 0, 200, 40)}, "only past the box"},
    };
    const FaceColour colour{255, 250, 240, 20};
    int inked = 0;
    for (const wchar_t* face : faces) {
        const HFONT font = ::CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                         CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
        ASSERT_NE(nullptr, font);
        for (const wchar_t* text : texts) {
            CWallPaintBuffer whole;
            HDC wholeDc = Blank(whole);
            ASSERT_NE(nullptr, wholeDc);
            HGDIOBJ old = ::SelectObject(wholeDc, font);
            ::SetBkMode(wholeDc, TRANSPARENT);
            ::SetTextColor(wholeDc, RGB(colour.r, colour.g, colour.b));
            const RECT clip{10, 5, 100, 24};
            ::ExtTextOutW(wholeDc, 12, 5, ETO_CLIPPED, &clip, text, static_cast<UINT>(lstrlenW(text)), nullptr);
            ::SelectObject(wholeDc, old);
            ::GdiFlush();
            for (const Shown& s : shown) {
                CWallPaintBuffer drawn;
                HDC dc = Blank(drawn);
                ASSERT_NE(nullptr, dc);
                {
                    CWallCanvas canvas(dc, drawn.Bits(), kWidth, kHeight, CPoint());
                    canvas.LimitTo(s.parts.empty() ? nullptr : &s.parts);
                    canvas.Text(text, face, box, colour);
                    canvas.Pixels();
                }
                EXPECT_EQ("", FirstDifference(drawn, whole, s.parts))
                    << "face " << static_cast<int>(face[0]) << ", text " << static_cast<int>(text[0]) << ", " << s.what;
                inked += Inked(whole, s.parts) ? 1 : 0;
            }
        }
        ::DeleteObject(font);
    }
    // The cases compare glyphs, not two empty pictures.
    EXPECT_GT(inked, 50);
}


// A title gradient is filled into the pixels from rows GDI gave once for
// its colours and height: it must leave every byte GDI's gradient fill
// leaves over the whole rectangle, at every height (1 row, rows that do not
// divide the colours' steps), and only the parts that show where the
// canvas is limited to them.
TEST(WallCanvasGradient, TheRowsFilledAreGdisGradient)
{
    struct Case {
        FaceColour top, bottom;
        int height;
    };
    const Case cases[] = {
        {{255, 48, 48, 105}, {255, 48, 48, 65}, 19},
        {{255, 188, 188, 255}, {255, 188, 188, 205}, 20},
        {{255, 0, 0, 0}, {255, 255, 255, 255}, 36},
        {{255, 255, 10, 3}, {255, 7, 250, 128}, 13},
        {{255, 90, 91, 92}, {255, 93, 90, 91}, 2},
        {{255, 200, 100, 50}, {255, 10, 20, 30}, 1},
    };
    const std::vector<CRect> limits[] = {{}, {CRect(0, 0, 40, 40), CRect(100, 10, 150, 12)}};
    for (const Case& c : cases) {
        const CRect rect(7, 2, 180, 2 + c.height);
        CWallPaintBuffer gdi;
        HDC gdiDc = Blank(gdi);
        ASSERT_NE(nullptr, gdiDc);
        TRIVERTEX vertices[2] = {
            {rect.left, rect.top, static_cast<COLOR16>(c.top.r << 8), static_cast<COLOR16>(c.top.g << 8),
             static_cast<COLOR16>(c.top.b << 8), 0xFF00},
            {rect.right, rect.bottom, static_cast<COLOR16>(c.bottom.r << 8), static_cast<COLOR16>(c.bottom.g << 8),
             static_cast<COLOR16>(c.bottom.b << 8), 0xFF00}};
        GRADIENT_RECT spans = {0, 1};
        ASSERT_TRUE(::GradientFill(gdiDc, vertices, 2, &spans, 1, GRADIENT_FILL_RECT_V));
        ::GdiFlush();
        for (const std::vector<CRect>& limit : limits) {
            CWallPaintBuffer filled;
            HDC dc = Blank(filled);
            ASSERT_NE(nullptr, dc);
            {
                CWallCanvas canvas(dc, filled.Bits(), kWidth, kHeight, CPoint());
                canvas.LimitTo(limit.empty() ? nullptr : &limit);
                canvas.VerticalGradient(rect, c.top, c.bottom);
                canvas.Pixels();
            }
            EXPECT_EQ("", FirstDifference(filled, gdi, limit)) << "height " << c.height << ", limited " << !limit.empty();
            EXPECT_TRUE(Inked(gdi, limit));
        }
    }
}

} // namespace
