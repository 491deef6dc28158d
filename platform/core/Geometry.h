// Geometry.h: CPoint, CSize and CRect — POINT, SIZE and RECT with their
// arithmetic; rectangle operations are the Win32 calls (half-open PtInRect).
#pragma once

#include <windows.h>

// Adds value arithmetic to the Win32 structures by deriving from them without new data, so the
// objects can be handed straight to Win32 calls. Points and sizes convert into each other and both
// can shift a rectangle, whereas a rectangle pointer added to a CRect is read as four amounts, one
// for each side. The classes refer to each other, so CPoint only declares the operators that
// return the later types, and their bodies follow once those types are complete. In CRect the
// compound operators do the work and the binary ones apply them to a copy.
class CSize;
class CRect;

class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x, int y) : POINT{x, y} {}
    CPoint(POINT point) : POINT(point) {}
    CPoint(SIZE size) : POINT{size.cx, size.cy} {}
    // Coordinates packed as in a mouse message's lParam (signed 16 bits each).
    explicit CPoint(LPARAM packed)
        : POINT{static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))} {}

    void Offset(int dx, int dy) { x += dx; y += dy; }
    void Offset(POINT point) { Offset(point.x, point.y); }
    void Offset(SIZE size) { Offset(size.cx, size.cy); }
    void SetPoint(int newX, int newY) { x = newX; y = newY; }

    bool operator==(POINT point) const { return x == point.x && y == point.y; }
    bool operator!=(POINT point) const { return !(*this == point); }
    void operator+=(SIZE size) { Offset(size); }
    void operator-=(SIZE size) { Offset(-size.cx, -size.cy); }
    void operator+=(POINT point) { Offset(point); }
    void operator-=(POINT point) { Offset(-point.x, -point.y); }

    CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator-() const { return CPoint(-x, -y); }
    CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
    // The distance between two points is a size, not a point.
    CSize operator-(POINT point) const;
    CRect operator+(const RECT* rect) const;
    // Shifts a copy of rect by the negated point; the rectangle itself is not negated.
    CRect operator-(const RECT* rect) const;
};

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int cx, int cy) : SIZE{cx, cy} {}
    CSize(SIZE size) : SIZE(size) {}
    CSize(POINT point) : SIZE{point.x, point.y} {}
    // The low word is cx and the high word cy, each sign-extended: 0xFFFE0003 gives (3,-2).
    explicit CSize(DWORD packed) : SIZE{static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))} {}

    void SetSize(int newCx, int newCy) { cx = newCx; cy = newCy; }

    bool operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
    bool operator!=(SIZE size) const { return !(*this == size); }
    void operator+=(SIZE size) { cx += size.cx; cy += size.cy; }
    void operator-=(SIZE size) { cx -= size.cx; cy -= size.cy; }

    CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
    CPoint operator+(POINT point) const { return CPoint(cx + point.x, cy + point.y); }
    CPoint operator-(POINT point) const { return CPoint(cx - point.x, cy - point.y); }
};

class CRect : public RECT {
public:
    // Construction
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& rect) : RECT(rect) {}
    CRect(LPCRECT rect) : RECT(*rect) {}
    // right and bottom lie one past the area: point (2,3) with size (10,5) gives (2,3,12,8), which
    // is 10 wide.
    CRect(POINT point, SIZE size) : RECT{point.x, point.y, point.x + size.cx, point.y + size.cy} {}
    // The corners are taken as given, so swapped ones give a negative width or height until
    // NormalizeRect is called.
    CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    // Attributes
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    // The corners as points stored in the rectangle itself, so they can be
    // assigned to (rect.TopLeft() = point), as the class library allows.
    CPoint& TopLeft() { return reinterpret_cast<CPoint*>(this)[0]; }
    // Element 1 is the pair right, bottom. This relies on CPoint having exactly the layout of
    // POINT, so CPoint must not gain fields or virtual methods.
    CPoint& BottomRight() { return reinterpret_cast<CPoint*>(this)[1]; }
    const CPoint& TopLeft() const { return reinterpret_cast<const CPoint*>(this)[0]; }
    const CPoint& BottomRight() const { return reinterpret_cast<const CPoint*>(this)[1]; }
    // Integer division rounds towards zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    // Empty means no width or no height, negative ones included; (5,5,5,5) is empty but not null
    // in the sense of IsRectNull.
    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // A rectangle with swapped edges contains no point, so call NormalizeRect first when the
    // corners may come in either order.
    BOOL PtInRect(POINT point) const { return ::PtInRect(this, point); }
    BOOL EqualRect(LPCRECT rect) const { return ::EqualRect(this, rect); }

    // Operations
    void SetRect(int l, int t, int r, int b) { ::SetRect(this, l, t, r, b); }
    void SetRect(POINT topLeft, POINT bottomRight) { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
    void SetRectEmpty() { ::SetRectEmpty(this); }
    void CopyRect(LPCRECT source) { ::CopyRect(this, source); }
    void SwapLeftRight();

    // The amount is applied on both sides, so the width grows by twice x: (10,10,20,20) inflated
    // by 2 and 3 becomes (8,7,22,23).
    void InflateRect(int x, int y) { ::InflateRect(this, x, y); }
    void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
    void InflateRect(LPCRECT rect);
    void InflateRect(int l, int t, int r, int b);
    void DeflateRect(int x, int y) { ::InflateRect(this, -x, -y); }
    void DeflateRect(SIZE size) { DeflateRect(size.cx, size.cy); }
    void DeflateRect(LPCRECT rect);
    void DeflateRect(int l, int t, int r, int b);

    void OffsetRect(int x, int y) { ::OffsetRect(this, x, y); }
    void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
    void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
    // right must be set first, because Width() still needs the old left. Edges 10 and 30 moved to
    // 5 give right 25, then left 5.
    void MoveToX(int x) { right = x + Width(); left = x; }
    // The same order as in MoveToX: Height() reads the old top.
    void MoveToY(int y) { bottom = y + Height(); top = y; }
    void MoveToXY(int x, int y) { MoveToX(x); MoveToY(y); }
    void MoveToXY(POINT point) { MoveToXY(point.x, point.y); }
    void NormalizeRect();

    // Win32 semantics: an empty result is (0,0,0,0) and gives FALSE.
    BOOL IntersectRect(LPCRECT a, LPCRECT b) { return ::IntersectRect(this, a, b); }
    // An empty operand is ignored, so the result is then the other rectangle.
    BOOL UnionRect(LPCRECT a, LPCRECT b) { return ::UnionRect(this, a, b); }
    // Cuts something off only when b spans a completely in one direction; otherwise the result is
    // a, since the rest would not be a rectangle.
    BOOL SubtractRect(LPCRECT a, LPCRECT b) { return ::SubtractRect(this, a, b); }

    // Each coordinate scaled by the Win32 MulDiv (rounded; -1 on a zero divisor).
    CRect MulDiv(int multiplier, int divisor) const;

    // Operators
    bool operator==(const RECT& rect) const { return ::EqualRect(this, &rect) != FALSE; }
    bool operator!=(const RECT& rect) const { return !(*this == rect); }
    void operator+=(POINT point) { OffsetRect(point); }
    void operator+=(SIZE size) { OffsetRect(size); }
    // Moves each side outwards by the matching member of rect; this is not a union, which is
    // operator|=.
    void operator+=(LPCRECT rect) { InflateRect(rect); }
    void operator-=(POINT point) { OffsetRect(-point.x, -point.y); }
    void operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); }
    void operator-=(LPCRECT rect) { DeflateRect(rect); }
    // The rectangle is both an operand and the destination; without overlap it ends as (0,0,0,0).
    void operator&=(const RECT& rect) { IntersectRect(this, &rect); }
    void operator|=(const RECT& rect) { UnionRect(this, &rect); }

    CRect operator+(POINT point) const { CRect r(*this); r += point; return r; }
    CRect operator-(POINT point) const { CRect r(*this); r -= point; return r; }
    CRect operator+(SIZE size) const { CRect r(*this); r += size; return r; }
    CRect operator-(SIZE size) const { CRect r(*this); r -= size; return r; }
    CRect operator+(LPCRECT rect) const { CRect r(*this); r += rect; return r; }
    CRect operator-(LPCRECT rect) const { CRect r(*this); r -= rect; return r; }
    // The BOOL answer is dropped, so callers recognise a missing overlap by the empty result.
    CRect operator&(const RECT& rect) const { CRect r; r.IntersectRect(this, &rect); return r; }
    CRect operator|(const RECT& rect) const { CRect r; r.UnionRect(this, &rect); return r; }
};

// These bodies must stay below CSize and CRect, which they create by value.
inline CSize CPoint::operator-(POINT point) const { return CSize(x - point.x, y - point.y); }
inline CRect CPoint::operator+(const RECT* rect) const { CRect r(rect); r.OffsetRect(*this); return r; }
// *this is the point, so -x and -y are its own coordinates, not the rectangle's.
inline CRect CPoint::operator-(const RECT* rect) const { CRect r(rect); r.OffsetRect(-x, -y); return r; }
