// MarkupShapes.cpp: the shapes' stroke style, measure, render and hit test,
// the point text, and the path: path text parsed into points and GDI+ point
// types, bounds and stretched copies. No Windows header.
#include "toolkit/markup/MarkupShapes.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "toolkit/markup/MarkupBuilder.h"
#include "toolkit/markup/MarkupValues.h"

// ---------------------------------------------------------------------------
// Shape base

int CKitMarkupShape::GetStretch() const {
    // The cast gives null when no enum value is stored, and that counts as 0, the value that the
    // measure and draw code here treats as "do not stretch".
    auto* p = MarkupCast<CKitMarkupEnum>(GetValue(m_pStretchProperty));
    return p ? p->GetValue() : 0;
}

// The thickness is forced to 0 when there is no stroke brush, whatever the thickness property
// says. Line and polyline rely on this: their single test for nThickness <= 0 also covers a
// missing brush.
void CKitMarkupShape::GetStrokeStyle(MarkupStrokeStyle* pStyle) const {
    auto enumOf = [this](CKitMarkupDependencyProperty* pProperty) {
        auto* p = MarkupCast<CKitMarkupEnum>(GetValue(pProperty));
        return p ? p->GetValue() : 0;
    };
    pStyle->pBrush = GetStroke();
    pStyle->nThickness = pStyle->pBrush ? GetIntValue(m_pStrokeThicknessProperty, 1) : 0;
    pStyle->pDashArray = MarkupCast<CKitMarkupDoubleCollection>(GetValue(m_pStrokeDashArrayProperty));
    pStyle->nStartCap = enumOf(m_pStrokeStartLineCapProperty);
    pStyle->nEndCap = enumOf(m_pStrokeEndLineCapProperty);
    pStyle->nLineJoin = enumOf(m_pStrokeLineJoinProperty);
}

namespace {

// A stretched shape takes each finite available dimension.
MarkupSize StretchSize(const CKitMarkupShape* pShape, MarkupSize size, int nWidth, int nHeight) {
    // With stretch 0 the natural size stands. Otherwise an infinite dimension means there is no
    // limit to fill, so the natural size is kept for that axis: natural 30 x 20 with 200 x
    // infinity available gives 200 x 20.
    if (pShape->GetStretch() == 0) return size;
    if (nWidth < kMarkupInfinity) size.cx = nWidth;
    if (nHeight < kMarkupInfinity) size.cy = nHeight;
    return size;
}

}  // namespace

// ---------------------------------------------------------------------------
// Rectangle and ellipse

MarkupSize CKitMarkupRectangle::MeasureOverride(CKitMarkupDrawingContext*, int nWidth, int nHeight) {
    // A rectangle has no natural size, so the empty size is passed in: unstretched it measures 0 x
    // 0, and stretched it takes the available space on each finite axis.
    return StretchSize(this, {}, nWidth, nHeight);
}

void CKitMarkupRectangle::OnRender(CKitMarkupDrawingContext* pDC) {
    CKitMarkupBrush* pStroke = GetStroke();
    CKitMarkupBrush* pFill = GetFill();
    if (!pStroke && !pFill) return;
    const int w = m_szRender.cx, h = m_szRender.cy;
    if (w == 0 || h == 0) return;
    const int a = pStroke ? GetIntValue(m_pStrokeThicknessProperty, 1) : 0;
    // Each radius is capped at half of what the stroke leaves, so opposite corners cannot overlap:
    // w = 100, a = 4 and a radius of 60 give min(48, 60) = 48. A stroke wider than the shape makes
    // the cap negative, which the test below turns into square corners.
    const double rx = std::min((w - a) / 2.0, static_cast<double>(GetInt(m_pRadiusXProperty)));
    const double ry = std::min((h - a) / 2.0, static_cast<double>(GetInt(m_pRadiusYProperty)));
    double radii[8];
    const double* pRadii = nullptr;
    // Rounding needs both radii; if either is 0, pRadii stays null and the corners are square. The
    // array holds an x, y pair for each of the four corners, all alike.
    if (rx > 0 && ry > 0) {
        for (int i = 0; i < 4; ++i) radii[2 * i] = rx, radii[2 * i + 1] = ry;
        pRadii = radii;
    }
    // The fill goes first so that the frame is painted over its edge. It is inset by half the
    // stroke, rounded down: with w = 100 and a = 3 it runs from 1 to 99.
    if (pFill) pDC->FillRectangle({a / 2, a / 2, w - a / 2, h - a / 2}, pFill, pRadii);
    if (a >= 1 && pStroke) {
        CKitMarkupThickness thickness(a);
        pDC->DrawFrame({0, 0, w, h}, pStroke, &thickness, pRadii);
    }
}

MarkupSize CKitMarkupEllipse::MeasureOverride(CKitMarkupDrawingContext*, int nWidth, int nHeight) {
    return StretchSize(this, {}, nWidth, nHeight);
}

void CKitMarkupEllipse::OnRender(CKitMarkupDrawingContext* pDC) {
    if (!GetStroke() && !GetFill()) return;
    MarkupStrokeStyle stroke;
    GetStrokeStyle(&stroke);
    pDC->DrawEllipse({0, 0, m_szRender.cx, m_szRender.cy}, GetFill(), &stroke);
}

// Tests the point against the ellipse inscribed in the render size, without looking at the fill,
// so the inside of an unfilled ellipse is hit too. A shape with no area accepts every point.
CKitMarkupInputElement* CKitMarkupEllipse::InputHitTestOverride(int x, int y) {
    const int w = m_szRender.cx, h = m_szRender.cy;
    if (w < 1 || h < 1) return this;
    const double a = w / 2, b = h / 2;
    const double dx = x - a, dy = y - b;
    // This is the ellipse equation around the centre. For 100 x 50 (a = 50, b = 25) the point
    // 80,40 gives 0.36 + 0.36 = 0.72, a hit, while 5,5 gives 0.81 + 0.64 = 1.45, a miss.
    return dx * dx / (a * a) + dy * dy / (b * b) <= 1 ? this : nullptr;
}

// ---------------------------------------------------------------------------
// Line

void CKitMarkupLine::GetLinePoints(int& x1, int& y1, int& x2, int& y2) const {
    x1 = GetIntValue(m_pX1Property, 0), y1 = GetIntValue(m_pY1Property, 0);
    x2 = GetIntValue(m_pX2Property, 0), y2 = GetIntValue(m_pY2Property, 0);
    if (GetStretch() == 0) return;
    // Stretching handles each axis alone and keeps the line's direction. At width 200, x1 = 10 and
    // x2 = 50 become 0 and 200, the reverse order becomes 200 and 0, and equal values both become
    // 100, which centres a vertical line.
    auto stretch = [](int& a, int& b, int size) {
        if (a == b) {
            a = b = size / 2;
        } else if (a > b) {
            a = size, b = 0;
        } else {
            a = 0, b = size;
        }
    };
    stretch(x1, x2, m_szRender.cx);
    stretch(y1, y2, m_szRender.cy);
}

// Reads the raw coordinates rather than calling GetLinePoints, because that method depends on the
// render size when stretched, and measuring is what leads to that size. The size reaches from the
// origin to the farthest coordinate, so an offset of the line counts.
MarkupSize CKitMarkupLine::MeasureOverride(CKitMarkupDrawingContext*, int nWidth, int nHeight) {
    const int x1 = GetIntValue(m_pX1Property, 0), y1 = GetIntValue(m_pY1Property, 0);
    const int x2 = GetIntValue(m_pX2Property, 0), y2 = GetIntValue(m_pY2Property, 0);
    MarkupSize size{std::max(x1, x2), std::max(y1, y2)};
    if (GetStroke()) {
        // Half the stroke, rounded up, is added across a horizontal or vertical line, which would
        // otherwise lose the half of its stroke beyond the coordinate: thickness 3 adds 2. Slanted
        // lines get no such allowance.
        const int extra = (GetIntValue(m_pStrokeThicknessProperty, 1) + 1) / 2;
        if (y1 == y2) size.cy += extra;
        if (x1 == x2) size.cx += extra;
    }
    return StretchSize(this, size, nWidth, nHeight);
}

void CKitMarkupLine::OnRender(CKitMarkupDrawingContext* pDC) {
    MarkupStrokeStyle stroke;
    GetStrokeStyle(&stroke);
    if (stroke.nThickness <= 0) return;
    int x1, y1, x2, y2;
    GetLinePoints(x1, y1, x2, y2);
    if (x1 == 0 && y1 == 0 && x2 == 0 && y2 == 0) return;
    pDC->DrawLine(x1, y1, x2, y2, &stroke);
}

// Uses the same points as OnRender, so the hit area follows the line as drawn, stretched or not.
// The point is taken relative to the first end, then tested against the line's box grown by half
// the stroke, then against the line itself.
CKitMarkupInputElement* CKitMarkupLine::InputHitTestOverride(int x, int y) {
    MarkupStrokeStyle stroke;
    GetStrokeStyle(&stroke);
    if (stroke.nThickness <= 0) return nullptr;
    const double t = stroke.nThickness / 2.0;
    int x1, y1, x2, y2;
    GetLinePoints(x1, y1, x2, y2);
    const double dx = x2 - x1, px = x - x1, dy = y2 - y1, py = y - y1;
    if (px < std::min(dx, 0.0) - t || px > std::max(dx, 0.0) + t) return nullptr;
    if (py < std::min(dy, 0.0) - t || py > std::max(dy, 0.0) + t) return nullptr;
    // A vertical line has no slope to divide by, so its horizontal distance is tested directly;
    // the box test above has already limited y.
    if (dx == 0) return std::fabs(px) <= t ? this : nullptr;
    // The left side is the vertical distance to the line, so half the stroke, measured at right
    // angles, is converted to a vertical distance too. For a line from 0,0 to 20,20 with t = 2 the
    // limit is 2 / cos 45° = 2.83; the point 10,12 is 2 away and hits.
    return std::fabs(px * dy / dx - py) <= std::fabs(t / std::cos(std::atan(dy / dx))) ? this : nullptr;
}

// ---------------------------------------------------------------------------
// Points, polygon and polyline

bool CKitMarkupPointCollection::Parse(const wchar_t* lpszText) {
    if (!lpszText) return false;
    m_points.clear();
    const wchar_t* p = lpszText;
    // Reads one integer and at most one space or comma behind it. More spaces are skipped by the
    // next read, so "10, 20" works, but "10 ,20" and "10,,20" fail because the next read meets a
    // comma where a digit or minus must stand.
    auto readInt = [&p](int& value) {
        while (*p == L' ') ++p;
        bool bNegative = false;
        if (*p == L'-') bNegative = true, ++p;
        if (*p < L'0' || *p > L'9') return false;
        long long n = 0;
        while (*p >= L'0' && *p <= L'9') n = std::min(n * 10 + (*p++ - L'0'), 0x7FFFFFFFLL);
        if (*p == L' ' || *p == L',') ++p;
        else if (*p) return false;
        // The digit loop caps n at 0x7FFFFFFF after each digit, so a long run of digits cannot
        // overflow before the value is clamped here.
        value = MarkupClampCoordinate(bNegative ? -n : n);
        return true;
    };
    // Empty text never enters the loop and gives a valid empty collection. An odd count of numbers
    // fails, since y is missing. Trailing spaces are skipped inside the loop so that they do not
    // start another point.
    while (*p) {
        MarkupPointI pt;
        if (!readInt(pt.x) || !readInt(pt.y)) return false;
        while (*p == L' ') ++p;
        m_points.push_back(pt);
    }
    m_rcBounds = MarkupRect();
    if (!m_points.empty()) {
        m_rcBounds = {m_points[0].x, m_points[0].y, m_points[0].x, m_points[0].y};
        for (const MarkupPointI& pt : m_points) {
            m_rcBounds.left = std::min(m_rcBounds.left, pt.x), m_rcBounds.top = std::min(m_rcBounds.top, pt.y);
            m_rcBounds.right = std::max(m_rcBounds.right, pt.x), m_rcBounds.bottom = std::max(m_rcBounds.bottom, pt.y);
        }
    }
    return true;
}

CKitMarkupObject* CKitMarkupPointCollection::ConvertFrom(CKitMarkupBuilder*, CKitMarkupObject* pValue) {
    auto* pString = MarkupCast<CKitMarkupString>(pValue);
    if (!pString) return nullptr;
    auto* pPoints = new CKitMarkupPointCollection();
    // The new object's reference passes to the caller on success. A failed parse may leave some
    // points behind, so the object is released rather than returned.
    if (pPoints->Parse(pString->GetValue())) return pPoints;
    pPoints->Release();
    return nullptr;
}

// Returns a copy scaled so that the bounds fill the given size, leaving the stored points as they
// are. An axis on which all points agree keeps its coordinate, because its extent of 0 cannot be
// divided by.
std::vector<MarkupPointI> CKitMarkupPointCollection::GetStretchedPoints(int nWidth, int nHeight) const {
    std::vector<MarkupPointI> points = m_points;
    const MarkupRect& b = m_rcBounds;
    if (b.Width() == 0 && b.Height() == 0) return points;
    for (MarkupPointI& pt : points) {
        // The product is formed in 64 bits, as two large ints could overflow before the division.
        // With bounds from 10 to 30 and width 100, x = 20 gives 10 * 100 / 20 = 50.
        if (b.right != b.left) pt.x = static_cast<int>(static_cast<long long>(pt.x - b.left) * nWidth / b.Width());
        if (b.bottom != b.top) pt.y = static_cast<int>(static_cast<long long>(pt.y - b.top) * nHeight / b.Height());
    }
    return points;
}

namespace {

MarkupSize MeasurePoints(CKitMarkupShape* pShape, CKitMarkupDependencyProperty* pPointsProperty, int nWidth,
                         int nHeight, bool bPolyline) {
    auto* pPoints = MarkupCast<CKitMarkupPointCollection>(pShape->GetValue(pPointsProperty));
    if (!pPoints || pPoints->GetPoints().empty()) return {};
    const MarkupRect& b = pPoints->GetBounds();
    // Points are drawn at their own coordinates, so the size must reach the right edge: x from 10
    // to 30 measures 30. With negative points the extent is larger and wins: -10 to 30 measures
    // 40.
    MarkupSize size{std::max(b.right, b.Width()), std::max(b.bottom, b.Height())};
    if (bPolyline && pShape->GetStroke()) {
        // Only a stroked polyline whose size comes out as 0 on an axis gets room for half its
        // stroke, rounded up, so that a line lying on the axis still takes space.
        const int extra = (pShape->GetIntValue(CKitMarkupShape::m_pStrokeThicknessProperty, 1) + 1) / 2;
        if (size.cx == 0) size.cx = extra;
        if (size.cy == 0) size.cy = extra;
    }
    return StretchSize(pShape, size, nWidth, nHeight);
}

// Returns a copy in both cases, so the caller owns the points it passes on for drawing. Stretching
// uses the render size, which must therefore be set before rendering.
std::vector<MarkupPointI> PointsToDraw(CKitMarkupShape* pShape, CKitMarkupPointCollection* pPoints) {
    if (pShape->GetStretch() == 0) return pPoints->GetPoints();
    return pPoints->GetStretchedPoints(pShape->GetRenderSize().cx, pShape->GetRenderSize().cy);
}

}  // namespace

MarkupSize CKitMarkupPolygon::MeasureOverride(CKitMarkupDrawingContext*, int nWidth, int nHeight) {
    return MeasurePoints(this, m_pPointsProperty, nWidth, nHeight, false);
}

void CKitMarkupPolygon::OnRender(CKitMarkupDrawingContext* pDC) {
    auto* pPoints = MarkupCast<CKitMarkupPointCollection>(GetValue(m_pPointsProperty));
    // A fill alone is enough to draw a polygon, whereas the polyline needs a stroke thickness
    // above 0. Both leave early when there are no points.
    if ((!GetStroke() && !GetFill()) || !pPoints || pPoints->GetPoints().empty()) return;
    MarkupStrokeStyle stroke;
    GetStrokeStyle(&stroke);
    std::vector<MarkupPointI> points = PointsToDraw(this, pPoints);
    pDC->Polygon(points.data(), static_cast<int>(points.size()), &stroke, GetFill());
}

MarkupSize CKitMarkupPolyline::MeasureOverride(CKitMarkupDrawingContext*, int nWidth, int nHeight) {
    return MeasurePoints(this, m_pPointsProperty, nWidth, nHeight, true);
}

void CKitMarkupPolyline::OnRender(CKitMarkupDrawingContext* pDC) {
    auto* pPoints = MarkupCast<CKitMarkupPointCollection>(GetValue(m_pPointsProperty));
    MarkupStrokeStyle stroke;
    GetStrokeStyle(&stroke);
    if (stroke.nThickness <= 0 || !pPoints || pPoints->GetPoints().empty()) return;
    std::vector<MarkupPointI> points = PointsToDraw(this, pPoints);
    pDC->Polyline(points.data(), static_cast<int>(points.size()), &stroke);
}

// ---------------------------------------------------------------------------
// Path data

CKitMarkupPathData::CKitMarkupPathData(const MARKUP_POINTF* pPoints, const uint8_t* pTypes, int nCount)
    : m_points(pPoints, pPoints + std::max(nCount, 0)), m_types(pTypes, pTypes + std::max(nCount, 0)) {
    ComputeBounds();
}

// Must run after each change of the points, since it both clamps them in place and renews the
// bounds. Bézier control points are counted like any others, so the bounds contain the curve but
// can be larger than it.
void CKitMarkupPathData::ComputeBounds() {
    m_rcBounds = MarkupRect();
    if (m_points.empty()) return;
    // Points come from anywhere (a stretched copy, a caller's array): the
    // bounds are taken from them clamped, so they always fit an int.
    for (MARKUP_POINTF& pt : m_points) pt = {MarkupClampCoordinate(pt.x), MarkupClampCoordinate(pt.y)};
    float l = m_points[0].x, t = m_points[0].y, r = l, b = t;
    for (const MARKUP_POINTF& pt : m_points) {
        l = std::min(l, pt.x), t = std::min(t, pt.y), r = std::max(r, pt.x), b = std::max(b, pt.y);
    }
    // Rounding goes outwards so that the integer box holds all points: x from 1.2 to 3.4 gives 1
    // to 4.
    m_rcBounds = {static_cast<int>(std::floor(l)), static_cast<int>(std::floor(t)), static_cast<int>(std::ceil(r)),
                  static_cast<int>(std::ceil(b))};
}

// The result points into this object's own arrays, with the points seen as consecutive x, y
// floats. It is valid only while this object lives and its arrays do not change.
MarkupPathPoints CKitMarkupPathData::GetPathPoints() const {
    MarkupPathPoints path;
    path.pPoints = m_points.empty() ? nullptr : &m_points[0].x;
    path.pTypes = m_types.empty() ? nullptr : m_types.data();
    path.nCount = GetCount();
    path.rcBounds = m_rcBounds;
    path.nPixelOffsetHint = m_nOutlinePixelOffsetMode;
    return path;
}

// Returns a new object whose reference the caller must release. If the bounds are flat on either
// axis the copy stays unscaled on both, unlike GetStretchedPoints, which still scales the other
// axis.
CKitMarkupPathData* CKitMarkupPathData::GetStretchedCopy(int nWidth, int nHeight) const {
    auto* pCopy = new CKitMarkupPathData(m_points.data(), m_types.data(), GetCount());
    const MarkupRect& b = m_rcBounds;
    if (b.Width() == 0 || b.Height() == 0) return pCopy;
    for (MARKUP_POINTF& pt : pCopy->m_points) {
        // The scale comes from the rounded bounds, so the outermost points need not land exactly
        // on the edges. Points from 1.2 to 3.4 have bounds 1 to 4, and at width 300 they become 20
        // and 240.
        pt.x = (pt.x - static_cast<float>(b.left)) * static_cast<float>(nWidth) / static_cast<float>(b.Width());
        pt.y = (pt.y - static_cast<float>(b.top)) * static_cast<float>(nHeight) / static_cast<float>(b.Height());
    }
    // The constructor took the bounds of the unscaled points, so they are computed again here.
    pCopy->ComputeBounds();
    return pCopy;
}

// Nested content is sorted by type at each level: a path takes path data, path data takes a
// geometry, and a geometry takes its figures. Anything else falls through to the base class.
void CKitMarkupPathData::SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) {
    if (MarkupCast<CKitMarkupPathGeometry>(pContent)) {
        SetValue(m_pPathGeometryProperty, pContent);
        return;
    }
    CKitMarkupObject::SetContentObject(pBuilder, pContent);
}

CKitMarkupObject* CKitMarkupPathData::ConvertFrom(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue) {
    auto* pString = MarkupCast<CKitMarkupString>(pValue);
    if (!pString) return nullptr;
    PathDataBuilder builder;
    int nError = 0;
    // Build copies the points into the new object, so the local builder can go out of scope. Empty
    // text parses successfully and gives path data without points.
    if (builder.Parse(pString->GetValue(), pString->GetLength(), &nError)) return builder.Build();
    // Without a builder a text that does not parse simply does not convert.
    if (!pBuilder) return nullptr;
    wchar_t message[80];
    std::swprintf(message, 80, L"Unexpected token encountered at position '%i'", nError);
    // This call must not return, because no return value follows it. The message reports the
    // zero-based index at which Parse stopped.
    CKitMarkupBuilder::ThrowBuilderException(message);
}

void CKitMarkupPathGeometry::SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) {
    if (MarkupCast<CKitMarkupPathGeometryFigures>(pContent)) {
        SetValue(m_pFiguresProperty, pContent);
        return;
    }
    CKitMarkupObject::SetContentObject(pBuilder, pContent);
}

void CKitMarkupPath::SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) {
    if (MarkupCast<CKitMarkupPathData>(pContent)) {
        SetValue(m_pDataProperty, pContent);
        return;
    }
    CKitMarkupObject::SetContentObject(pBuilder, pContent);
}

MarkupSize CKitMarkupPath::MeasureOverride(CKitMarkupDrawingContext*, int nWidth, int nHeight) {
    auto* pData = MarkupCast<CKitMarkupPathData>(GetValue(m_pDataProperty));
    if (!pData) return {};
    const MarkupRect& b = pData->GetBounds();
    return StretchSize(this, {std::max(b.right, b.Width()), std::max(b.bottom, b.Height())}, nWidth, nHeight);
}

void CKitMarkupPath::OnRender(CKitMarkupDrawingContext* pDC) {
    auto* pData = MarkupCast<CKitMarkupPathData>(GetValue(m_pDataProperty));
    if ((!GetStroke() && !GetFill()) || !pData) return;
    MarkupStrokeStyle stroke;
    GetStrokeStyle(&stroke);
    if (GetStretch() == 0) {
        MarkupPathPoints path = pData->GetPathPoints();
        pDC->DrawPath(&path, GetFill(), &stroke);
        return;
    }
    // The stretched copy is made anew for each rendering and released only after DrawPath, because
    // the path structure points into its arrays.
    CKitMarkupPathData* pCopy = pData->GetStretchedCopy(m_szRender.cx, m_szRender.cy);
    MarkupPathPoints path = pCopy->GetPathPoints();
    pDC->DrawPath(&path, GetFill(), &stroke);
    pCopy->Release();
}

// ---------------------------------------------------------------------------
// Path text

void PathDataBuilder::Reset() {
    m_points.clear();
    m_types.clear();
    m_bFigureOpen = false;
    m_lastControl = m_current = m_figureStart = MARKUP_POINTF();
    m_chCommand = 0;
}

// The only place that adds to the arrays, which keeps points and types equal in length; Build
// takes its count from the types alone. The types are the GDI+ ones: 0 starts a figure, 1 is a
// line end, 3 a Bézier point.
void PathDataBuilder::Append(float x, float y, uint8_t type) {
    m_points.push_back({MarkupClampCoordinate(x), MarkupClampCoordinate(y)});
    m_types.push_back(type);
}

void PathDataBuilder::StartFigure(float x, float y) { Append(x, y, 0); }
void PathDataBuilder::LineTo(float x, float y) { Append(x, y, 1); }

void PathDataBuilder::BezierTo(MARKUP_POINTF c1, MARKUP_POINTF c2, MARKUP_POINTF end) {
    Append(c1.x, c1.y, 3);
    Append(c2.x, c2.y, 3);
    Append(end.x, end.y, 3);
}

void PathDataBuilder::CloseFigure() {
    // Closing is a flag on the type of the last point, not a point of its own, so the final line
    // must be appended before this is called.
    if (!m_types.empty()) m_types.back() |= 0x80;
}

CKitMarkupPathData* PathDataBuilder::Build() const {
    return new CKitMarkupPathData(m_points.data(), m_types.data(), static_cast<int>(m_types.size()));
}

namespace {

bool IsPathWhiteSpace(wchar_t ch) { return ch == L' ' || ch == L'\t' || ch == L'\n' || ch == L'\r'; }
bool IsDigit(wchar_t ch) { return ch >= L'0' && ch <= L'9'; }

}  // namespace

void PathDataBuilder::SkipWhiteSpace() {
    while (m_nPosition < m_nLength && IsPathWhiteSpace(m_pText[m_nPosition])) ++m_nPosition;
}

// Moves past white space even when it returns false. A true result only means that a number may
// start here: a lone sign or dot passes and is then refused by ReadNumber.
bool PathDataBuilder::NumberAhead() {
    SkipWhiteSpace();
    if (m_nPosition >= m_nLength) return false;
    wchar_t ch = m_pText[m_nPosition];
    return ch == L'+' || ch == L'-' || ch == L'.' || IsDigit(ch);
}

// Between two numbers of one command: white space with at most one comma.
bool PathDataBuilder::SkipSeparatorBeforeNumber() {
    SkipWhiteSpace();
    if (m_nPosition < m_nLength && m_pText[m_nPosition] == L',') {
        ++m_nPosition;
        SkipWhiteSpace();
    }
    // No separator is required, because a sign or a second dot ends the previous number: "10-5"
    // reads as 10 and -5, and "1.5.5" as 1.5 and .5.
    return NumberAhead();
}

// Accepts an optional sign, digits and a fraction, but no exponent: in "1e3" the number ends at 1
// and the e is then taken as a command, which Parse refuses.
bool PathDataBuilder::ReadNumber(float& value) {
    if (!NumberAhead()) return false;
    bool bNegative = false;
    wchar_t ch = m_pText[m_nPosition];
    if (ch == L'+' || ch == L'-') bNegative = ch == L'-', ++m_nPosition;
    bool bDigits = false;
    value = 0;
    while (m_nPosition < m_nLength && IsDigit(m_pText[m_nPosition])) {
        value = value * 10 + static_cast<float>(m_pText[m_nPosition++] - L'0');
        bDigits = true;
    }
    if (m_nPosition < m_nLength && m_pText[m_nPosition] == L'.') {
        ++m_nPosition;
        float scale = 1;
        while (m_nPosition < m_nLength && IsDigit(m_pText[m_nPosition])) {
            // Each further digit weighs a tenth of the one before: ".25" adds 2 * 0.1, then 5 *
            // 0.01.
            scale /= 10;
            value += static_cast<float>(m_pText[m_nPosition++] - L'0') * scale;
            bDigits = true;
        }
    }
    if (bNegative) value = -value;
    // At least one digit is needed on either side of the dot, so "5." and ".5" are numbers while
    // "." and "-" are not.
    return bDigits;
}

// x, then y (at most one comma between them); relative to Current when asked.
bool PathDataBuilder::ReadPoint(MARKUP_POINTF& pt, bool bRelative) {
    if (!ReadNumber(pt.x) || !SkipSeparatorBeforeNumber() || !ReadNumber(pt.y)) return false;
    // The current point is read but not moved here; callers move it once the whole segment is
    // read. All three points of a relative curve thus count from its start: from 10,10, "c1,1 2,2
    // 3,3" gives 11,11, 12,12 and 13,13.
    if (bRelative) pt.x += m_current.x, pt.y += m_current.y;
    return true;
}

// Lets drawing go on after a close without a new move. In "M0,0 L10,0 Z L5,5" the last command
// first starts a second figure at 0,0, then adds the line to 5,5.
void PathDataBuilder::EnsureFigure() {
    if (m_bFigureOpen) return;
    StartFigure(m_figureStart.x, m_figureStart.y);
    m_bFigureOpen = true;
}

// Reads one command letter at a time and then as many argument groups as follow it. Returns false
// at the first unexpected token, with its position; points read until then stay in the builder
// until the next Reset, so Build belongs after a true result only.
bool PathDataBuilder::Parse(const wchar_t* lpszText, int nLength, int* pErrorPosition) {
    Reset();
    m_pText = lpszText ? lpszText : L"";
    m_nLength = lpszText ? nLength : 0;
    m_nPosition = 0;
    bool bMoved = false;
    wchar_t chPrevious = 0;
    auto fail = [&]() {
        if (pErrorPosition) *pErrorPosition = m_nPosition;
        return false;
    };
    // After one argument group: another group needs a number ahead; a comma
    // there must be followed by one.
    auto moreAhead = [&](bool& bError) {
        SkipWhiteSpace();
        if (m_nPosition < m_nLength && m_pText[m_nPosition] == L',') {
            ++m_nPosition;
            // The comma has been consumed, so a missing number is an error and not the end of the
            // command. The argument loops stop in either case; bError, tested after the switch,
            // tells the two apart.
            if (!NumberAhead()) {
                bError = true;
                return false;
            }
            return true;
        }
        return NumberAhead();
    };
    for (;;) {
        SkipWhiteSpace();
        if (m_nPosition >= m_nLength) break;
        const wchar_t command = m_pText[m_nPosition];
        // Commas between argument groups are consumed by moreAhead, so one met here has no group
        // before it, as at the start of the text or right after Z.
        if (command == L',') return fail();
        ++m_nPosition;
        m_chCommand = command;
        const bool bRelative = command >= L'a' && command <= L'z';
        bool bError = false;
        // Until the first move there is no current point, so only F and M or m may come first. The
        // position is stepped back so that the error points at the command letter.
        if (!bMoved && command != L'F' && command != L'M' && command != L'm') {
            --m_nPosition;
            return fail();
        }
        switch (command) {
            case L'F': {
                SkipWhiteSpace();
                if (m_nPosition >= m_nLength || (m_pText[m_nPosition] != L'0' && m_pText[m_nPosition] != L'1')) {
                    return fail();
                }
                ++m_nPosition;
                break;
            }
            case L'M':
            case L'm': {
                MARKUP_POINTF pt;
                SkipWhiteSpace();
                // A relative first move counts from 0,0, which Reset has set, so "m5,5" starts at
                // 5,5.
                if (!ReadPoint(pt, bRelative)) return fail();
                m_current = pt;
                StartFigure(pt.x, pt.y);
                m_figureStart = m_current;
                m_bFigureOpen = true;
                bMoved = true;
                chPrevious = L'M';
                // Further pairs after a move are lines and do not shift the figure's start: "m5,5
                // 10,0" starts at 5,5 and draws to 15,5, and a later Z returns to 5,5.
                while (moreAhead(bError)) {
                    if (!ReadPoint(pt, bRelative)) return fail();
                    m_current = pt;
                    LineTo(pt.x, pt.y);
                    chPrevious = L'L';
                }
                break;
            }
            case L'L':
            case L'l': {
                EnsureFigure();
                SkipWhiteSpace();
                do {
                    MARKUP_POINTF pt;
                    if (!ReadPoint(pt, bRelative)) return fail();
                    m_current = pt;
                    LineTo(pt.x, pt.y);
                } while (moreAhead(bError));
                chPrevious = L'L';
                break;
            }
            case L'H':
            case L'h':
            case L'V':
            case L'v': {
                EnsureFigure();
                SkipWhiteSpace();
                const bool bHorizontal = command == L'H' || command == L'h';
                do {
                    float value;
                    if (!ReadNumber(value)) return fail();
                    // The reference picks the one coordinate that changes, and the other is kept:
                    // after "M10,20", "h5" goes to 15,20 and "v-3" then to 15,17.
                    float& target = bHorizontal ? m_current.x : m_current.y;
                    target = bRelative ? target + value : value;
                    LineTo(m_current.x, m_current.y);
                } while (moreAhead(bError));
                chPrevious = L'L';
                break;
            }
            case L'C':
            case L'c':
            case L'S':
            case L's': {
                EnsureFigure();
                SkipWhiteSpace();
                const bool bSmooth = command == L'S' || command == L's';
                do {
                    MARKUP_POINTF c1, c2, end;
                    if (bSmooth) {
                        c1 = m_current;
                        // The first control point mirrors the previous curve's second one about
                        // the current point: current 10,10 and last control 8,4 give 12,16. After
                        // anything other than a curve, it is the current point itself.
                        if (chPrevious == L'C') {
                            c1 = {2 * m_current.x - m_lastControl.x, 2 * m_current.y - m_lastControl.y};
                        }
                    } else if (!ReadPoint(c1, bRelative) || !SkipSeparatorBeforeNumber()) {
                        return fail();
                    }
                    if (!ReadPoint(c2, bRelative) || !SkipSeparatorBeforeNumber() || !ReadPoint(end, bRelative)) {
                        return fail();
                    }
                    m_lastControl = c2;
                    m_current = end;
                    BezierTo(c1, c2, end);
                    // Set inside the loop, so that a second group of the same S command mirrors
                    // the curve just added.
                    chPrevious = L'C';
                } while (moreAhead(bError));
                break;
            }
            case L'Z':
            case L'z':
                // The figure ends with a line back to its start, marked closed.
                EnsureFigure();
                LineTo(m_figureStart.x, m_figureStart.y);
                CloseFigure();
                // Later relative commands count from the figure's start, which is also where
                // EnsureFigure would open the next figure.
                m_current = m_figureStart;
                m_bFigureOpen = false;
                chPrevious = L'Z';
                break;
            default:
                // Also catches numbers where a command is due, such as the 5 in "Z5", since Z
                // takes no arguments.
                --m_nPosition;
                return fail();
        }
        if (bError) return fail();
    }
    return true;
}
