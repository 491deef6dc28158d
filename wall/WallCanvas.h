// WallCanvas.h: CWallCanvas, the surface the wall view paints on — a device
// context and, made only when a face needs it, a GDI+ graphics over the same
// pixels. Solid fills and frames go straight into the pixels where the
// canvas has them (as GDI fills them); gradients, text and the button
// pictures go through GDI, which under Wine is many times faster than GDI+
// drawing in software; GDI+ draws only what it adds (half-transparent
// faces, turned screens); a vertical gradient goes into the pixels as rows
// GDI gave once for its colours and height; a face's text where only parts
// of the face show is copied from a picture GDI drew once of it over the
// same colours. Switching between the two flushes the one that drew last. A
// canvas may paint only part of the view: its callers skip what lies outside.
#pragma once

#include "platform/core/Geometry.h"
#include "wall/WindowFace.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Gdiplus {
class Bitmap;
class Graphics;
}

class CKitDibCanvas;

// The view's memory bitmap: a 32-bit top-down DIB section (rows of Width()
// pixels) selected into a memory context, kept from one paint to the next
// and made again only when the size changes, or for the view only when it
// grows (making it costs more under Wine than painting a busy wall).
class CWallPaintBuffer {
public:
    CWallPaintBuffer();
    ~CWallPaintBuffer();
    CWallPaintBuffer(const CWallPaintBuffer&) = delete;
    CWallPaintBuffer& operator=(const CWallPaintBuffer&) = delete;

    // The memory context holding a bitmap of at least 1 x 1 and the given
    // size; null when it cannot be made. "made": set when the bitmap is a
    // new one (its pixels unknown).
    HDC Prepare(int width, int height, bool* made = nullptr);
    // The same for a bitmap of at least width x height: the one it holds is
    // kept when large enough, else one as wide and as high as both is made.
    // The view and its background keep theirs so through resizes: under
    // Wine the first touch of a new bitmap's pages costs more than painting
    // a busy wall.
    HDC PrepareAtLeast(int width, int height, bool* made = nullptr);
    bool Holds(int width, int height) const { return Width() >= width && Height() >= height; }
    // The memory context as prepared last (null before).
    HDC Dc() const;
    void* Bits() const;
    int Width() const;
    int Height() const;
    // Exchanges the bitmaps of two buffers (a resize keeps the old picture
    // beside the new one while it is moved over).
    void Swap(CWallPaintBuffer& other) { m_canvas.swap(other.m_canvas); }
    // Copies what "from" shows of the view's part "fromArea" (view
    // coordinates, from its bitmap's top-left corner) into this bitmap,
    // which shows "toArea" so, each pixel moved by "shift": where fromArea
    // + shift meets toArea. "from" may be this buffer. False when either
    // bitmap is smaller than its area (nothing copied).
    bool MoveFrom(const CWallPaintBuffer& from, const CRect& fromArea, const CRect& toArea, CPoint shift);

private:
    std::unique_ptr<CKitDibCanvas> m_canvas;
};

class CWallCanvas {
public:
    // dc: drawn on in view coordinates (its viewport origin carries minus
    // the scroll position). bits: its pixels when it holds a 32-bit top-down
    // DIB section of width x height, else null (GDI+ then draws on the dc).
    // area: the part of the view being painted (view coordinates), the dc
    // already clipped to it; empty when the whole dc is.
    CWallCanvas(HDC dc, void* bits, int width, int height, CPoint scroll, const CRect& area = CRect());
    ~CWallCanvas();
    CWallCanvas(const CWallCanvas&) = delete;
    CWallCanvas& operator=(const CWallCanvas&) = delete;

    // The device context, with GDI+ drawing finished.
    HDC Gdi();
    // The GDI+ graphics in view coordinates, with GDI drawing finished;
    // null when GDI+ cannot start.
    Gdiplus::Graphics* Plus();

    // Whether the whole dc is being painted, and whether a rectangle (view
    // coordinates) meets the part being painted.
    bool PaintsWhole() const { return m_area.IsRectEmpty(); }
    // Whether the canvas has pixels of its own (CopyFrom copies into them).
    bool HasPixels() const { return m_bits != nullptr; }
    bool Meets(const CRect& rect) const;
    const CRect& Area() const { return m_area; }

    // ---- GDI helpers (view coordinates; colours opaque)
    void Fill(const CRect& rect, const FaceColour& colour);
    // A border of the given width inside rect.
    void Border(const CRect& rect, int width, const FaceColour& colour);
    // A vertical gradient from "top" at the rect's top to "bottom" at its
    // bottom; into the pixels (limited as Fill is) where the canvas has them.
    void VerticalGradient(const CRect& rect, const FaceColour& top, const FaceColour& bottom);
    // What the caller filled under a text: "fill", but the rows of a
    // vertical gradient from "top" to "bottom" (as VerticalGradient fills
    // them) within "gradient" (view coordinates; empty for none).
    struct TextGround {
        FaceColour fill;
        CRect gradient;
        FaceColour top, bottom;
    };
    // Text in a box (clipped to it), regular 12-pixel face, transparent
    // background. Drawn by GDI, the characters after the last whose ink
    // can reach the box (where it meets the shown parts, when LimitTo set
    // them) are left out. With "ground" given, pixels of its own and the
    // shown parts set (a face drawn where only parts of it show, as after a
    // zoom step), the canvas copies the text's pixels from a picture GDI
    // drew once of the whole text over that ground (kept by text, face,
    // colour and the colours under its rows; made the second time a text is
    // asked for): pixel for pixel what GDI draws. Where a pixel GDI's text touches
    // holds another colour than the ground says (a frame, a line drawn
    // over the face), the picture over that colour serves; where it holds
    // more than two such colours, GDI draws the text.
    void Text(LPCWSTR text, LPCWSTR face, const FaceBox& box, const FaceColour& colour,
              const TextGround* ground = nullptr);
    // Whether Text copies kept pictures of texts (the default); false: GDI
    // draws each text, for comparing the two.
    static void KeepTextPictures(bool keep);
    // Lets go every kept text's shape and picture (a paint with nothing
    // kept, as the program's first, for measuring it).
    static void ForgetTextPictures();
    // How many texts were copied from kept pictures so far (for tests:
    // that the copying serves at all where its pictures are compared).
    static unsigned long long TextsCopied();
    // How many fonts (by face name) are kept now.
    static size_t FontsKept();
    // The same for this canvas alone (a face whose texts are likely to
    // change at the next paint).
    void CopyTexts(bool copy) { m_copyTexts = copy; }
    // A bitmap resource copied to (x, y); nothing when it is missing.
    void Picture(int resourceId, int x, int y);
    // Copies "part" (view coordinates; cut to the part being painted and
    // to the canvas) of a kept picture whose top-left corner lies at
    // "origin", pixel for pixel: GDI's copy of one 32-bit picture into
    // another, without a GDI call per copy (under Wine each costs more than
    // copying a face's pixels). False when the canvas has no pixels of its
    // own; the caller then copies through GDI.
    bool CopyFrom(const CWallPaintBuffer& picture, CPoint origin, const CRect& part);
    // The same from pixels of width x height (32-bit, top-down, rows of
    // "width" pixels) kept in plain memory.
    bool CopyFrom(const void* pixels, int width, int height, CPoint origin, const CRect& part);
    // While set, Text and Picture skip what meets none of these parts (view
    // coordinates) and Fill fills only them: a face drawn where only they
    // show, the rest painted over afterwards. Null: everything is drawn.
    void LimitTo(const std::vector<CRect>* parts) { m_shownParts = parts; }
    // The pixels, for reading or writing them directly, with GDI's and
    // GDI+'s drawing finished; null when the canvas has none of its own.
    void* Pixels();

private:
    HDC m_dc;
    void* m_bits;
    int m_width, m_height;
    CPoint m_scroll;
    CRect m_area;
    // The font selected by Text (null before the first) and the dc's own,
    // put back at the end: a font is selected once per face, not per string.
    HFONT m_font = nullptr;
    HGDIOBJ m_oldFont = nullptr;
    std::unique_ptr<Gdiplus::Bitmap> m_bitmap;
    std::unique_ptr<Gdiplus::Graphics> m_plus;
    bool m_plusDrew = false;
    bool m_gdiDrew = false;
    const std::vector<CRect>* m_shownParts = nullptr;
    bool m_copyTexts = true;

    // The rows of a vertical gradient as GDI fills them (kept); null when
    // they cannot be made.
    static const std::vector<uint32_t>* GradientRows(const FaceColour& top, const FaceColour& bottom, int height);
    // Whether a rectangle meets one of the shown parts (or no limit is set).
    bool Shows(const CRect& rect) const;
    // Fills rect (view coordinates) with a pixel value as Fill fills a colour.
    void FillValue(const CRect& rect, uint32_t value);
    // Fills "target" (view coordinates, within the pixels) with a pixel value.
    void FillPixels(const CRect& target, uint32_t value);
    // Text drawn by GDI, its end cut where it cannot show.
    void TextByGdi(LPCWSTR text, HFONT font, const CRect& clip, const FaceColour& colour);
    // Text copied from kept pictures (see Text); false when GDI must draw it
    // (nothing drawn then).
    bool TextFromPictures(LPCWSTR text, LPCWSTR face, HFONT font, const CRect& clip, const FaceColour& colour,
                          const TextGround& ground);
};

// Window faces kept from one paint to the next: a face whose look (size,
// colour, state, texts) did not change is copied instead of drawn again,
// so a drag step draws only the dragged window's face anew. The kept faces
// are plain memory; a face is drawn on one scratch DIB section of the
// largest face's size and its pixels copied out: under Wine making a DIB
// section (and freeing it) costs many times drawing a face, and a repaint
// after a zoom step or with nothing kept would make one per face.
class CWallFaceCache {
public:
    // Draws the face of "owner" over rect: the kept picture when it is of
    // rect's size and its key is "key" (what the face shows but its size),
    // else "paint" draws it (into a new picture when it fits the budget).
    // "shown": the parts of rect a kept picture is copied to (the rest is
    // painted over afterwards); null for all of it.
    void Draw(CWallCanvas& canvas, const void* owner, const std::wstring& key, const CRect& rect,
              const std::function<void(CWallCanvas&)>& paint, const std::vector<CRect>* shown = nullptr);
    // Keeps the face of "owner" through this paint without drawing it (it
    // is hidden under others).
    void Keep(const void* owner);
    // Forgets the faces not drawn since the last call (windows closed, moved
    // off the view or to another wall); called after whole paints only, as
    // a partial one skips the faces outside it.
    void EndPaint();
    // Forgets every kept face.
    void Clear();
    int Count() const { return static_cast<int>(m_faces.size()); }

    // At most this many pixels of faces are kept, and no single face larger
    // than a quarter of it: a window far larger than the view is drawn each time.
    static constexpr long long kPixelBudget = 16LL << 20;

private:
    // A kept face's pixels: 32-bit, top-down, rows of "width" pixels, in
    // memory for at least "capacity" pixels.
    struct Picture {
        std::unique_ptr<uint32_t[]> pixels;
        size_t capacity = 0;
        int width = 0, height = 0;
        long long Count() const { return static_cast<long long>(width) * height; }
    };
    struct Face {
        std::wstring key;
        std::unique_ptr<Picture> picture;
        // A picture drawn where its face showed: the parts it holds (face
        // coordinates) when it does not hold all of the face. Texts and
        // buttons that met none of them were left out; a paint that needs
        // more of the face draws it whole.
        bool partial = false;
        std::vector<CRect> validParts;
        // The size the face was last drawn at, with or without its picture.
        CSize drawnSize{-1, -1};
        bool used = false;
    };
    // Whether the picture of "face" at "origin" holds "part" (view coordinates).
    static bool Holds(const Face& face, CPoint origin, const CRect& part);
    // The scratch picture, at least width x height, cleared within "clear"
    // (the part of it drawn) as a new bitmap starts; null when it cannot be made. It is kept for the
    // cache's life and grows to the widest and tallest faces drawn while
    // that stays within a quarter of the budget; past it, it is made again
    // at the size of the face being drawn.
    HDC Scratch(int width, int height, const CRect& clear);
    // Copies the "parts" (view coordinates) of a kept face whose top-left
    // corner lies at "origin" to a canvas without pixels of its own, through
    // the scratch picture: GDI's copy of one 32-bit bitmap to another.
    void BlitThroughScratch(CWallCanvas& canvas, const Picture& picture, CPoint origin,
                            const std::vector<CRect>& parts);

    // A picture of width x height: a spare one that holds it, else new
    // memory; null when there is none.
    std::unique_ptr<Picture> TakePicture(int width, int height);
    // Keeps a picture let go as a spare until the end of the next paint.
    void GiveBack(std::unique_ptr<Picture> picture);

    std::map<const void*, Face> m_faces;
    long long m_pixels = 0;
    std::unique_ptr<CWallPaintBuffer> m_scratch;
    // Pictures let go (faces gone, resized or all forgotten), for the faces
    // the next paint draws: under Wine memory the heap hands out afresh is
    // mapped page by page at its first touch, which cost more than drawing
    // the faces. Those no paint took by its end are freed.
    std::vector<std::unique_ptr<Picture>> m_spare, m_spareBefore;
    long long m_sparePixels = 0;
};
