// MarkupDeviceContext_win.cpp: CKitMarkupDeviceContext, the plain-GDI drawing
// of markup primitives: solid fills, the linear gradient rasteriser (only the
// visible part of a rectangle is computed), frames, rounded outlines, lines,
// polygons, paths, text lines, fonts and clipping.
#include <windows.h>

#include <cmath>
#include <vector>

#include "toolkit/markup/MarkupBrushes.h"
#include "toolkit/markup/MarkupDrawing.h"
#include "toolkit/markup/MarkupElements.h"

namespace {

// Draws markup shapes and text with GDI calls on an output device context, while text is measured
// on an attribute device context that may be a different one. Shape methods make a pen and brush
// from the stroke and fill, select them for one scope, draw, then restore and delete them. Plain
// fills and square frames end in FillRectangle, whereas rounded ones build an outline that
// DrawPath replays. When the two device contexts differ, text goes through ComputeDeltas so that
// the output font keeps the attribute font's spacing.
HDC H(HDC__* h) { return h; }
// The cast depends on MarkupRect having the same layout as RECT: left, top, right and bottom as
// 32-bit integers.
const RECT* R(const MarkupRect& rc) { return reinterpret_cast<const RECT*>(&rc); }

// Selects an object and puts the previous one back at the end of the scope.
class SelectGuard {
public:
    SelectGuard(HDC hDC, HGDIOBJ hObject) : m_hDC(hDC), m_hOld(::SelectObject(hDC, hObject)) {}
    ~SelectGuard() { ::SelectObject(m_hDC, m_hOld); }
    // A copy would put the old object back a second time, possibly after another selection.
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;

private:
    HDC m_hDC;
    HGDIOBJ m_hOld;
};

// A created pen or brush, deleted at the end of the scope.
class OwnedObject {
public:
    explicit OwnedObject(HGDIOBJ h) : m_h(h) {}
    ~OwnedObject() {
        // Null is allowed and means that there is no pen or brush; the drawing methods then select
        // a stock object instead.
        if (m_h) ::DeleteObject(m_h);
    }
    // A copy would delete the same handle twice.
    OwnedObject(const OwnedObject&) = delete;
    OwnedObject& operator=(const OwnedObject&) = delete;
    HGDIOBJ Get() const { return m_h; }

private:
    HGDIOBJ m_h;
};

HPEN CreateGdiPen(const MarkupStrokeStyle* pStroke) {
    return static_cast<HPEN>(CKitMarkupDeviceContext::CreateGdiPen(pStroke));
}

void SolidFill(HDC hDC, const MarkupRect& rc, COLORREF color) {
    // An opaque ExtTextOutW with no characters paints the rectangle in the background colour, so
    // no brush has to be created. The previous background colour is put back afterwards.
    COLORREF old = ::SetBkColor(hDC, color);
    ::ExtTextOutW(hDC, 0, 0, ETO_OPAQUE, R(rc), nullptr, 0, nullptr);
    ::SetBkColor(hDC, old);
}

// The gradient over rc, computed only where the clip box shows it.
void FillGradient(HDC hDC, const MarkupRect& rc, const CKitMarkupLinearGradientBrush* pBrush,
                  const std::vector<MarkupGradientStopRecord>& stops) {
    const int w = rc.Width(), h = rc.Height();
    CKitMarkupPoint start = pBrush->GetStartPoint(), end = pBrush->GetEndPoint();
    // The brush's points are fractions of the rectangle: with a width of 200, a start X of 0.25
    // becomes 50.
    const double sx = w * start.X, sy = h * start.Y, ex = w * end.X, ey = h * end.Y;
    // Coinciding points give no direction, and the axis length of zero would be a divisor below.
    if (sx == ex && sy == ey) return;
    // The clip box is moved into coordinates relative to rc. If rc starts at 100 and the clip at
    // 150, the visible part starts at 50.
    RECT rcClip;
    ::GetClipBox(hDC, &rcClip);
    ::OffsetRect(&rcClip, -rc.left, -rc.top);
    RECT rcAll = {0, 0, w, h}, rcVisible;
    // Leaving on an empty intersection also guarantees that the bitmap's width and height are
    // positive.
    if (!::IntersectRect(&rcVisible, &rcClip, &rcAll)) return;
    const int vw = rcVisible.right - rcVisible.left, vh = rcVisible.bottom - rcVisible.top;

    // Only the visible part is allocated: a large element costs what shows.
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = vw;
    bmi.bmiHeader.biHeight = vh;  // bottom-up
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (!hBitmap || !pBits) {
        if (hBitmap) ::DeleteObject(hBitmap);
        return;
    }
    auto* pixels = static_cast<uint32_t*>(pBits);
    const double dx = ex - sx, dy = ey - sy, length = std::sqrt(dx * dx + dy * dy);
    const double ux = dx / length, uy = dy / length;
    auto colorAt = [&](int x, int y) {
        // Projects the pixel onto the gradient axis and divides by its length, giving 0 at the
        // start point and 1 at the end point. The y + 1 samples a row at its lower edge: over a
        // height of 100 from top to bottom, row 49 gives 0.5 and row 99 gives 1. Pixels beyond
        // either end give values outside 0 to 1, which are passed on as they are.
        double t = ((x - sx) * ux + (y + 1 - sy) * uy) / length;
        uint32_t c = GradientColorAt(stops, t);  // 0x00BBGGRR
        // Swaps red and blue, since a 32-bit DIB pixel is 0x00RRGGBB: 0x00332211 becomes
        // 0x00112233.
        return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    };
    // Row r of the visible part (from its top) is DIB row vh - 1 - r.
    auto row = [&](int r) { return pixels + static_cast<size_t>(vh - 1 - r) * vw; };
    // On a vertical axis the colour depends on the row alone, so it is computed once per row.
    if (sx == ex) {
        for (int r = 0; r < vh; ++r) {
            uint32_t c = colorAt(0, rcVisible.top + r);
            uint32_t* p = row(r);
            for (int i = 0; i < vw; ++i) p[i] = c;
        }
    } else if (sy == ey) {
        // On a horizontal axis all rows are equal: the first row in memory is computed and copied
        // to the others.
        uint32_t* bottom = pixels;
        for (int i = 0; i < vw; ++i) bottom[i] = colorAt(rcVisible.left + i, rcVisible.bottom - 1);
        for (int r = 1; r < vh; ++r) memcpy(pixels + static_cast<size_t>(r) * vw, bottom, vw * sizeof(uint32_t));
    } else {
        for (int r = 0; r < vh; ++r) {
            uint32_t* p = row(r);
            for (int i = 0; i < vw; ++i) p[i] = colorAt(rcVisible.left + i, rcVisible.top + r);
        }
    }
    // The bitmap has to be selected into a memory device context to be copied. The old bitmap goes
    // back before the deletions, because GDI does not delete a bitmap that is still selected.
    HDC hMemory = ::CreateCompatibleDC(hDC);
    HGDIOBJ hOld = ::SelectObject(hMemory, hBitmap);
    ::BitBlt(hDC, rc.left + rcVisible.left, rc.top + rcVisible.top, vw, vh, hMemory, 0, 0, SRCCOPY);
    ::SelectObject(hMemory, hOld);
    ::DeleteDC(hMemory);
    ::DeleteObject(hBitmap);
}

// The rounded outline: corners clockwise from the top-left, each a Bezier
// whose first control point is the corner.
struct RoundOutline {
    // A start point, four corners of three points and three lines between them.
    static constexpr int kPoints = 1 + 4 * 3 + 3;
    float points[kPoints * 2];
    uint8_t types[kPoints];
    // Points into this object's own arrays, so the outline must outlive the use of the path, and a
    // plain copy would still refer to the source's arrays.
    MarkupPathPoints path;
    // k must hold eight radii, two for each corner, clockwise from the top-left. Those at 0, 3, 4
    // and 7 are measured vertically, those at 1, 2, 5 and 6 horizontally, so a corner may be
    // elliptical.
    RoundOutline(double l, double t, double r, double b, const double* k) {
        int n = 0;
        auto add = [&](double x, double y, uint8_t type) {
            points[2 * n] = static_cast<float>(x);
            points[2 * n + 1] = static_cast<float>(y);
            types[n++] = type;
        };
        // Adds one Bezier whose second control point equals its end point. With l and t at 0 and
        // radii of 10, the top-left curve runs from (0, 10) to (10, 0) with the controls (0, 0)
        // and (10, 0).
        auto corner = [&](double cx, double cy, double ex, double ey) {
            add(cx, cy, 3);
            add(ex, ey, 3);
            add(ex, ey, 3);
        };
        // The point types are those of GDI+ paths: 0 starts a figure, 1 is a line and 3 a Bezier
        // point.
        add(l, t + k[0], 0);
        corner(l, t, l + k[1], t);
        add(r - k[2], t, 1);
        corner(r, t, r, t + k[3]);
        add(r, b - k[4], 1);
        corner(r, b, r - k[5], b);
        add(l + k[6], b, 1);
        corner(l, b, l, b - k[7]);
        // The close flag on the last point supplies the left edge, which has no line point of its
        // own.
        types[n - 1] |= 0x80;
        path.pPoints = points;
        path.pTypes = types;
        path.nCount = n;
        path.rcBounds = {static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)};
        // Asks for the half-pixel offset that an even frame pen needs; DrawRoundFrame replaces it
        // for an odd one.
        path.nPixelOffsetHint = 4;
    }
};

}  // namespace

CKitMarkupDeviceContext::CKitMarkupDeviceContext(HDC hDC, HDC hAttribDC) : m_hDC(hDC), m_hAttribDC(hAttribDC) {
    if (hDC) {
        SIZE window = {}, viewport = {};
        ::GetWindowExtEx(hDC, &window);
        ::GetViewportExtEx(hDC, &viewport);
        // Zero window extents are not stored, because TransformSize divides by them. The signs are
        // dropped, so a mapping with a flipped axis still gives a positive scale.
        if (window.cx && window.cy) {
            m_szWindowExt = {std::abs(static_cast<int>(window.cx)), std::abs(static_cast<int>(window.cy))};
            m_szViewportExt = {std::abs(static_cast<int>(viewport.cx)), std::abs(static_cast<int>(viewport.cy))};
        }
    }
}

// Neither device context is deleted here; both handles remain the creator's responsibility.
CKitMarkupDeviceContext::~CKitMarkupDeviceContext() = default;

// Scales a logical offset to device units, multiplying in 64 bits before dividing. With a viewport
// extent of 144 and a window extent of 96, an offset of 10 becomes 15. Fractions are cut toward
// zero.
MarkupPointI CKitMarkupDeviceContext::TransformSize(const MarkupPointI& offset) const {
    return {static_cast<int>(static_cast<long long>(m_szViewportExt.cx) * offset.x / m_szWindowExt.cx),
            static_cast<int>(static_cast<long long>(m_szViewportExt.cy) * offset.y / m_szWindowExt.cy)};
}

void CKitMarkupDeviceContext::OffsetViewportOrigin(const MarkupPointI& offset) {
    // OffsetViewportOrgEx expects device units, whereas callers pass logical ones.
    MarkupPointI scaled = TransformSize(offset);
    ::OffsetViewportOrgEx(H(m_hDC), scaled.x, scaled.y, nullptr);
}

void CKitMarkupDeviceContext::DrawEllipse(const MarkupRect& rc, const MarkupStrokeStyle* pStroke,
                                          CKitMarkupBrush* pFill) {
    // The owners are declared before the guards here and in the other shape methods. Destruction
    // runs in reverse, so each object is deselected before it is deleted, as GDI requires.
    OwnedObject pen(CreateGdiPen(pStroke));
    OwnedObject brush(pFill ? ::CreateSolidBrush(pFill->GetColor()) : nullptr);
    // The stock null pen and null brush keep whatever the device context had selected from being
    // used for an absent outline or fill.
    SelectGuard p(H(m_hDC), pen.Get() ? pen.Get() : ::GetStockObject(NULL_PEN));
    SelectGuard b(H(m_hDC), brush.Get() ? brush.Get() : ::GetStockObject(NULL_BRUSH));
    ::Ellipse(H(m_hDC), rc.left, rc.top, rc.right, rc.bottom);
}

void CKitMarkupDeviceContext::FillFrame(const MarkupRect& rc, CKitMarkupBrush* pBrush, const CKitMarkupThickness* t) {
    if (!t) return;
    // The side strips run the full height and the top and bottom strips the full width, so the
    // corners are painted twice. Each strip is a fill of its own, so a gradient starts afresh in
    // each one. Sides of zero or less are skipped.
    if (t->left > 0) FillRectangle({rc.left, rc.top, rc.left + t->left, rc.bottom}, pBrush);
    if (t->right > 0) FillRectangle({rc.right - t->right, rc.top, rc.right, rc.bottom}, pBrush);
    if (t->top > 0) FillRectangle({rc.left, rc.top, rc.right, rc.top + t->top}, pBrush);
    if (t->bottom > 0) FillRectangle({rc.left, rc.bottom - t->bottom, rc.right, rc.bottom}, pBrush);
}

void CKitMarkupDeviceContext::FillRectangle(const MarkupRect& rc, CKitMarkupBrush* pBrush) {
    if (auto* pSolid = MarkupCast<CKitMarkupSolidColorBrush>(pBrush)) {
        // A zero colour value paints nothing, and the method still returns because the brush type
        // has been handled.
        if (pSolid->GetColorValue()) SolidFill(H(m_hDC), rc, pSolid->GetColor());
        return;
    }
    auto* pGradient = MarkupCast<CKitMarkupLinearGradientBrush>(pBrush);
    // A brush that is neither solid nor a linear gradient leaves the rectangle untouched.
    if (!pGradient || rc.IsEmpty()) return;
    std::vector<MarkupGradientStopRecord> stops = SortGradientStops(pGradient);
    if (stops.empty()) return;
    // A single stop has nothing to blend with and becomes a flat fill.
    if (stops.size() == 1) {
        SolidFill(H(m_hDC), rc, RGB(stops[0].red, stops[0].green, stops[0].blue));
        return;
    }
    FillGradient(H(m_hDC), rc, pGradient, stops);
}

void CKitMarkupDeviceContext::DrawLine(int x1, int y1, int x2, int y2, const MarkupStrokeStyle* pStroke) {
    OwnedObject pen(CreateGdiPen(pStroke));
    SelectGuard p(H(m_hDC), pen.Get() ? pen.Get() : ::GetStockObject(NULL_PEN));
    ::MoveToEx(H(m_hDC), x1, y1, nullptr);
    ::LineTo(H(m_hDC), x2, y2);
}

void CKitMarkupDeviceContext::Polyline(const MarkupPointI* pPoints, int nCount, const MarkupStrokeStyle* pStroke) {
    OwnedObject pen(CreateGdiPen(pStroke));
    // Without a usable stroke the null pen is selected and nothing shows. The points go to GDI by
    // a cast, so MarkupPointI must match POINT.
    SelectGuard p(H(m_hDC), pen.Get() ? pen.Get() : ::GetStockObject(NULL_PEN));
    ::Polyline(H(m_hDC), reinterpret_cast<const POINT*>(pPoints), nCount);
}

void CKitMarkupDeviceContext::Polygon(const MarkupPointI* pPoints, int nCount, const MarkupStrokeStyle* pStroke,
                                      CKitMarkupBrush* pFill) {
    // GDI joins the last point to the first, so callers need not repeat the starting point.
    OwnedObject pen(CreateGdiPen(pStroke));
    OwnedObject brush(pFill ? ::CreateSolidBrush(pFill->GetColor()) : nullptr);
    SelectGuard p(H(m_hDC), pen.Get() ? pen.Get() : ::GetStockObject(NULL_PEN));
    SelectGuard b(H(m_hDC), brush.Get() ? brush.Get() : ::GetStockObject(NULL_BRUSH));
    ::Polygon(H(m_hDC), reinterpret_cast<const POINT*>(pPoints), nCount);
}

void CKitMarkupDeviceContext::DrawPath(const MarkupPathPoints* pPath, const MarkupStrokeStyle* pStroke,
                                       CKitMarkupBrush* pFill) {
    if (!pPath || pPath->nCount <= 0) return;
    // Between BeginPath and EndPath the calls are recorded and not drawn, which is why the pen and
    // brush can be chosen afterwards.
    HDC hDC = H(m_hDC);
    ::BeginPath(hDC);
    for (int i = 0; i < pPath->nCount; ++i) {
        // Coordinates are cut toward zero, so 10.5 becomes 10.
        const int x = static_cast<int>(pPath->pPoints[2 * i]), y = static_cast<int>(pPath->pPoints[2 * i + 1]);
        const uint8_t type = pPath->pTypes[i];
        // The low three bits hold the kind of point; the mask removes the close flag, so 0x83 is
        // handled as Bezier type 3.
        switch (type & 7) {
            case 0:
                ::MoveToEx(hDC, x, y, nullptr);
                break;
            case 1:
                ::LineTo(hDC, x, y);
                break;
            case 3:
                // A Bezier takes three consecutive points, and an incomplete group at the end is
                // skipped.
                if (i + 2 < pPath->nCount) {
                    POINT bezier[3];
                    for (int k = 0; k < 3; ++k) {
                        bezier[k] = {static_cast<LONG>(pPath->pPoints[2 * (i + k)]),
                                     static_cast<LONG>(pPath->pPoints[2 * (i + k) + 1])};
                    }
                    ::PolyBezierTo(hDC, bezier, 3);
                    // Moves to the last point of the group, and the loop's increment steps past
                    // it. For a curve at points 1 to 3, i becomes 3, so the close test below reads
                    // the flag of point 3, and the next pass starts at 4.
                    i += 2;
                }
                break;
            default:
                break;
        }
        if (pPath->pTypes[i] & 0x80) ::CloseFigure(hDC);
    }
    ::EndPath(hDC);
    OwnedObject pen(CreateGdiPen(pStroke));
    // Only a solid brush fills a path; with any other brush the path is at most stroked.
    auto* pSolid = MarkupCast<CKitMarkupSolidColorBrush>(pFill);
    OwnedObject brush(pSolid ? ::CreateSolidBrush(pSolid->GetColor()) : nullptr);
    SelectGuard p(hDC, pen.Get() ? pen.Get() : ::GetStockObject(NULL_PEN));
    SelectGuard b(hDC, brush.Get() ? brush.Get() : ::GetStockObject(NULL_BRUSH));
    // Each of these GDI calls consumes the recorded path, so filling and stroking together needs
    // the combined call. With neither pen nor brush the path is discarded, so that it does not
    // stay in the device context.
    if (brush.Get() && pen.Get()) {
        ::StrokeAndFillPath(hDC);
    } else if (brush.Get()) {
        ::FillPath(hDC);
    } else if (pen.Get()) {
        ::StrokePath(hDC);
    } else {
        ::AbortPath(hDC);
    }
}

void CKitMarkupDeviceContext::FillRoundRectangle(const MarkupRect& rc, CKitMarkupBrush* pBrush, const double* pRadii) {
    if (!pRadii) {
        FillRectangle(rc, pBrush);
        return;
    }
    RoundOutline outline(rc.left, rc.top, rc.right, rc.bottom, pRadii);
    MarkupStrokeStyle none;
    DrawPath(&outline.path, &none, pBrush);
}

void CKitMarkupDeviceContext::DrawRoundFrame(const MarkupRect& rc, CKitMarkupBrush* pBrush,
                                             const CKitMarkupThickness* pThickness, const double* pRadii) {
    // Without radii each side keeps its own thickness; the rounded frame below uses the left
    // thickness for all four sides.
    if (!pRadii) {
        FillFrame(rc, pBrush, pThickness);
        return;
    }
    if (!pThickness) return;
    // The pen runs along the middle of the frame so that it covers exactly the
    // outer `thickness` pixels of the box. An even pen has an integral middle,
    // drawn with the half-pixel offset. An odd pen's middle would fall on a
    // half coordinate, which a GDI+ that rounds coordinates instead of
    // honouring the half offset draws one pixel right and down, out of the
    // box; it is placed on the pixel centres with no offset instead, the same
    // pixels for a GDI+ that honours it (and for the GDI fallback, which
    // truncates).
    const int t = pThickness->left;
    const bool bOdd = t % 2 != 0;
    // For a box from 0 to 10, a thickness of 2 puts the outline at 1 and 9. A thickness of 3 puts
    // it at 1 and 8, so the pen covers pixels 0 to 2 and 7 to 9.
    const double nearInset = bOdd ? (t - 1) * 0.5 : t * 0.5;
    const double farInset = bOdd ? (t + 1) * 0.5 : t * 0.5;
    RoundOutline outline(rc.left + nearInset, rc.top + nearInset, rc.right - farInset, rc.bottom - farInset, pRadii);
    if (bOdd) outline.path.nPixelOffsetHint = 3;  // no pixel offset
    MarkupStrokeStyle stroke;
    stroke.nThickness = pThickness->left;
    stroke.pBrush = pBrush;
    DrawPath(&outline.path, &stroke, nullptr);
}

void CKitMarkupDeviceContext::DrawTextLine(const wchar_t* lpszText, int nCount, const MarkupRect& rc) {
    // With a single device context the font's own spacing is already right, so no advances are
    // computed.
    if (m_hDC == m_hAttribDC) {
        ::ExtTextOutW(H(m_hDC), rc.left, rc.top, 0, R(rc), lpszText, static_cast<UINT>(nCount), nullptr);
        return;
    }
    if (nCount <= 0) return;
    // One slot for each input character is enough, because ComputeDeltas copies each character at
    // most once.
    std::vector<wchar_t> characters(static_cast<size_t>(nCount));
    std::vector<int> advances(static_cast<size_t>(nCount));
    int x = rc.left, nRightFixup = 0;
    ComputeDeltas(x, lpszText, nCount, characters.data(), advances.data(), nRightFixup);
    // ComputeDeltas lowers nCount to the characters it kept, and text made only of break
    // characters leaves none.
    if (nCount <= 0) return;
    ::ExtTextOutW(H(m_hDC), x, rc.top, 0, R(rc), characters.data(), static_cast<UINT>(nCount), advances.data());
}

void* CKitMarkupDeviceContext::CreateGdiPen(const MarkupStrokeStyle* pStroke) {
    // A thickness of zero must be refused here, because CreatePen would turn it into a one-pixel
    // pen. The caller owns the returned pen and must delete it.
    if (!pStroke || pStroke->nThickness <= 0 || !pStroke->pBrush) return nullptr;
    return ::CreatePen(PS_SOLID, pStroke->nThickness, pStroke->pBrush->GetColor());
}

void* CKitMarkupDeviceContext::SelectObjectBoth(void* hObject) {
    HGDIOBJ hOld = nullptr;
    // When both handles are the same, the object is selected only once. A second selection would
    // return the new object as the old one, and the original would be lost. With two device
    // contexts, the attribute one's previous object is returned.
    if (m_hDC && m_hDC != m_hAttribDC) hOld = ::SelectObject(H(m_hDC), hObject);
    if (m_hAttribDC) hOld = ::SelectObject(H(m_hAttribDC), hObject);
    return hOld;
}

// Lays the text out by the attribute font's widths and returns that size, while the arrays receive
// what the output font has to draw. Break characters are left out of the arrays, their width being
// added to the advance before them. On return x and nCount describe the text to draw.
MarkupSize CKitMarkupDeviceContext::ComputeDeltas(int& x, const wchar_t* lpszText, int& nCount, wchar_t* pCharacters,
                                                  int* pAdvances, int& nRightFixup) {
    HDC hAttrib = H(m_hAttribDC), hOutput = H(m_hDC);
    TEXTMETRICW attribute = {}, output = {};
    ::GetTextMetricsW(hAttrib, &attribute);
    ::GetTextMetricsW(hOutput, &output);
    SIZE letter = {};
    ::GetTextExtentPoint32W(hAttrib, L"A", 1, &letter);
    const UINT align = ::GetTextAlign(hAttrib);
    // In this alignment mode text starts at the device context's current position, which replaces
    // the x passed in.
    if (align & TA_UPDATECP) {
        POINT current = {};
        ::GetCurrentPositionEx(hOutput, &current);
        x = current.x;
    }
    const int start = x;
    // position is the running end by attribute widths, runStart and runBegin mark where the
    // current run begins in units and in characters, and leadingFixup gathers the width of breaks
    // that come before any kept character.
    int position = x, runStart = x, runBegin = 0, copied = 0, leadingFixup = 0;
    for (int i = 0; i < nCount; ++i) {
        const wchar_t ch = lpszText[i];
        if (ch == attribute.tmBreakChar) {
            // The break re-synchronises with the attribute font's extent of the run.
            SIZE run = {};
            ::GetTextExtentPoint32W(hAttrib, lpszText + runBegin, i - runBegin + 1, &run);
            // If "ab" has brought position to 10 and the run with its space measures 13 with no
            // overhang, 3 is added to the advance of "b". Measuring the whole run also corrects
            // any difference from the summed character widths.
            const int synced = runStart + run.cx - attribute.tmOverhang;
            (copied ? pAdvances[copied - 1] : leadingFixup) += synced - position;
            position = runStart = synced;
            runBegin = i + 1;
            continue;
        }
        INT attributeWidth = 0, outputWidth = 0;
        if (!::GetCharWidthW(hAttrib, ch, ch, &attributeWidth)) attributeWidth = attribute.tmAveCharWidth;
        if (!::GetCharWidthW(hOutput, ch, ch, &outputWidth)) outputWidth = output.tmAveCharWidth;
        const int advance = attributeWidth - attribute.tmOverhang;
        pCharacters[copied] = ch;
        pAdvances[copied] = advance;
        if (copied > 0) {
            // Centres the output glyph in the attribute cell. With widths of 10 and 6 and no
            // overhang the shift is 2: the previous advance grows by 2 and this one shrinks by 2,
            // so the next character stays in place. The first character has no advance before it
            // and is not shifted.
            const int shift = (attributeWidth - (outputWidth - output.tmOverhang)) / 2;
            pAdvances[copied - 1] += shift;
            pAdvances[copied] -= shift;
        }
        position += advance;
        ++copied;
    }
    const MarkupSize size{position - start, static_cast<int>(letter.cy)};
    // The width of leading breaks moves a left-aligned start fully and a centred one by half. For
    // right alignment x stays put and the width is handed back in nRightFixup.
    switch (align & (TA_LEFT | TA_CENTER | TA_RIGHT)) {
    case TA_CENTER:
        x += leadingFixup / 2;
        break;
    case TA_RIGHT:
        nRightFixup = leadingFixup;
        break;
    default:
        x += leadingFixup;
        break;
    }
    if (align & TA_UPDATECP) ::MoveToEx(hOutput, position, 0, nullptr);
    nCount = copied;
    return size;
}

int CKitMarkupDeviceContext::ComputeNextTab(int x, int nTabStops, const int* pTabStops, int nOrigin,
                                            int nDefaultWidth) {
    // Stops are offsets from nOrigin and must ascend, since the first one beyond x wins. With an
    // origin of 10, x at 40 and stops at 20 and 50, the result is 60.
    for (int i = 0; i < nTabStops; ++i) {
        if (x - nOrigin < pTabStops[i]) return nOrigin + pTabStops[i];
    }
    // A default width of zero would be a divisor below, so x is returned unchanged.
    if (nDefaultWidth <= 0) return x;
    // Beyond the last stop, tabs fall on multiples of the default width: with origin 0 and width
    // 50, 130 goes to 150, and 150 goes on to 200.
    return x + nDefaultWidth - ((x - nOrigin) % nDefaultWidth);
}

MarkupSize CKitMarkupDeviceContext::GetTextExtent(const wchar_t* lpszText, int nCount) {
    // Measures on the attribute device context, the same one that ComputeDeltas takes its layout
    // from.
    SIZE size = {};
    ::GetTextExtentPoint32W(H(m_hAttribDC), lpszText, nCount, &size);
    return {static_cast<int>(size.cx), static_cast<int>(size.cy)};
}

void CKitMarkupDeviceContext::SetTextColor(CKitMarkupBrush* pBrush) {
    ::SetTextColor(H(m_hDC), pBrush ? pBrush->GetColor() : 0);
}

void CKitMarkupDeviceContext::SetFont(CKitMarkupFont* pFont) {
    if (!m_hDC) return;
    if (pFont) {
        void* hOld = SelectObjectBoth(pFont->GetHandle());
        // Only the first replaced font is remembered. Setting font A and then B must still lead
        // back to the original and not to A.
        if (!m_hOldFont) m_hOldFont = hOld;
    } else if (m_hOldFont) {
        SelectObjectBoth(m_hOldFont);
        m_hOldFont = nullptr;
    }
}

void CKitMarkupDeviceContext::IntersectClipRect(const MarkupRect& rc) {
    ::IntersectClipRect(H(m_hDC), rc.left, rc.top, rc.right, rc.bottom);
}

void CKitMarkupDeviceContext::GetClipBox(MarkupRect* pRect) { ::GetClipBox(H(m_hDC), reinterpret_cast<RECT*>(pRect)); }

// There are three outcomes: null if no region could be created, -1 if there is no clip region to
// save, and otherwise a region that the caller must hand to RestoreClipRegion.
HRGN CKitMarkupDeviceContext::SaveClipRegion() {
    HRGN hRegion = ::CreateRectRgn(0, 0, 0, 0);
    if (!hRegion) return nullptr;
    if (::GetClipRgn(H(m_hDC), hRegion) == 1) return hRegion;
    ::DeleteObject(hRegion);
    return reinterpret_cast<HRGN>(static_cast<intptr_t>(-1));
}

void CKitMarkupDeviceContext::RestoreClipRegion(HRGN hRegion) {
    if (!hRegion) return;
    // The marker is not a real handle: it means removing the clip, and it must not reach
    // DeleteObject.
    if (hRegion == reinterpret_cast<HRGN>(static_cast<intptr_t>(-1))) {
        ::ExtSelectClipRgn(H(m_hDC), nullptr, RGN_COPY);
        return;
    }
    ::ExtSelectClipRgn(H(m_hDC), hRegion, RGN_COPY);
    ::DeleteObject(hRegion);
}

HDC CKitMarkupDeviceContext::GetDC() { return H(m_hDC); }

// Nothing to release, as GetDC lends out the stored handle without acquiring one.
void CKitMarkupDeviceContext::ReleaseDC(HDC) {}
