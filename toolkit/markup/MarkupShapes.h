// MarkupShapes.h: the shape elements (rectangle, ellipse, line, polygon,
// polyline, path) with the point collection, the path data parsed from path
// text and its builder, and the grid with its column and row definitions.
// No Windows header.
#pragma once

#include <vector>

#include "toolkit/markup/MarkupElements.h"

// Declares the drawable shape elements, the point and path data they draw from, and a builder that
// turns drawing calls or path text into path data. The concrete shapes derive from one base that
// reads fill, stroke and stretch from dependency properties, and they each override measuring and
// rendering. Polygon and polyline refer to a point collection through a property, and path refers
// to its data in the same way. PathDataBuilder gathers points with a parallel list of type bytes,
// and Build hands them over as a CKitMarkupPathData object.
struct MARKUP_POINTF {
    float x = 0, y = 0;
};

class CKitMarkupShape : public CKitMarkupFrameworkElement {
    DECLARE_MARKUPTYPE(CKitMarkupShape)
public:
    void GetStrokeStyle(MarkupStrokeStyle* pStyle) const;
    // Null when the property is unset or holds something other than a brush, so callers have to
    // test the result before painting.
    CKitMarkupBrush* GetFill() const { return MarkupCast<CKitMarkupBrush>(GetValue(m_pFillProperty)); }
    CKitMarkupBrush* GetStroke() const { return MarkupCast<CKitMarkupBrush>(GetValue(m_pStrokeProperty)); }
    int GetStretch() const;
    int GetInt(CKitMarkupDependencyProperty* pProperty) const { return GetIntValue(pProperty, 0); }
    // One handle per class, shared by its instances. As inline statics they need no definition in
    // a .cpp file, and they stay null until a value is assigned, so nothing should look up a shape
    // value before that.
    static inline MarkupProperty m_pFillProperty = nullptr, m_pStrokeProperty = nullptr,
                                 m_pStrokeThicknessProperty = nullptr, m_pStretchProperty = nullptr,
                                 m_pStrokeDashArrayProperty = nullptr, m_pStrokeStartLineCapProperty = nullptr,
                                 m_pStrokeEndLineCapProperty = nullptr, m_pStrokeLineJoinProperty = nullptr;
};

class CKitMarkupRectangle : public CKitMarkupShape {
    DECLARE_MARKUPTYPE(CKitMarkupRectangle)
public:
    void OnRender(CKitMarkupDrawingContext* pDC) override;
    MarkupSize MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) override;
    static inline MarkupProperty m_pRadiusXProperty = nullptr, m_pRadiusYProperty = nullptr;
};

class CKitMarkupEllipse : public CKitMarkupShape {
    DECLARE_MARKUPTYPE(CKitMarkupEllipse)
public:
    void OnRender(CKitMarkupDrawingContext* pDC) override;
    // Ellipse and line replace the hit test as well as drawing and measuring; the other shapes
    // here keep the inherited one.
    CKitMarkupInputElement* InputHitTestOverride(int x, int y) override;
    MarkupSize MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) override;
};

class CKitMarkupLine : public CKitMarkupShape {
    DECLARE_MARKUPTYPE(CKitMarkupLine)
public:
    void OnRender(CKitMarkupDrawingContext* pDC) override;
    CKitMarkupInputElement* InputHitTestOverride(int x, int y) override;
    MarkupSize MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) override;
    void GetLinePoints(int& x1, int& y1, int& x2, int& y2) const;
    static inline MarkupProperty m_pX1Property = nullptr, m_pY1Property = nullptr, m_pX2Property = nullptr,
                                 m_pY2Property = nullptr;
};

class CKitMarkupPointCollection : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupPointCollection)
public:
    CKitMarkupObject* ConvertFrom(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue) override;
    // Reads "x,y x,y …" (spaces or commas); false for text that is not.
    bool Parse(const wchar_t* lpszText);
    std::vector<MarkupPointI> GetStretchedPoints(int nWidth, int nHeight) const;
    // Refers to the collection's own vector, so the reference must not outlive the object.
    // GetStretchedPoints returns a new vector instead and, being const, leaves the stored points
    // alone.
    const std::vector<MarkupPointI>& GetPoints() const { return m_points; }
    const MarkupRect& GetBounds() const { return m_rcBounds; }

private:
    std::vector<MarkupPointI> m_points;
    MarkupRect m_rcBounds;
};

class CKitMarkupPolygon : public CKitMarkupShape {
    DECLARE_MARKUPTYPE(CKitMarkupPolygon)
public:
    void OnRender(CKitMarkupDrawingContext* pDC) override;
    MarkupSize MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) override;
    // Polyline has a separate handle of the same name. Neither class derives from the other, so
    // code must use the handle of the class it is dealing with.
    static inline MarkupProperty m_pPointsProperty = nullptr;
};

class CKitMarkupPolyline : public CKitMarkupShape {
    DECLARE_MARKUPTYPE(CKitMarkupPolyline)
public:
    void OnRender(CKitMarkupDrawingContext* pDC) override;
    MarkupSize MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) override;
    static inline MarkupProperty m_pPointsProperty = nullptr;
};

// Points and GDI+ path point types (0 start, 1 line, 3 Bezier, 0x80 close).
class CKitMarkupPathData : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupPathData)
public:
    CKitMarkupPathData() = default;
    // One count serves both arrays, so pTypes needs a byte for every point.
    CKitMarkupPathData(const MARKUP_POINTF* pPoints, const uint8_t* pTypes, int nCount);
    void SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) override;
    // A string is parsed as path text; null when it does not parse and there
    // is no builder (with one, the builder's error is thrown).
    CKitMarkupObject* ConvertFrom(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue) override;
    CKitMarkupPathData* GetStretchedCopy(int nWidth, int nHeight) const;
    MarkupPathPoints GetPathPoints() const;
    // Counts type bytes, which equals the number of points only while both vectors have the same
    // length. A start followed by one Bezier segment counts 4, with types 0, 3, 3, 3; closing it
    // there makes the last byte 0x83.
    int GetCount() const { return static_cast<int>(m_types.size()); }
    const std::vector<MARKUP_POINTF>& GetPoints() const { return m_points; }
    const std::vector<uint8_t>& GetTypes() const { return m_types; }
    const MarkupRect& GetBounds() const { return m_rcBounds; }
    int m_nOutlinePixelOffsetMode = 0;
    static inline MarkupProperty m_pPathGeometryProperty = nullptr;

private:
    void ComputeBounds();
    std::vector<MARKUP_POINTF> m_points;
    std::vector<uint8_t> m_types;
    // A stored rectangle that GetBounds returns as it is, so a change to m_points has to be
    // followed by ComputeBounds.
    MarkupRect m_rcBounds;
};

class CKitMarkupPathGeometry : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupPathGeometry)
public:
    void SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) override;
    static inline MarkupProperty m_pFiguresProperty = nullptr;
};

class CKitMarkupPathGeometryFigures : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupPathGeometryFigures)
};

class CKitMarkupPath : public CKitMarkupShape {
    DECLARE_MARKUPTYPE(CKitMarkupPath)
public:
    void SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) override;
    void OnRender(CKitMarkupDrawingContext* pDC) override;
    MarkupSize MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) override;
    static inline MarkupProperty m_pDataProperty = nullptr;
};

// Collects points and types; parses path text.
class PathDataBuilder {
public:
    void Reset();
    void StartFigure(float x, float y);
    void LineTo(float x, float y);
    void BezierTo(MARKUP_POINTF c1, MARKUP_POINTF c2, MARKUP_POINTF end);
    // A cubic curve whose second control point lies on its end. From (0,0) with control (10,0) and
    // end (10,10), the halfway point is ((0+30+30+10)/8, (0+0+30+10)/8) = (8.75, 5).
    void CornerTo(MARKUP_POINTF control, MARKUP_POINTF end) { BezierTo(control, end, end); }
    void CloseFigure();
    // Const, so building does not use up the collected points; Reset is a separate call.
    CKitMarkupPathData* Build() const;
    // False on a syntax error; *pErrorPosition is the index of the next
    // character to be read.
    bool Parse(const wchar_t* lpszText, int nLength, int* pErrorPosition);

private:
    bool ReadNumber(float& value);
    bool ReadPoint(MARKUP_POINTF& pt, bool bRelative);
    bool NumberAhead();
    bool SkipSeparatorBeforeNumber();
    void SkipWhiteSpace();
    void EnsureFigure();
    void Append(float x, float y, uint8_t type);

    // A plain pointer to the text, not a copy, so the text has to stay alive while it is being
    // read.
    const wchar_t* m_pText = nullptr;
    int m_nLength = 0;
    int m_nPosition = 0;
    bool m_bFigureOpen = false;
    std::vector<MARKUP_POINTF> m_points;
    std::vector<uint8_t> m_types;
    wchar_t m_chCommand = 0;
    // Path text may give coordinates relative to the current point: at (10,10), "l 5,0" ends at
    // (15,10) but "L 5,0" at (5,10).
    MARKUP_POINTF m_lastControl, m_current, m_figureStart;
};
