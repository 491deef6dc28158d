// Tests of the wall view's drawing surface on its own: a text drawn where
// only some parts of its box show leaves there the pixels GDI leaves when
// it draws the whole text, and so does a text copied from a kept picture;
// a gradient filled into the pixels is GDI's; fonts are not kept for every
// face name ever asked for.
#include "wall/WallCanvas.h"

#include "tests/support/process_memory.h"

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

// Face names come from stored layouts and the processor: a font and its
// characters' table (half a megabyte) were kept for every name for the
// process's life (3,000 names: 1.6 GB). Past a bound the least recently
// used half goes; a face still in use draws as it did.
TEST(WallCanvasText, FontsForManyFaceNamesAreNotAllKept)
{
    const FaceBox box{10.0f, 5.0f, 90.0f, 19.0f};
    const FaceColour colour{255, 250, 240, 20};
    auto draw = [&](const wchar_t* face, CWallPaintBuffer& picture) {
        HDC dc = Blank(picture);
        if (!dc)
            return false;
        CWallCanvas canvas(dc, picture.Bits(), kWidth, kHeight, CPoint());
        canvas.Text(L"Window 12 fjy", face, box, colour);
        canvas.Pixels();
        return true;
    };
    CWallPaintBuffer first, again, other;
    ASSERT_TRUE(draw(L"Tahoma", first));
    const size_t growth = testsupport::MemoryGrowthDuring([&] {
        for (int i = 0; i < 600; ++i) {
            const std::wstring face = L"Face name " + std::to_wstring(i);
            draw(face.c_str(), other);
            if (i % 10 == 0)
                draw(L"Tahoma", again);  // kept while in use
        }
    });
    EXPECT_LT(growth, 64 * testsupport::kMegabyte) << growth / testsupport::kMegabyte << " MB";
    EXPECT_LE(CWallCanvas::FontsKept(), 64u);
    ASSERT_TRUE(draw(L"Tahoma", again));
    EXPECT_EQ("", FirstDifference(first, again, {}));
    EXPECT_TRUE(Inked(again, {}));
}

// A text over a ground the caller names is copied from a picture GDI drew
// once of it over that ground, kept by text, face, colour and ground. Each
// case must leave, where it shows, every pixel GDI's own drawing of the
// whole string leaves: over a plain fill and a gradient through its rows,
// lines of other colours drawn across it before (one and two colours: the
// pictures over them serve; three: GDI draws), cut by the box and by parts
// that overlap, in two colours over two grounds in turn (a picture kept for
// one must not serve another), and drawn a second time from what was kept
// (a text is kept from its second drawing on; a face drawn whole draws
// its texts through GDI).
TEST(WallCanvasText, AKeptTextPictureIsWhatGdiDrawsOverTheSameGround)
{
    const wchar_t* faces[] = {L"Tahoma", L"SimSun"};
    const wchar_t* texts[] = {L"Window position:<10240,5760>", L"fjy_Wgq{|}jjffff/\\//",
                              L"\x4FE1\x53F7\x6E90\xFF1A\x8F93\x5165 1x", L"\x05E9\x05DC\x05D5\x05DD abc def",
                              L"e\x0301te\x0301 caf\x00E9 ffj", L"   "};
    const FaceBox box{10.0f, 5.0f, 90.0f, 19.0f};
    const RECT clip{10, 5, 100, 24};
    const FaceColour under{255, 0x33, 0x66, 0x99};
    struct Ground {
        const char* what;
        FaceColour fill;
        CRect gradient;
        // Lines of these colours drawn across the text before it (a
        // column at x 30, a row at y 12, a column at x 60).
        std::vector<FaceColour> lines;
    };
    const Ground grounds[] = {
        {"a fill", under, CRect(), {}},
        {"another fill", FaceColour{255, 250, 250, 250}, CRect(), {}},
        {"a gradient through its rows", under, CRect(0, 2, kWidth, 14), {}},
        {"a frame across it", under, CRect(0, 2, kWidth, 14), {FaceColour{255, 114, 115, 153}}},
        {"two colours across it", under, CRect(), {FaceColour{255, 114, 115, 153}, FaceColour{255, 0, 0, 0}}},
        {"three colours across it", under, CRect(),
         {FaceColour{255, 114, 115, 153}, FaceColour{255, 0, 0, 0}, FaceColour{255, 255, 0, 0}}},
    };
    const FaceColour colours[] = {{255, 250, 240, 20}, {255, 0, 0, 0}};
    const std::vector<CRect> shown[] = {{}, {CRect(20, 0, 60, 40), CRect(40, 8, 90, 30), CRect(0, 0, 25, 10)}};
    const FaceColour gradientTop{255, 48, 48, 105}, gradientBottom{255, 48, 48, 65};
    // The ground as the caller fills it.
    const auto lay = [&](CWallCanvas& canvas, const Ground& g) {
        canvas.Fill(CRect(0, 0, kWidth, kHeight), g.fill);
        if (!g.gradient.IsRectEmpty())
            canvas.VerticalGradient(g.gradient, gradientTop, gradientBottom);
        const CRect lines[] = {CRect(30, 0, 31, kHeight), CRect(0, 12, kWidth, 13), CRect(60, 0, 61, kHeight)};
        for (size_t k = 0; k < g.lines.size(); ++k)
            canvas.Fill(lines[k], g.lines[k]);
    };
    int inked = 0;
    // Cases whose second drawing over parts came from kept pictures: a
    // copying that never serves would pass every comparison.
    int copied = 0;
    for (const wchar_t* face : faces) {
        const HFONT font = ::CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                         CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
        ASSERT_NE(nullptr, font);
        for (const wchar_t* text : texts)
            for (const Ground& g : grounds)
                for (const FaceColour& colour : colours) {
                    CWallPaintBuffer gdi;
                    HDC gdiDc = Blank(gdi);
                    ASSERT_NE(nullptr, gdiDc);
                    {
                        CWallCanvas canvas(gdiDc, gdi.Bits(), kWidth, kHeight, CPoint());
                        lay(canvas, g);
                        canvas.Pixels();
                    }
                    HGDIOBJ old = ::SelectObject(gdiDc, font);
                    ::SetBkMode(gdiDc, TRANSPARENT);
                    ::SetTextColor(gdiDc, RGB(colour.r, colour.g, colour.b));
                    ::ExtTextOutW(gdiDc, 12, 5, ETO_CLIPPED, &clip, text, static_cast<UINT>(lstrlenW(text)), nullptr);
                    ::SelectObject(gdiDc, old);
                    ::GdiFlush();
                    CWallCanvas::TextGround ground;
                    ground.fill = g.fill;
                    ground.gradient = g.gradient;
                    ground.top = gradientTop;
                    ground.bottom = gradientBottom;
                    for (const std::vector<CRect>& parts : shown)
                        for (int turn = 0; turn < 2; ++turn) {
                            CWallPaintBuffer drawn;
                            HDC dc = Blank(drawn);
                            ASSERT_NE(nullptr, dc);
                            const unsigned long long copiesBefore = CWallCanvas::TextsCopied();
                            {
                                CWallCanvas canvas(dc, drawn.Bits(), kWidth, kHeight, CPoint());
                                lay(canvas, g);
                                canvas.LimitTo(parts.empty() ? nullptr : &parts);
                                canvas.Text(text, face, box, colour, &ground);
                                canvas.Pixels();
                            }
                            if (turn == 1 && !parts.empty() && CWallCanvas::TextsCopied() > copiesBefore)
                                ++copied;
                            EXPECT_EQ("", FirstDifference(drawn, gdi, parts))
                                << "face " << static_cast<int>(face[0]) << ", text " << static_cast<int>(text[0]) << ", "
                                << g.what << ", colour " << static_cast<int>(colour.r) << ", parts " << parts.size()
                                << ", turn " << turn;
                        }
                    CWallPaintBuffer ground0;
                    Blank(ground0);
                    {
                        CWallCanvas canvas(ground0.Dc(), ground0.Bits(), kWidth, kHeight, CPoint());
                        lay(canvas, g);
                        canvas.Pixels();
                    }
                    inked += FirstDifference(gdi, ground0, {}).empty() ? 0 : 1;
                }
        ::DeleteObject(font);
    }
    // The cases compare glyphs, not two empty pictures.
    EXPECT_GT(inked, 100);
    EXPECT_GT(copied, 50) << "texts copied from kept pictures";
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
