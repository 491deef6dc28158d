// WallCanvas.cpp: the wall view's drawing surface (see WallCanvas.h), the
// GDI objects it keeps (fonts by face with where each font's characters
// put their ink, bounded as the kept pictures are; the button pictures), the kept pictures of texts and the kept
// window faces.
#include "wall/WallCanvas.h"

#include "toolkit/drawing/DibCanvas.h"
#include "wall/DrawWndPage.h"

#include <gdiplus.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace gp = Gdiplus;

namespace {

COLORREF Rgb(const FaceColour& c) { return RGB(c.r, c.g, c.b); }

// The colour as GDI writes it into a 32-bit bitmap: bytes B, G, R and a zero.
uint32_t PixelOf(const FaceColour& c)
{
    return (static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) | c.b;
}

// Text laid out in a box starts a sixth of the em (2 pixels) inside it, as
// the faces have always shown it; a kept text picture is placed there too.
CPoint TextPen(const CRect& box) { return CPoint(box.left + 2, box.top); }

// Where each character of a font puts its ink, for leaving out the end of
// a text whose ink cannot reach a given stretch: under Wine a text call
// costs by the glyph, and on a busy wall most of each text lies under
// other faces or past its box. Asked of GDI once per character and
// font, and kept with the font.
struct GlyphSpan {
    int16_t advance = 0;
    // The ink's stretch from the pen position, widened by the pixels
    // smoothing may add on either side.
    int16_t inkLeft = 0, inkRight = 0;
    uint8_t known = 0;
    // Whether a text's glyph for it sits where the advances before it put
    // it and nowhere else: false for characters GDI may move or join
    // (right-to-left scripts, combining marks, surrogates) and where GDI's
    // metrics do not agree with each other.
    uint8_t usable = 0;
};

bool PlacedAlone(wchar_t c)
{
    if (c >= 0x0300 && c < 0x0370)
        return false; // combining marks
    if (c < 0x0590)
        return true;
    // CJK, kana, hangul and the full-width forms; the rest (among them
    // right-to-left and shaped scripts, and surrogates) is drawn whole.
    return (c >= 0x2E80 && c < 0xD800) || (c >= 0xFF00 && c < 0xFFF0);
}

// 12-pixel regular fonts by face name, each with its characters' table
// (half a megabyte), made on first use (the view paints on the
// user-interface thread only). Face names come from stored layouts and the
// processor, any number of them: past a bound the least recently used half
// is let go, as the kept pictures of texts are.
class KeptFonts {
public:
    static KeptFonts& Instance()
    {
        static KeptFonts kept;
        return kept;
    }

    HFONT Font(LPCWSTR face)
    {
        // Looked up by the name as given: a wall paint asks for every text.
        const std::wstring_view name = face ? face : L"";
        auto found = m_byFace.find(name);
        if (found != m_byFace.end()) {
            found->second.used = ++m_clock;
            return found->second.font;
        }
        if (m_byFace.size() >= kMaxFonts)
            Trim();
        const std::wstring key(name);
        Kept kept;
        kept.font = ::CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, key.c_str());
        kept.used = ++m_clock;
        Kept& entry = m_byFace.emplace(key, std::move(kept)).first->second;
        if (entry.font)
            m_byFont[entry.font] = &entry;
        return entry.font;
    }

    // The characters of a font Font returned, by character; made on first use.
    std::vector<GlyphSpan>& Glyphs(HFONT font)
    {
        auto found = m_byFont.find(font);
        std::vector<GlyphSpan>& table = found != m_byFont.end() ? found->second->glyphs : m_stray;
        if (table.empty())
            table.resize(0x10000);
        return table;
    }

    size_t Count() const { return m_byFace.size(); }

private:
    struct Kept {
        HFONT font = nullptr;
        std::vector<GlyphSpan> glyphs;
        unsigned long long used = 0;
    };
    static constexpr size_t kMaxFonts = 32;

    // Lets go the least recently used half. A font still selected into a
    // canvas or the scratch picture is not freed by GDI until it is
    // deselected (each selects another face before drawing with it), so
    // its handle cannot come back meanwhile as another font's; one GDI
    // refuses to delete is tried again at the next trim.
    void Trim()
    {
        std::vector<unsigned long long> stamps;
        stamps.reserve(m_byFace.size());
        for (const auto& [face, kept] : m_byFace)
            stamps.push_back(kept.used);
        auto middle = stamps.begin() + static_cast<std::ptrdiff_t>(stamps.size() / 2);
        std::nth_element(stamps.begin(), middle, stamps.end());
        const unsigned long long oldest = stamps.empty() ? 0 : *middle;
        std::vector<HFONT> refused;
        for (HFONT font : m_retired)
            if (!::DeleteObject(font))
                refused.push_back(font);
        for (auto it = m_byFace.begin(); it != m_byFace.end();) {
            if (it->second.used > oldest) {
                ++it;
                continue;
            }
            if (HFONT font = it->second.font) {
                m_byFont.erase(font);
                if (!::DeleteObject(font))
                    refused.push_back(font);
            }
            it = m_byFace.erase(it);
        }
        m_retired = std::move(refused);
    }

    std::map<std::wstring, Kept, std::less<>> m_byFace;
    std::unordered_map<HFONT, Kept*> m_byFont;  // into m_byFace (its nodes stay put)
    std::vector<HFONT> m_retired;
    std::vector<GlyphSpan> m_stray;  // a font not made here (none is)
    unsigned long long m_clock = 0;
};

HFONT CachedFont(LPCWSTR face) { return KeptFonts::Instance().Font(face); }

std::vector<GlyphSpan>& GlyphsOf(HFONT font) { return KeptFonts::Instance().Glyphs(font); }

// A character of the font selected into dc, whose table "glyphs" is.
const GlyphSpan& GlyphOf(HDC dc, std::vector<GlyphSpan>& glyphs, wchar_t c)
{
    GlyphSpan& glyph = glyphs[c];
    if (glyph.known)
        return glyph;
    glyph.known = 1;
    ABC abc{};
    SIZE alone{};
    if (PlacedAlone(c) && ::GetCharABCWidthsW(dc, c, c, &abc) && ::GetTextExtentPoint32W(dc, &c, 1, &alone) &&
        alone.cx == abc.abcA + static_cast<int>(abc.abcB) + abc.abcC && alone.cx >= 0 && alone.cx < 1000 &&
        std::abs(abc.abcA) < 1000 && abc.abcB < 1000) {
        glyph.advance = static_cast<int16_t>(alone.cx);
        glyph.inkLeft = static_cast<int16_t>(abc.abcA - 2);
        glyph.inkRight = static_cast<int16_t>(abc.abcA + static_cast<int>(abc.abcB) + 2);
        glyph.usable = 1;
    }
    return glyph;
}

// How many characters from the start of a text whose pen starts at x are
// drawn for its ink within the stretch [left, right): those up to the last
// whose ink can reach it (0 when none can); false when the text must be
// drawn whole (a character whose place GDI decides with its neighbours).
// GDI places a text's glyphs by their exact advances, each rounded only in
// the sum (a glyph lay up to a pixel off the sum of the rounded widths
// within 15 characters): glyph i is taken to lie up to 1 + (i + 1) / 2
// pixels either way, half a pixel a character, more than rounding can
// gather. A text is cut only at its end, so the glyphs drawn lie where
// the whole text puts them.
bool CharactersReaching(HDC dc, HFONT font, LPCWSTR text, UINT length, int x, int left, int right, UINT* count)
{
    UINT to = 0;
    std::vector<GlyphSpan>& glyphs = GlyphsOf(font);
    for (UINT i = 0; i < length; ++i) {
        const GlyphSpan& glyph = GlyphOf(dc, glyphs, text[i]);
        if (!glyph.usable)
            return false;
        const int off = 1 + static_cast<int>((i + 1) / 2);
        if (x + glyph.inkLeft - off < right && left < x + glyph.inkRight + off)
            to = i + 1;
        x += glyph.advance;
    }
    *count = to;
    return true;
}

// The rows of a vertical gradient from "top" to "bottom" over "height"
// rows as GDI fills a 32-bit picture, by colours and height, made on first
// use and kept (a zoom step gives every face one new height); past 4096
// kept gradients, or a million kept rows (4 MiB), all are let go. Null when
// they cannot be made.
const std::vector<uint32_t>* GradientRowsOf(const FaceColour& top, const FaceColour& bottom, int height)
{
    if (height <= 0 || height > 4096)
        return nullptr;
    static std::map<std::tuple<uint32_t, uint32_t, int>, std::vector<uint32_t>> kept;
    static size_t keptRows = 0;
    const auto key = std::make_tuple((static_cast<uint32_t>(top.r) << 16) | (top.g << 8) | top.b,
                                     (static_cast<uint32_t>(bottom.r) << 16) | (bottom.g << 8) | bottom.b, height);
    auto found = kept.find(key);
    if (found != kept.end())
        return &found->second;
    CKitDibCanvas column(1, height);
    if (!column.IsValid())
        return nullptr;
    TRIVERTEX vertices[2] = {
        {0, 0, static_cast<COLOR16>(top.r << 8), static_cast<COLOR16>(top.g << 8), static_cast<COLOR16>(top.b << 8),
         0xFF00},
        {1, height, static_cast<COLOR16>(bottom.r << 8), static_cast<COLOR16>(bottom.g << 8),
         static_cast<COLOR16>(bottom.b << 8), 0xFF00}};
    GRADIENT_RECT spans = {0, 1};
    if (!::GradientFill(column.Handle(), vertices, 2, &spans, 1, GRADIENT_FILL_RECT_V))
        return nullptr;
    ::GdiFlush();
    if (kept.size() >= 4096 || keptRows + static_cast<size_t>(height) > (size_t{1} << 20)) {
        kept.clear();
        keptRows = 0;
    }
    keptRows += static_cast<size_t>(height);
    std::vector<uint32_t>& rows = kept[key];
    rows.assign(column.Pixels(), column.Pixels() + height);
    return &rows;
}

// A bitmap resource selected into a memory context of its own, made on
// first use and kept; a missing resource keeps a null context.
struct ButtonPicture {
    HDC dc = nullptr;
    int width = 0, height = 0;
};

const ButtonPicture& CachedPicture(int resourceId)
{
    static std::map<int, ButtonPicture> pictures;
    auto found = pictures.find(resourceId);
    if (found != pictures.end())
        return found->second;
    ButtonPicture picture;
    if (HBITMAP bitmap = ::LoadBitmapW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId))) {
        BITMAP info{};
        ::GetObjectW(bitmap, sizeof(info), &info);
        picture.dc = ::CreateCompatibleDC(nullptr);
        ::SelectObject(picture.dc, bitmap);
        picture.width = info.bmWidth;
        picture.height = info.bmHeight;
    }
    return pictures.emplace(resourceId, picture).first->second;
}

// ---- Kept pictures of texts
//
// Under Wine a text call costs many times copying its pixels, and a zoom
// step draws every face again at a new size while its texts (fixed-size
// fonts) stay as they were. GDI's text touches each pixel by what lies
// there and the glyphs over it alone: drawn once over the colours under
// it, its pixels are what it draws wherever those colours lie.

bool g_keepTextPictures = true;
unsigned long long g_textsCopied = 0;

// Where GDI's drawing of a whole text in a font touches pixels: "ink" their
// bounds from the pen position (the top-left corner of its first cell), and
// the touched pixels as runs along each row (ink coordinates, row by row:
// those of row r are runs[rows[r]] to runs[rows[r + 1]]). Found on a scratch
// picture with the pen at "pen", as the pixels a white text changes on
// black and a black one on white.
struct TextShape {
    struct Run {
        int16_t from, to;
    };
    // False: GDI draws the text (its ink reaches too far from its cells, or
    // it is too large to keep).
    bool usable = false;
    CRect ink;
    CPoint pen;
    std::vector<Run> runs;
    std::vector<uint32_t> rows;
    unsigned long long used = 0;
    size_t Bytes() const { return runs.size() * sizeof(Run) + rows.size() * sizeof(uint32_t); }
};

// The pixels of a shape's ink box as GDI drew the text in a colour over rows
// of given colours.
struct TextPicture {
    std::vector<uint32_t> pixels;
    unsigned long long used = 0;
};

class TextPictures {
public:
    static TextPictures& Instance()
    {
        static TextPictures kept;
        return kept;
    }

    // Past a bound, the least recently used half is let go; called before
    // any look-up of a text, so that what a look-up returned stays while
    // the text is drawn.
    void Trim()
    {
        if (m_shapes.size() > kMaxEntries || m_maskBytes > kMaxMaskBytes)
            m_maskBytes = Evict(m_shapes, [](const TextShape& s) { return s.Bytes(); });
        if (m_pictures.size() > kMaxEntries || m_pixels > kMaxPixels)
            m_pixels = Evict(m_pictures, [](const TextPicture& p) { return p.pixels.size(); });
    }

    // The shape of a text in a font ("key": face and text); null when GDI
    // must draw it: its ink too far from its cell, too large to keep, or
    // asked for the first time (a window's position line while it is
    // dragged is a new text at every step, and finding a shape costs a
    // few text calls).
    const TextShape* Shape(const std::wstring& key, LPCWSTR text, UINT length, HFONT font)
    {
        auto found = m_shapes.find(key);
        if (found != m_shapes.end()) {
            found->second.used = ++m_clock;
            return found->second.usable ? &found->second : nullptr;
        }
        if (m_seen.size() >= kMaxEntries)
            m_seen.clear();
        if (m_seen.insert(std::hash<std::wstring>()(key)).second)
            return nullptr;
        TextShape shape;
        if (!MakeShape(text, length, font, shape))
            shape = TextShape();  // not usable: GDI draws it
        shape.used = ++m_clock;
        m_maskBytes += shape.Bytes();
        TextShape& kept = m_shapes.emplace(key, std::move(shape)).first->second;
        return kept.usable ? &kept : nullptr;
    }

    // The shape's pixels drawn in "colour" (a pixel value) over rows of the
    // colours "rows" (one per row of its ink box); null when they cannot be
    // drawn.
    const std::vector<uint32_t>* Picture(const TextShape& shape, const std::wstring& shapeKey, LPCWSTR text,
                                         UINT length, HFONT font, uint32_t colour, const uint32_t* rows)
    {
        // Made in a buffer kept for the purpose: a paint looks up hundreds.
        // The shape's key leads, after its length: a text may hold any
        // character, so without the length the end of one text and the
        // colours after it could read as a longer text, and a picture of
        // another size be taken.
        std::wstring& key = m_pictureKey;
        key.clear();
        const auto append = [&key](uint32_t value) {
            key += static_cast<wchar_t>(value & 0xFFFF);
            key += static_cast<wchar_t>(value >> 16);
        };
        append(static_cast<uint32_t>(shapeKey.size()));
        key.append(shapeKey);
        append(colour);
        for (int r = 0; r < shape.ink.Height(); ++r)
            append(rows[r]);
        auto found = m_pictures.find(key);
        if (found != m_pictures.end()) {
            found->second.used = ++m_clock;
            return &found->second.pixels;
        }
        const CRect box = shape.ink + shape.pen;
        HDC dc = Scratch(box.right, box.bottom, font);
        if (!dc)
            return nullptr;
        uint32_t* bits = m_scratch->Pixels();
        const int stride = m_scratch->Width();
        for (int y = box.top; y < box.bottom; ++y)
            std::fill(bits + static_cast<size_t>(y) * stride + box.left, bits + static_cast<size_t>(y) * stride + box.right,
                      rows[y - box.top]);
        ::SetTextColor(dc, RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
        ::ExtTextOutW(dc, shape.pen.x, shape.pen.y, 0, nullptr, text, length, nullptr);
        ::GdiFlush();
        TextPicture picture;
        picture.pixels.resize(static_cast<size_t>(box.Width()) * box.Height());
        for (int y = box.top; y < box.bottom; ++y)
            std::memcpy(picture.pixels.data() + static_cast<size_t>(y - box.top) * box.Width(),
                        bits + static_cast<size_t>(y) * stride + box.left, static_cast<size_t>(box.Width()) * 4);
        picture.used = ++m_clock;
        m_pixels += picture.pixels.size();
        return &m_pictures.emplace(key, std::move(picture)).first->second.pixels;
    }

    // Every shape and picture let go, as at the program's start.
    void Forget()
    {
        m_seen.clear();
        m_shapes.clear();
        m_pictures.clear();
        m_maskBytes = 0;
        m_pixels = 0;
    }

    // Buffers kept for a text's drawing (no memory asked for per text).
    std::wstring shapeKey;
    std::vector<uint32_t> under, flat;
    std::vector<std::pair<int, int>> spans;
    std::vector<uint8_t> plain;

private:
    // Bounds: entries of each kind, bytes of masks, pixels of pictures (16 MiB).
    static constexpr size_t kMaxEntries = 16384;
    static constexpr size_t kMaxMaskBytes = size_t{4} << 20;
    static constexpr size_t kMaxPixels = size_t{4} << 20;

    // Lets go the least recently used half of "map"; returns the size of what stays.
    template <typename Map, typename Size>
    size_t Evict(Map& map, Size size)
    {
        std::vector<unsigned long long> stamps;
        stamps.reserve(map.size());
        for (const auto& [key, value] : map)
            stamps.push_back(value.used);
        auto middle = stamps.begin() + static_cast<std::ptrdiff_t>(stamps.size() / 2);
        std::nth_element(stamps.begin(), middle, stamps.end());
        const unsigned long long oldest = stamps.empty() ? 0 : *middle;
        size_t left = 0;
        for (auto it = map.begin(); it != map.end();) {
            if (it->second.used <= oldest) {
                it = map.erase(it);
            } else {
                left += size(it->second);
                ++it;
            }
        }
        return left;
    }

    // The scratch picture, at least width x height, with the font selected
    // and a transparent background; null when it cannot be made.
    HDC Scratch(int width, int height, HFONT font)
    {
        if (!m_scratch || m_scratch->Width() < width || m_scratch->Height() < height) {
            const int w = std::max(width, m_scratch ? m_scratch->Width() : 0);
            const int h = std::max(height, m_scratch ? m_scratch->Height() : 0);
            m_scratch.reset();
            m_font = nullptr;
            auto scratch = std::make_unique<CKitDibCanvas>(std::max(w, 1), std::max(h, 1));
            if (!scratch->IsValid())
                return nullptr;
            m_scratch = std::move(scratch);
            ::SetBkMode(m_scratch->Handle(), TRANSPARENT);
        }
        if (font != m_font) {
            ::SelectObject(m_scratch->Handle(), font);
            m_font = font;
        }
        return m_scratch->Handle();
    }

    bool MakeShape(LPCWSTR text, UINT length, HFONT font, TextShape& shape)
    {
        HDC dc = Scratch(1, 1, font);
        if (!dc)
            return false;
        SIZE extent{};
        TEXTMETRICW metrics{};
        if (!::GetTextExtentPoint32W(dc, text, static_cast<int>(length), &extent) || !::GetTextMetricsW(dc, &metrics))
            return false;
        // Room around the cells for ink reaching past them; ink that reaches
        // the picture's edge may reach further, and such a text is drawn by GDI.
        const int marginX = 2 * metrics.tmHeight + 8, marginY = metrics.tmHeight + 4;
        const int width = extent.cx + 2 * marginX, height = metrics.tmHeight + 2 * marginY;
        if (extent.cx < 0 || metrics.tmHeight <= 0 || width > 4096 || height > 256)
            return false;
        dc = Scratch(width, height, font);
        if (!dc)
            return false;
        uint32_t* bits = m_scratch->Pixels();
        const int stride = m_scratch->Width();
        std::vector<uint8_t> touched(static_cast<size_t>(width) * height, 0);
        const struct {
            uint32_t under;
            COLORREF text;
        } passes[] = {{0x00000000u, RGB(255, 255, 255)}, {0x00FFFFFFu, RGB(0, 0, 0)}};
        for (const auto& pass : passes) {
            for (int y = 0; y < height; ++y)
                std::fill(bits + static_cast<size_t>(y) * stride, bits + static_cast<size_t>(y) * stride + width,
                          pass.under);
            ::SetTextColor(dc, pass.text);
            if (!::ExtTextOutW(dc, marginX, marginY, 0, nullptr, text, length, nullptr))
                return false;
            ::GdiFlush();
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (bits[static_cast<size_t>(y) * stride + x] != pass.under)
                        touched[static_cast<size_t>(y) * width + x] = 1;
        }
        CRect ink(width, height, 0, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (touched[static_cast<size_t>(y) * width + x]) {
                    ink.left = std::min<int>(ink.left, x);
                    ink.right = std::max<int>(ink.right, x + 1);
                    ink.top = std::min<int>(ink.top, y);
                    ink.bottom = std::max<int>(ink.bottom, y + 1);
                }
        shape.pen = CPoint(marginX, marginY);
        shape.runs.clear();
        shape.rows.clear();
        if (ink.left >= ink.right) {
            // Nothing drawn (spaces).
            shape.ink = CRect(0, 0, 0, 0);
            shape.rows.push_back(0);
            shape.usable = true;
            return true;
        }
        if (ink.left == 0 || ink.top == 0 || ink.right == width || ink.bottom == height)
            return false;
        shape.ink = ink - shape.pen;
        for (int y = ink.top; y < ink.bottom; ++y) {
            shape.rows.push_back(static_cast<uint32_t>(shape.runs.size()));
            const uint8_t* row = touched.data() + static_cast<size_t>(y) * width;
            for (int x = ink.left; x < ink.right;) {
                if (!row[x]) {
                    ++x;
                    continue;
                }
                const int from = x;
                while (x < ink.right && row[x])
                    ++x;
                shape.runs.push_back({static_cast<int16_t>(from - ink.left), static_cast<int16_t>(x - ink.left)});
            }
        }
        shape.rows.push_back(static_cast<uint32_t>(shape.runs.size()));
        shape.usable = true;
        return true;
    }

    std::wstring m_pictureKey;
    // Texts asked for once (by their key's hash).
    std::unordered_set<size_t> m_seen;
    std::unordered_map<std::wstring, TextShape> m_shapes;
    std::unordered_map<std::wstring, TextPicture> m_pictures;
    size_t m_maskBytes = 0, m_pixels = 0;
    unsigned long long m_clock = 0;
    std::unique_ptr<CKitDibCanvas> m_scratch;
    HFONT m_font = nullptr;
};

} // namespace

CWallPaintBuffer::CWallPaintBuffer() = default;
CWallPaintBuffer::~CWallPaintBuffer() = default;

HDC CWallPaintBuffer::Prepare(int width, int height, bool* made)
{
    width = width < 1 ? 1 : width;
    height = height < 1 ? 1 : height;
    if (made)
        *made = false;
    if (m_canvas && width == m_canvas->Width() && height == m_canvas->Height())
        return m_canvas->Handle();
    if (made)
        *made = true;
    m_canvas.reset();
    auto canvas = std::make_unique<CKitDibCanvas>(width, height);
    if (!canvas->IsValid())
        return nullptr;
    m_canvas = std::move(canvas);
    return m_canvas->Handle();
}

HDC CWallPaintBuffer::PrepareAtLeast(int width, int height, bool* made)
{
    if (m_canvas && width <= m_canvas->Width() && height <= m_canvas->Height()) {
        if (made)
            *made = false;
        return m_canvas->Handle();
    }
    return Prepare(std::max(width, Width()), std::max(height, Height()), made);
}

HDC CWallPaintBuffer::Dc() const { return m_canvas ? m_canvas->Handle() : nullptr; }
void* CWallPaintBuffer::Bits() const { return m_canvas ? m_canvas->Bytes() : nullptr; }
int CWallPaintBuffer::Width() const { return m_canvas ? m_canvas->Width() : 0; }
int CWallPaintBuffer::Height() const { return m_canvas ? m_canvas->Height() : 0; }

bool CWallPaintBuffer::MoveFrom(const CWallPaintBuffer& from, const CRect& fromArea, const CRect& toArea,
                                CPoint shift)
{
    auto* to = static_cast<BYTE*>(Bits());
    const auto* source = static_cast<const BYTE*>(from.Bits());
    if (!to || !source || from.Width() < fromArea.Width() || from.Height() < fromArea.Height() ||
        Width() < toArea.Width() || Height() < toArea.Height())
        return false;
    ::GdiFlush();
    const CRect moved = fromArea + shift;
    CRect part;
    if (!part.IntersectRect(&moved, &toArea))
        return true;
    const size_t rowBytes = static_cast<size_t>(part.Width()) * 4;
    const auto target = [&](int y) {
        return to + (static_cast<size_t>(y - toArea.top) * Width() + (part.left - toArea.left)) * 4;
    };
    const auto origin = [&](int y) {
        return source + (static_cast<size_t>(y - shift.y - fromArea.top) * from.Width() +
                         (part.left - shift.x - fromArea.left)) * 4;
    };
    // Within one bitmap rows move down from the bottom up, so that none is
    // overwritten before it is copied; memmove minds a row's own overlap.
    if (target(part.top) > origin(part.top)) {
        for (int y = part.bottom - 1; y >= part.top; --y)
            std::memmove(target(y), origin(y), rowBytes);
    } else {
        for (int y = part.top; y < part.bottom; ++y)
            std::memmove(target(y), origin(y), rowBytes);
    }
    return true;
}

CWallCanvas::CWallCanvas(HDC dc, void* bits, int width, int height, CPoint scroll, const CRect& area)
    : m_dc(dc), m_bits(bits), m_width(width), m_height(height), m_scroll(scroll), m_area(area)
{
}

CWallCanvas::~CWallCanvas()
{
    if (m_plus)
        m_plus->Flush(gp::FlushIntentionSync);
    if (m_oldFont)
        ::SelectObject(m_dc, m_oldFont);
}

bool CWallCanvas::Meets(const CRect& rect) const
{
    return m_area.IsRectEmpty() || (rect.left < m_area.right && m_area.left < rect.right && rect.top < m_area.bottom &&
                                     m_area.top < rect.bottom);
}

HDC CWallCanvas::Gdi()
{
    if (m_plusDrew) {
        m_plus->Flush(gp::FlushIntentionSync);
        m_plusDrew = false;
    }
    m_gdiDrew = true;
    return m_dc;
}

gp::Graphics* CWallCanvas::Plus()
{
    if (!m_plus) {
        if (!CDrawWndPage::StartGdiplus())
            return nullptr;
        if (m_bits) {
            // GDI+ draws straight into the DIB's pixels; its view origin is
            // the scroll offset, as the device context's viewport is.
            m_bitmap = std::make_unique<gp::Bitmap>(m_width, m_height, m_width * 4, PixelFormat32bppRGB,
                                                    static_cast<BYTE*>(m_bits));
            m_plus = std::make_unique<gp::Graphics>(m_bitmap.get());
            m_plus->TranslateTransform(static_cast<gp::REAL>(-m_scroll.x), static_cast<gp::REAL>(-m_scroll.y));
        } else {
            m_plus = std::make_unique<gp::Graphics>(m_dc);
        }
        // GDI+ drawing into the pixels does not see the dc's clipping.
        if (!m_area.IsRectEmpty())
            m_plus->SetClip(gp::Rect(m_area.left, m_area.top, m_area.Width(), m_area.Height()));
    }
    if (m_gdiDrew) {
        ::GdiFlush();
        m_gdiDrew = false;
    }
    m_plusDrew = true;
    return m_plus.get();
}

void CWallCanvas::Fill(const CRect& rect, const FaceColour& colour)
{
    if (m_bits) {
        // Into the pixels, as GDI fills a 32-bit bitmap: the colour's bytes
        // B, G, R and a zero, within the canvas and the part being painted
        // (the dc is clipped to no less). Under Wine each GDI call costs more
        // than filling a face's rectangle.
        FillValue(rect, PixelOf(colour));
        return;
    }
    HDC dc = Gdi();
    // The DC brush: no brush made and deleted per fill.
    ::SetDCBrushColor(dc, Rgb(colour));
    ::FillRect(dc, &rect, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
}

void CWallCanvas::FillValue(const CRect& rect, uint32_t value)
{
    CRect target(m_scroll.x, m_scroll.y, m_scroll.x + m_width, m_scroll.y + m_height);
    target.IntersectRect(&target, &rect);
    if (!m_area.IsRectEmpty())
        target.IntersectRect(&target, &m_area);
    if (target.IsRectEmpty())
        return;
    if (!m_shownParts) {
        FillPixels(target, value);
        return;
    }
    // Only where the face shows: on a busy wall most of a face lies under
    // others, and what is not shown is painted over (or, in a kept face,
    // not held).
    for (const CRect& part : *m_shownParts) {
        CRect shown;
        if (shown.IntersectRect(&target, &part))
            FillPixels(shown, value);
    }
}

void CWallCanvas::FillPixels(const CRect& target, uint32_t value)
{
    auto* pixels = static_cast<uint32_t*>(Pixels());
    for (int y = target.top; y < target.bottom; ++y) {
        uint32_t* row = pixels + static_cast<size_t>(y - m_scroll.y) * m_width + (target.left - m_scroll.x);
        std::fill(row, row + target.Width(), value);
    }
}

void CWallCanvas::Border(const CRect& rect, int width, const FaceColour& colour)
{
    if (rect.IsRectEmpty())
        return;
    const int w = width;
    Fill(CRect(rect.left, rect.top, rect.right, rect.top + w), colour);
    Fill(CRect(rect.left, rect.bottom - w, rect.right, rect.bottom), colour);
    Fill(CRect(rect.left, rect.top + w, rect.left + w, rect.bottom - w), colour);
    Fill(CRect(rect.right - w, rect.top + w, rect.right, rect.bottom - w), colour);
}

void CWallCanvas::VerticalGradient(const CRect& rect, const FaceColour& top, const FaceColour& bottom)
{
    if (rect.IsRectEmpty())
        return;
    // Each row of a vertical gradient is one colour, which depends only on
    // the two colours and the height: the rows GDI gives a 1-pixel wide
    // picture are kept and filled into the pixels (under Wine each GDI call
    // costs more than filling a title bar), limited as Fill is.
    if (m_bits) {
        if (const std::vector<uint32_t>* rows = GradientRows(top, bottom, rect.Height())) {
            for (int y = rect.top; y < rect.bottom; ++y)
                FillValue(CRect(rect.left, y, rect.right, y + 1), (*rows)[static_cast<size_t>(y - rect.top)]);
            return;
        }
    }
    TRIVERTEX vertices[2] = {
        {rect.left, rect.top, static_cast<COLOR16>(top.r << 8), static_cast<COLOR16>(top.g << 8),
         static_cast<COLOR16>(top.b << 8), 0xFF00},
        {rect.right, rect.bottom, static_cast<COLOR16>(bottom.r << 8), static_cast<COLOR16>(bottom.g << 8),
         static_cast<COLOR16>(bottom.b << 8), 0xFF00}};
    GRADIENT_RECT spans = {0, 1};
    ::GradientFill(Gdi(), vertices, 2, &spans, 1, GRADIENT_FILL_RECT_V);
}

void CWallCanvas::KeepTextPictures(bool keep) { g_keepTextPictures = keep; }

void CWallCanvas::ForgetTextPictures() { TextPictures::Instance().Forget(); }

unsigned long long CWallCanvas::TextsCopied() { return g_textsCopied; }

size_t CWallCanvas::FontsKept() { return KeptFonts::Instance().Count(); }

void CWallCanvas::Text(LPCWSTR text, LPCWSTR face, const FaceBox& box, const FaceColour& colour,
                       const TextGround* ground)
{
    const CRect clip(static_cast<int>(std::floor(box.x)), static_cast<int>(std::floor(box.y)),
                     static_cast<int>(std::ceil(box.x + box.width)), static_cast<int>(std::ceil(box.y + box.height)));
    if (clip.IsRectEmpty() || !Shows(clip))
        return;
    HFONT font = CachedFont(face);
    if (ground && m_bits && m_shownParts && m_copyTexts && g_keepTextPictures &&
        TextFromPictures(text, face, font, clip, colour, *ground))
        return;
    TextByGdi(text, font, clip, colour);
}

void CWallCanvas::TextByGdi(LPCWSTR text, HFONT font, const CRect& clip, const FaceColour& colour)
{
    HDC dc = Gdi();
    // Under Wine each font selection costs a look-up of its own: a wall
    // paint draws a few faces over dozens of strings.
    if (font != m_font) {
        HGDIOBJ old = ::SelectObject(dc, font);
        if (!m_oldFont)
            m_oldFont = old;
        m_font = font;
        ::SetBkMode(dc, TRANSPARENT);
    }
    const int x = TextPen(clip).x;
    // The characters past the last whose ink can reach the box where it
    // shows are left out: the pixels there are those of the whole text
    // (the rest of the box is painted over afterwards, or lies past it).
    int left = clip.left, right = clip.right;
    if (m_shownParts) {
        left = clip.right;
        right = clip.left;
        for (const CRect& part : *m_shownParts)
            if (part.left < clip.right && clip.left < part.right && part.top < clip.bottom && clip.top < part.bottom) {
                left = std::min(left, std::max<int>(part.left, clip.left));
                right = std::max(right, std::min<int>(part.right, clip.right));
            }
    }
    const UINT length = static_cast<UINT>(lstrlenW(text));
    UINT count = length;
    if (!CharactersReaching(dc, font, text, length, x, left, right, &count))
        count = length;
    if (count == 0)
        return;
    ::SetTextColor(dc, Rgb(colour));
    ::ExtTextOutW(dc, x, clip.top, ETO_CLIPPED, &clip, text, count, nullptr);
}

bool CWallCanvas::TextFromPictures(LPCWSTR text, LPCWSTR face, HFONT font, const CRect& clip,
                                   const FaceColour& colour, const TextGround& ground)
{
    TextPictures& kept = TextPictures::Instance();
    kept.Trim();
    const UINT length = static_cast<UINT>(lstrlenW(text));
    std::wstring& key = kept.shapeKey;
    key.assign(face ? face : L"");
    key += L'\0';
    key.append(text, length);
    const TextShape* shape = kept.Shape(key, text, length, font);
    if (!shape)
        return false;
    // The pen where TextByGdi puts it; what GDI touches of the text there,
    // within the box, the pixels and the part being painted.
    const CPoint pen = TextPen(clip);
    const CRect ink = shape->ink + pen;
    CRect target(m_scroll.x, m_scroll.y, m_scroll.x + m_width, m_scroll.y + m_height);
    target &= clip;
    target &= ink;
    if (!m_area.IsRectEmpty())
        target &= m_area;
    if (target.IsRectEmpty())
        return true;
    // The colours the ground puts under each row of the ink.
    const std::vector<uint32_t>* gradient = nullptr;
    if (!ground.gradient.IsRectEmpty()) {
        gradient = GradientRowsOf(ground.top, ground.bottom, ground.gradient.Height());
        if (!gradient)
            return false;
    }
    const uint32_t fill = PixelOf(ground.fill);
    std::vector<uint32_t>& under = kept.under;
    under.resize(static_cast<size_t>(ink.Height()));
    for (int y = ink.top; y < ink.bottom; ++y)
        under[static_cast<size_t>(y - ink.top)] = gradient && y >= ground.gradient.top && y < ground.gradient.bottom
                                                      ? (*gradient)[static_cast<size_t>(y - ground.gradient.top)]
                                                      : fill;
    // Each row's stretches where the text shows (within the shown parts:
    // texts are copied only where a face shows in part), joined where they
    // overlap.
    std::vector<std::pair<int, int>>& spans = kept.spans;
    const auto spansOf = [&](int y) {
        spans.clear();
        for (const CRect& part : *m_shownParts)
            if (part.top <= y && y < part.bottom && part.left < target.right && target.left < part.right)
                spans.emplace_back(std::max<int>(part.left, target.left), std::min<int>(part.right, target.right));
        if (spans.size() > 1) {
            std::sort(spans.begin(), spans.end());
            size_t joined = 0;
            for (size_t k = 1; k < spans.size(); ++k) {
                if (spans[k].first <= spans[joined].second)
                    spans[joined].second = std::max(spans[joined].second, spans[k].second);
                else
                    spans[++joined] = spans[k];
            }
            spans.resize(joined + 1);
        }
    };
    auto* pixels = static_cast<uint32_t*>(Pixels());
    const auto row = [&](int y) { return pixels + static_cast<size_t>(y - m_scroll.y) * m_width - m_scroll.x; };
    // A row whose pixels from its first touched one to its last all hold
    // the ground's colour takes the picture's row whole (its untouched
    // pixels hold that colour too). In another, each touched pixel that
    // holds another colour (a frame, a line of text drawn before) takes the
    // picture over that colour; past two such colours GDI draws the text.
    const int inkLeft = ink.left;
    std::vector<uint8_t>& plain = kept.plain;
    plain.assign(static_cast<size_t>(ink.Height()), 0);
    uint32_t others[2] = {};
    int otherCount = 0;
    for (int y = target.top; y < target.bottom; ++y) {
        const int r = y - ink.top;
        const uint32_t firstRun = shape->rows[static_cast<size_t>(r)], endRun = shape->rows[static_cast<size_t>(r) + 1];
        if (firstRun == endRun)
            continue;
        const int rowFrom = inkLeft + shape->runs[firstRun].from, rowTo = inkLeft + shape->runs[endRun - 1].to;
        const uint32_t expected = under[static_cast<size_t>(r)];
        const uint32_t* p = row(y);
        spansOf(y);
        uint32_t differs = 0;
        for (const auto& [a, b] : spans)
            for (int x = std::max(a, rowFrom), to = std::min(b, rowTo); x < to; ++x)
                differs |= p[x] ^ expected;
        if (differs == 0) {
            plain[static_cast<size_t>(r)] = 1;
            continue;
        }
        for (uint32_t k = firstRun; k < endRun; ++k)
            for (const auto& [a, b] : spans)
                for (int x = std::max(a, inkLeft + shape->runs[k].from), to = std::min(b, inkLeft + shape->runs[k].to);
                     x < to; ++x) {
                    const uint32_t value = p[x];
                    if (value == expected || (otherCount > 0 && value == others[0]) ||
                        (otherCount > 1 && value == others[1]))
                        continue;
                    if (otherCount == 2)
                        return false;
                    others[otherCount++] = value;
                }
    }
    const uint32_t textValue = PixelOf(colour);
    const std::vector<uint32_t>* main = kept.Picture(*shape, key, text, length, font, textValue, under.data());
    if (!main)
        return false;
    const std::vector<uint32_t>* over[2] = {};
    for (int k = 0; k < otherCount; ++k) {
        kept.flat.assign(static_cast<size_t>(ink.Height()), others[k]);
        over[k] = kept.Picture(*shape, key, text, length, font, textValue, kept.flat.data());
        if (!over[k])
            return false;
    }
    const int inkWidth = ink.Width();
    for (int y = target.top; y < target.bottom; ++y) {
        const int r = y - ink.top;
        const uint32_t firstRun = shape->rows[static_cast<size_t>(r)], endRun = shape->rows[static_cast<size_t>(r) + 1];
        if (firstRun == endRun)
            continue;
        uint32_t* p = row(y);
        // The picture's pixel for view x in this row: at[x].
        const uint32_t* at = main->data() + static_cast<std::ptrdiff_t>(r) * inkWidth - ink.left;
        spansOf(y);
        if (plain[static_cast<size_t>(r)]) {
            const int rowFrom = inkLeft + shape->runs[firstRun].from, rowTo = inkLeft + shape->runs[endRun - 1].to;
            for (const auto& [a, b] : spans) {
                const int from = std::max(a, rowFrom), to = std::min(b, rowTo);
                if (from < to)
                    std::memcpy(p + from, at + from, static_cast<size_t>(to - from) * 4);
            }
            continue;
        }
        const uint32_t expected = under[static_cast<size_t>(r)];
        const std::ptrdiff_t offset = at - main->data();
        for (uint32_t k = firstRun; k < endRun; ++k)
            for (const auto& [a, b] : spans)
                for (int x = std::max(a, inkLeft + shape->runs[k].from), to = std::min(b, inkLeft + shape->runs[k].to);
                     x < to; ++x) {
                    if (p[x] == expected)
                        p[x] = (*main)[offset + x];
                    else if (p[x] == others[0])
                        p[x] = (*over[0])[offset + x];
                    else
                        p[x] = (*over[1])[offset + x];
                }
    }
    ++g_textsCopied;
    return true;
}

void CWallCanvas::Picture(int resourceId, int x, int y)
{
    const ButtonPicture& picture = CachedPicture(resourceId);
    if (picture.dc && Shows(CRect(x, y, x + picture.width, y + picture.height)))
        ::BitBlt(Gdi(), x, y, picture.width, picture.height, picture.dc, 0, 0, SRCCOPY);
}

void* CWallCanvas::Pixels()
{
    if (!m_bits)
        return nullptr;
    if (m_plusDrew) {
        m_plus->Flush(gp::FlushIntentionSync);
        m_plusDrew = false;
    }
    if (m_gdiDrew) {
        ::GdiFlush();
        m_gdiDrew = false;
    }
    return m_bits;
}

bool CWallCanvas::Shows(const CRect& rect) const
{
    if (!m_shownParts)
        return true;
    for (const CRect& part : *m_shownParts)
        if (rect.left < part.right && part.left < rect.right && rect.top < part.bottom && part.top < rect.bottom)
            return true;
    return false;
}

bool CWallCanvas::CopyFrom(const CWallPaintBuffer& picture, CPoint origin, const CRect& part)
{
    return CopyFrom(picture.Bits(), picture.Width(), picture.Height(), origin, part);
}

bool CWallCanvas::CopyFrom(const void* pixels, int width, int height, CPoint origin, const CRect& part)
{
    const auto* from = static_cast<const BYTE*>(pixels);
    if (!m_bits || !from)
        return false;
    // The canvas's pixels in view coordinates, the part being painted, the picture.
    CRect target(m_scroll.x, m_scroll.y, m_scroll.x + m_width, m_scroll.y + m_height);
    target.IntersectRect(&target, &part);
    if (!m_area.IsRectEmpty())
        target.IntersectRect(&target, &m_area);
    const CRect source(origin.x, origin.y, origin.x + width, origin.y + height);
    target.IntersectRect(&target, &source);
    if (target.IsRectEmpty())
        return true;
    auto* to = static_cast<BYTE*>(Pixels());
    const size_t rowBytes = static_cast<size_t>(target.Width()) * 4;
    for (int y = target.top; y < target.bottom; ++y)
        std::memcpy(to + (static_cast<size_t>(y - m_scroll.y) * m_width + (target.left - m_scroll.x)) * 4,
                    from + (static_cast<size_t>(y - origin.y) * width + (target.left - origin.x)) * 4,
                    rowBytes);
    return true;
}

void CWallFaceCache::Draw(CWallCanvas& canvas, const void* owner, const std::wstring& key, const CRect& rect,
                          const std::function<void(CWallCanvas&)>& paint, const std::vector<CRect>* shown)
{
    Face& face = m_faces[owner];
    face.used = true;
    const int width = rect.Width(), height = rect.Height();
    const long long pixels = static_cast<long long>(width) * height;
    // A face drawn straight onto the canvas draws only what meets the parts
    // that show: the rest is painted over afterwards.
    const auto drawStraight = [&] {
        canvas.LimitTo(shown);
        paint(canvas);
        canvas.LimitTo(nullptr);
    };
    const bool sameSize = face.picture && face.picture->width == width && face.picture->height == height;
    const bool sameLook = sameSize && face.key == key;
    // A face whose look changes at its size (a window dragged: its position
    // line) is likely to change again at the next step: its new texts are
    // not worth a kept picture.
    const bool lookChanged = sameSize && !face.key.empty() && face.key != key;
    bool holds = sameLook;
    if (holds && face.partial) {
        if (shown) {
            for (const CRect& part : *shown)
                holds = holds && Holds(face, rect.TopLeft(), part);
        } else {
            holds = Holds(face, rect.TopLeft(), rect);
        }
    }
    if (!holds) {
        // A picture of the same size is drawn over again: a moving window's
        // face changes (its position line) at every step.
        if (face.picture && !sameSize) {
            // A face whose size changes at every step (a window resized) is
            // drawn straight onto the canvas, its picture left as it is; once
            // a size holds for two paints, the picture is made at that size.
            if (face.drawnSize != rect.Size()) {
                face.drawnSize = rect.Size();
                drawStraight();
                return;
            }
            m_pixels -= face.picture->Count();
            GiveBack(std::move(face.picture));
        }
        face.key.clear();
        // Drawn again for more of it: a kept face of the same look draws whole.
        const bool whole = sameLook && face.partial;
        if (!face.picture) {
            if (pixels <= 0 || pixels > kPixelBudget / 4 || m_pixels + pixels > kPixelBudget) {
                drawStraight();
                return;
            }
            face.picture = TakePicture(width, height);
            if (!face.picture) {
                drawStraight();
                return;
            }
            m_pixels += pixels;
        }
        // Where only parts of the face show (the first paint after a zoom
        // step, or with nothing kept, on a busy wall), only they are drawn:
        // the texts and buttons that meet none of them are left out, and
        // the fills cover only them, until a paint needs more.
        const std::vector<CRect>* limit = whole ? nullptr : shown;
        // The face's pixels that are drawn and kept (face coordinates).
        CRect drawn(0, 0, width, height);
        if (limit) {
            CRect bounds;
            for (const CRect& part : *limit)
                bounds |= part;
            bounds.OffsetRect(-rect.left, -rect.top);
            drawn &= bounds;
        }
        HDC dc = Scratch(width, height, drawn);
        if (!dc) {
            m_pixels -= face.picture->Count();
            GiveBack(std::move(face.picture));
            drawStraight();
            return;
        }
        // The scratch's origin is the face's top-left corner in view
        // coordinates; nothing is drawn past the face, as on a bitmap of
        // its own size.
        ::SetViewportOrgEx(dc, -rect.left, -rect.top, nullptr);
        ::IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
        {
            CWallCanvas faceCanvas(dc, m_scratch->Bits(), m_scratch->Width(), m_scratch->Height(), rect.TopLeft(),
                                   rect);
            faceCanvas.LimitTo(limit);
            faceCanvas.CopyTexts(!lookChanged);
            paint(faceCanvas);
        }
        face.validParts.clear();
        if (limit)
            for (const CRect& part : *limit)
                face.validParts.push_back(part - rect.TopLeft());
        // Parts that hold all of it (the whole face in the part painted) leave nothing out.
        face.partial = limit != nullptr && !Holds(face, rect.TopLeft(), rect);
        ::SelectClipRgn(dc, nullptr);
        ::SetViewportOrgEx(dc, 0, 0, nullptr);
        ::GdiFlush();
        const auto* from = static_cast<const uint32_t*>(m_scratch->Bits());
        const size_t stride = static_cast<size_t>(m_scratch->Width());
        for (int y = drawn.top; y < drawn.bottom; ++y)
            std::memcpy(face.picture->pixels.get() + static_cast<size_t>(y) * width + drawn.left,
                        from + y * stride + drawn.left, static_cast<size_t>(drawn.Width()) * 4);
        face.key = key;
        face.drawnSize = rect.Size();
    }
    const Picture& picture = *face.picture;
    if (!canvas.HasPixels()) {
        BlitThroughScratch(canvas, picture, rect.TopLeft(), shown ? *shown : std::vector<CRect>{rect});
        return;
    }
    if (!shown) {
        canvas.CopyFrom(picture.pixels.get(), width, height, rect.TopLeft(), rect);
        return;
    }
    // Only what shows: on a busy wall most of a face lies under others.
    for (const CRect& part : *shown)
        canvas.CopyFrom(picture.pixels.get(), width, height, rect.TopLeft(), part);
}

bool CWallFaceCache::Holds(const Face& face, CPoint origin, const CRect& part)
{
    const CRect wanted = part - origin;
    for (const CRect& valid : face.validParts)
        if (valid.left <= wanted.left && valid.top <= wanted.top && wanted.right <= valid.right &&
            wanted.bottom <= valid.bottom)
            return true;
    return wanted.IsRectEmpty();
}

std::unique_ptr<CWallFaceCache::Picture> CWallFaceCache::TakePicture(int width, int height)
{
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The smallest spare that holds it, but none more than twice its size.
    std::vector<std::unique_ptr<Picture>>* best = nullptr;
    size_t bestIndex = 0;
    for (auto* list : {&m_spare, &m_spareBefore})
        for (size_t i = 0; i < list->size(); ++i) {
            const size_t capacity = (*list)[i]->capacity;
            if (capacity >= count && capacity / 2 <= count && (!best || capacity < (*best)[bestIndex]->capacity)) {
                best = list;
                bestIndex = i;
            }
        }
    std::unique_ptr<Picture> picture;
    if (best) {
        picture = std::move((*best)[bestIndex]);
        (*best)[bestIndex] = std::move(best->back());
        best->pop_back();
        m_sparePixels -= static_cast<long long>(picture->capacity);
    } else {
        picture = std::make_unique<Picture>();
        picture->pixels.reset(new (std::nothrow) uint32_t[count]);
        if (!picture->pixels)
            return nullptr;
        picture->capacity = count;
    }
    picture->width = width;
    picture->height = height;
    return picture;
}

void CWallFaceCache::GiveBack(std::unique_ptr<Picture> picture)
{
    // At most half the budget waits as spares.
    if (!picture || m_sparePixels + static_cast<long long>(picture->capacity) > kPixelBudget / 2)
        return;
    m_sparePixels += static_cast<long long>(picture->capacity);
    m_spare.push_back(std::move(picture));
}

HDC CWallFaceCache::Scratch(int width, int height, const CRect& clear)
{
    if (!m_scratch)
        m_scratch = std::make_unique<CWallPaintBuffer>();
    int scratchWidth = std::max(width, m_scratch->Width());
    int scratchHeight = std::max(height, m_scratch->Height());
    // A wide face and a tall one would together keep a picture larger than
    // any face: past a quarter of the budget it is made for this face alone.
    if (static_cast<long long>(scratchWidth) * scratchHeight > kPixelBudget / 4) {
        scratchWidth = width;
        scratchHeight = height;
    }
    HDC dc = m_scratch->Prepare(scratchWidth, scratchHeight);
    if (!dc || !m_scratch->Bits())
        return nullptr;
    scratchWidth = m_scratch->Width();
    auto* bits = static_cast<uint32_t*>(m_scratch->Bits());
    CRect part(0, 0, width, height);
    part &= clear;
    for (int y = part.top; y < part.bottom; ++y)
        std::memset(bits + static_cast<size_t>(y) * scratchWidth + part.left, 0, static_cast<size_t>(part.Width()) * 4);
    return dc;
}

void CWallFaceCache::BlitThroughScratch(CWallCanvas& canvas, const Picture& picture, CPoint origin,
                                        const std::vector<CRect>& parts)
{
    HDC scratch = Scratch(picture.width, picture.height, CRect());
    if (!scratch)
        return;
    auto* to = static_cast<uint32_t*>(m_scratch->Bits());
    const size_t stride = static_cast<size_t>(m_scratch->Width());
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(to + y * stride, picture.pixels.get() + static_cast<size_t>(y) * picture.width,
                    static_cast<size_t>(picture.width) * 4);
    HDC dc = canvas.Gdi();
    for (const CRect& part : parts)
        ::BitBlt(dc, part.left, part.top, part.Width(), part.Height(), scratch, part.left - origin.x,
                 part.top - origin.y, SRCCOPY);
}

void CWallFaceCache::Keep(const void* owner)
{
    auto found = m_faces.find(owner);
    if (found != m_faces.end())
        found->second.used = true;
}

void CWallFaceCache::EndPaint()
{
    // The spares that waited through a whole paint untaken are freed.
    for (const auto& picture : m_spareBefore)
        m_sparePixels -= static_cast<long long>(picture->capacity);
    m_spareBefore.clear();
    std::swap(m_spare, m_spareBefore);
    for (auto it = m_faces.begin(); it != m_faces.end();) {
        if (it->second.used) {
            it->second.used = false;
            ++it;
            continue;
        }
        if (it->second.picture) {
            m_pixels -= it->second.picture->Count();
            GiveBack(std::move(it->second.picture));
        }
        it = m_faces.erase(it);
    }
}

void CWallFaceCache::Clear()
{
    for (auto& [owner, face] : m_faces)
        GiveBack(std::move(face.picture));
    m_faces.clear();
    m_pixels = 0;
}

const std::vector<uint32_t>* CWallCanvas::GradientRows(const FaceColour& top, const FaceColour& bottom, int height)
{
    return GradientRowsOf(top, bottom, height);
}
