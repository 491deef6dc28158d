// MarkupDrawing.h: what markup elements draw through: the plain geometry
// records, the stroke style, the markup font, the device-context interface
// (CKitMarkupDeviceContext; its GDI implementation is MarkupDeviceContext_win.cpp)
// and the drawing context that keeps the clip box, viewport and font.
// No Windows header: handles are the platform's opaque handle types, declared
// here the way the platform declares them, so elements build natively too.
#pragma once

#include <cstdint>

#include "toolkit/markup/MarkupObject.h"

struct HDC__;
struct HFONT__;
struct HRGN__;
struct HWND__;
struct HICON__;
struct tagLOGFONTW;

class CKitMarkupBrush;
class CKitMarkupContext;
class CKitMarkupDoubleCollection;
class CKitMarkupThickness;

// Coordinates read from markup text (path data, point lists) are kept within
// +-kMarkupCoordinateLimit: far beyond any screen, and a width, the sum of two
// or a stroke added to one still fits an int. Any float or integer maps to
// the nearest coordinate in range; not-a-number maps to 0.
constexpr int kMarkupCoordinateLimit = 1 << 28;
inline float MarkupClampCoordinate(float value) {
    constexpr float limit = static_cast<float>(kMarkupCoordinateLimit);
    if (!(value == value)) return 0;
    return value < -limit ? -limit : value > limit ? limit : value;
}
inline int MarkupClampCoordinate(long long value) {
    return static_cast<int>(value < -kMarkupCoordinateLimit ? -kMarkupCoordinateLimit
                            : value > kMarkupCoordinateLimit ? kMarkupCoordinateLimit
                                                             : value);
}

// Laid out as the platform's RECT, SIZE and POINT.
struct MarkupRect {
    MarkupRect() = default;
    MarkupRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    // From any rectangle with the same four members (RECT, CRect).
    template <class Rect, class = decltype(Rect::left + Rect::top + Rect::right + Rect::bottom)>
    MarkupRect(const Rect& rc)
        : left(static_cast<int>(rc.left)),
          top(static_cast<int>(rc.top)),
          right(static_cast<int>(rc.right)),
          bottom(static_cast<int>(rc.bottom)) {}
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    void Offset(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
    bool operator==(const MarkupRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};
struct MarkupSize {
    int cx = 0, cy = 0;
    bool operator==(const MarkupSize& o) const { return cx == o.cx && cy == o.cy; }
};
struct MarkupPointI {
    int x = 0, y = 0;
};

// The intersection; an empty result is all zero. False when empty.
bool IntersectMarkupRect(MarkupRect& out, const MarkupRect& a, const MarkupRect& b);
// The union of two rectangles (an empty one does not count).
MarkupRect UnionMarkupRect(const MarkupRect& a, const MarkupRect& b);

// How a shape, border or line is outlined.
struct MarkupStrokeStyle {
    int nThickness = 0;  // 0 or less: no outline
    CKitMarkupBrush* pBrush = nullptr;
    CKitMarkupDoubleCollection* pDashArray = nullptr;
    int nStartCap = 0;
    int nEndCap = 0;
    int nLineJoin = 0;
};

// Points of a traced path: each type's low three bits are the command
// (0 move, 1 line, 3 Bezier with the next two points), bit 7 closes the figure.
struct MarkupPathPoints {
    const float* pPoints = nullptr;  // x, y pairs
    const uint8_t* pTypes = nullptr;
    int nCount = 0;
    MarkupRect rcBounds;
    int nPixelOffsetHint = 0;
};

// A created font with its description, kept in its context's font list
// (which holds no reference). The font handle is deleted with the object.
class CKitMarkupFont : public CKitMarkupObject {
public:
    CKitMarkupFont(CKitMarkupContext* pContext, HFONT__* hFont, const tagLOGFONTW* pLogFont);
    ~CKitMarkupFont() override;
    HFONT__* GetHandle() const { return m_hFont; }
    const tagLOGFONTW* GetLogFont() const { return m_pLogFont; }
    CKitMarkupFont* m_pNextFont = nullptr;
    CKitMarkupContext* m_pContext;

private:
    HFONT__* m_hFont;
    tagLOGFONTW* m_pLogFont;
};

// The markup device context: the plain-GDI drawing of markup primitives
// (MarkupDeviceContext_win.cpp). Rectangles are in the output DC's logical
// units; a null brush draws nothing.
class CKitMarkupDeviceContext {
public:
    CKitMarkupDeviceContext(HDC__* hDC, HDC__* hAttribDC);
    CKitMarkupDeviceContext(const CKitMarkupDeviceContext&) = delete;
    CKitMarkupDeviceContext& operator=(const CKitMarkupDeviceContext&) = delete;

    virtual ~CKitMarkupDeviceContext();
    virtual void OffsetViewportOrigin(const MarkupPointI& offset);
    virtual void DrawEllipse(const MarkupRect& rc, const MarkupStrokeStyle* pStroke, CKitMarkupBrush* pFill);
    virtual void FillFrame(const MarkupRect& rc, CKitMarkupBrush* pBrush, const CKitMarkupThickness* pThickness);
    virtual void FillRectangle(const MarkupRect& rc, CKitMarkupBrush* pBrush);
    virtual void DrawLine(int x1, int y1, int x2, int y2, const MarkupStrokeStyle* pStroke);
    virtual void Polyline(const MarkupPointI* pPoints, int nCount, const MarkupStrokeStyle* pStroke);
    virtual void Polygon(const MarkupPointI* pPoints, int nCount, const MarkupStrokeStyle* pStroke,
                         CKitMarkupBrush* pFill);
    virtual void DrawPath(const MarkupPathPoints* pPath, const MarkupStrokeStyle* pStroke, CKitMarkupBrush* pFill);
    // pRadii: null or eight values, see the rounded outline.
    virtual void FillRoundRectangle(const MarkupRect& rc, CKitMarkupBrush* pBrush, const double* pRadii);
    virtual void DrawRoundFrame(const MarkupRect& rc, CKitMarkupBrush* pBrush, const CKitMarkupThickness* pThickness,
                                const double* pRadii);
    virtual void DrawTextLine(const wchar_t* lpszText, int nCount, const MarkupRect& rc);
    virtual MarkupSize GetTextExtent(const wchar_t* lpszText, int nCount);
    virtual void SetTextColor(CKitMarkupBrush* pBrush);
    virtual void SetFont(CKitMarkupFont* pFont);
    virtual void IntersectClipRect(const MarkupRect& rc);
    virtual void GetClipBox(MarkupRect* pRect);
    // A copy of the clip region, (HRGN)-1 for none, null on failure.
    virtual HRGN__* SaveClipRegion();
    virtual void RestoreClipRegion(HRGN__* hRegion);
    virtual HDC__* GetDC();
    virtual void ReleaseDC(HDC__* hDC);

    // (viewport extent × offset / window extent) per axis, truncated.
    MarkupPointI TransformSize(const MarkupPointI& offset) const;
    // A solid pen of the stroke's thickness and brush colour, or null (an
    // HPEN; the caller deletes it).
    static void* CreateGdiPen(const MarkupStrokeStyle* pStroke);
    // Selects into the output DC (when it is not the attribute DC) and the
    // attribute DC; answers the attribute DC's previous object.
    void* SelectObjectBoth(void* hObject);
    // Text for an output DC other than the attribute DC (printing): copies
    // the characters but the attribute font's break character, with
    // advances that centre each glyph in the attribute font's cell; x and
    // nCount are updated, the result is (width, height of "A").
    MarkupSize ComputeDeltas(int& x, const wchar_t* lpszText, int& nCount, wchar_t* pCharacters, int* pAdvances,
                             int& nRightFixup);
    // The next tab position after x.
    static int ComputeNextTab(int x, int nTabStops, const int* pTabStops, int nOrigin, int nDefaultWidth);

protected:
    HDC__* m_hDC;
    HDC__* m_hAttribDC;
    MarkupSize m_szWindowExt{1, 1};
    MarkupSize m_szViewportExt{1, 1};
    void* m_hOldFont = nullptr;
};

// Makes the device context the drawing context uses when GDI+ drawing is
// asked for. The GDI+ device context plugs in here; until it does, GDI+ is
// "not available" and the GDI device context serves, as its fallback does.
CKitMarkupDeviceContext* CreateMarkupGdiPlusDeviceContext(HDC__* hDC, HDC__* hAttribDC);

// One measure, arrange or render pass's front over a device context.
class CKitMarkupDrawingContext {
public:
    // A memory device context compatible with the screen (owned).
    explicit CKitMarkupDrawingContext(CKitMarkupContext* pContext);
    CKitMarkupDrawingContext(CKitMarkupContext* pContext, HDC__* hDC, HDC__* hAttribDC = nullptr);
    CKitMarkupDrawingContext(const CKitMarkupDrawingContext&) = delete;
    CKitMarkupDrawingContext& operator=(const CKitMarkupDrawingContext&) = delete;

    virtual ~CKitMarkupDrawingContext();
    // False: a measure whose inputs did not change is skipped.
    virtual bool ForceMeasure() const { return false; }
    virtual void DrawTextLine(const wchar_t* lpszText, int nCount, const MarkupRect& rc);

    void SetFont(CKitMarkupFont* pFont);
    CKitMarkupFont* GetFont() const { return m_pFont; }
    void OffsetViewport(const MarkupPointI& pt);
    void IntersectClipRect(const MarkupRect& rc);
    HRGN__* SaveClipRegion();
    void RestoreClipRegion(HRGN__* hState);
    const MarkupRect& GetClipBox() const { return m_rcClipBox; }
    // Moves the remembered clip box only (the device keeps its own).
    void OffsetClipBox(int dx, int dy) { m_rcClipBox.Offset(dx, dy); }
    void SetClipBox(const MarkupRect& rc) { m_rcClipBox = rc; }

    void DrawRectangle(const MarkupRect& rc, CKitMarkupBrush* pBrush);
    void DrawFrame(const MarkupRect& rc, CKitMarkupBrush* pBrush, const CKitMarkupThickness* pThickness,
                   const double* pCornerRadius);
    void FillRectangle(const MarkupRect& rc, CKitMarkupBrush* pBrush, const double* pCornerRadius = nullptr);
    // colour: 0xAABBGGRR.
    void FillSolidRect(const MarkupRect& rc, uint32_t color);
    void DrawLine(int x1, int y1, int x2, int y2, const MarkupStrokeStyle* pStroke);
    void Polyline(const MarkupPointI* pPoints, int nCount, const MarkupStrokeStyle* pStroke);
    void Polygon(const MarkupPointI* pPoints, int nCount, const MarkupStrokeStyle* pStroke, CKitMarkupBrush* pFill);
    void DrawEllipse(const MarkupRect& rc, CKitMarkupBrush* pFill, const MarkupStrokeStyle* pStroke);
    void DrawPath(const MarkupPathPoints* pPath, CKitMarkupBrush* pFill, const MarkupStrokeStyle* pStroke);
    MarkupSize GetTextExtent(const wchar_t* lpszText, int nLength);
    void SetTextColor(CKitMarkupBrush* pBrush);
    HDC__* GetDC();
    void ReleaseDC(HDC__* hDC);

    CKitMarkupDeviceContext* GetDeviceContext() const { return m_pDeviceContext; }
    HDC__* GetHandle() const { return m_hDC; }
    HDC__* GetAttributeHandle() const { return m_hAttribDC; }

private:
    void Initialize(CKitMarkupContext* pContext);
    void RefreshClipBox();

    HDC__* m_hDC = nullptr;
    HDC__* m_hAttribDC = nullptr;
    CKitMarkupFont* m_pFont = nullptr;
    MarkupRect m_rcClipBox;
    bool m_bOwnsHandle = false;
    CKitMarkupDeviceContext* m_pDeviceContext = nullptr;
};
