// Tests of the wall view's drawing surface on its own: a text drawn where
// only some parts of its box show leaves there the pixels GDI leaves when
// it draws the whole text.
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


} // namespace
