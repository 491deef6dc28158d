// Geometry.cpp: the CRect operations that are more than one Win32 call.
#include "platform/core/Geometry.h"

#include <utility>

// Changes rectangle edges in place or returns a scaled copy; deflating passes negated amounts to
// the four-value InflateRect, which holds the arithmetic.
void CRect::SwapLeftRight() { std::swap(left, right); }

// rect holds four amounts here, one for each side, not a position.
void CRect::InflateRect(LPCRECT rect) { InflateRect(rect->left, rect->top, rect->right, rect->bottom); }

void CRect::InflateRect(int l, int t, int r, int b)
{
    left -= l;
    top -= t;
    right += r;
    bottom += b;
}

void CRect::DeflateRect(LPCRECT rect) { DeflateRect(rect->left, rect->top, rect->right, rect->bottom); }

void CRect::DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }

void CRect::NormalizeRect()
{
    // The axes are treated separately: (10,0,2,5) becomes (2,0,10,5).
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

CRect CRect::MulDiv(int multiplier, int divisor) const
{
    return CRect(::MulDiv(left, multiplier, divisor), ::MulDiv(top, multiplier, divisor),
        ::MulDiv(right, multiplier, divisor), ::MulDiv(bottom, multiplier, divisor));
}
