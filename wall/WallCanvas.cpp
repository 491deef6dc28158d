// WallCanvas.cpp: the wall view's drawing surface (see WallCanvas.h), the
// GDI objects it keeps (fonts by face, where each font's characters put
// their ink, the button pictures) and the kept window faces.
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
#include <new>
#include <string>
#include <tuple>

namespace gp = Gdiplus;

namespace {

COLORREF Rgb(const FaceColour& c) { return RGB(c.r, c.g, c.b); }

// 12-pixel regular fonts by face name, made on first use and kept for the
// process (the view paints on the user-interface thread only).
HFONT CachedFont(LPCWSTR face)
{
    static std::map<std::wstring, HFONT> fonts;
    std::wstring key = face ? face : L"";
    auto found = fonts.find(key);
    if (found != fonts.end())
        return found->second;
    HFONT font = ::CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, key.c_str());
    return fonts.emplace(key, font).first->second;
}

// Where each character of a font puts its ink, for leaving out the end of
// a text whose ink cannot reach a given stretch: under Wine a text call
// costs by the glyph, and on a busy wall most of each text lies under
// other faces or past its box. Asked of GDI once per character and
// font, and kept for the process.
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

// The characters of a font, by character; made on first use and kept.
std::vector<GlyphSpan>& GlyphsOf(HFONT font)
{
    static std::map<HFONT, std::vector<GlyphSpan>> fonts;
    std::vector<GlyphSpan>& table = fonts[font];
    if (table.empty())
        table.resize(0x10000);
    return table;
}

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
        FillValue(rect, (static_cast<uint32_t>(colour.r) << 16) | (static_cast<uint32_t>(colour.g) << 8) | colour.b);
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

void CWallCanvas::Text(LPCWSTR text, LPCWSTR face, const FaceBox& box, const FaceColour& colour)
{
    HDC dc = Gdi();
    const CRect clip(static_cast<int>(std::floor(box.x)), static_cast<int>(std::floor(box.y)),
                     static_cast<int>(std::ceil(box.x + box.width)), static_cast<int>(std::ceil(box.y + box.height)));
    if (clip.IsRectEmpty() || !Shows(clip))
        return;
    // Under Wine each font selection costs a look-up of its own: a wall
    // paint draws a few faces over dozens of strings.
    HFONT font = CachedFont(face);
    if (font != m_font) {
        HGDIOBJ old = ::SelectObject(dc, font);
        if (!m_oldFont)
            m_oldFont = old;
        m_font = font;
        ::SetBkMode(dc, TRANSPARENT);
    }
    // Text laid out in a box starts a sixth of the em (2 pixels) inside it,
    // as the faces have always shown it.
    const int x = clip.left + 2;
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
