// Tests of CPoint, CSize and CRect: the arithmetic the wall layout relies on.
#include "platform/core/Geometry.h"

#include <gtest/gtest.h>

namespace {

// Checks the point, size and rectangle types by running operations on small integers and comparing
// the results with values worked out by hand. ExpectRect compares a RECT one edge at a time, in
// left, top, right, bottom order, so a failure shows which edge differs. The tests often change
// one object step by step, so an expected value rests on the steps before it.
void ExpectRect(const RECT& r, int l, int t, int rr, int b)
{
    EXPECT_EQ(l, r.left);
    EXPECT_EQ(t, r.top);
    EXPECT_EQ(rr, r.right);
    EXPECT_EQ(b, r.bottom);
}

TEST(Geometry, PointAndSizeArithmetic)
{
    CPoint p(10, 20);
    p.Offset(5, -5);
    EXPECT_EQ(CPoint(15, 15), p);
    p += CSize(1, 2);
    EXPECT_EQ(CPoint(16, 17), p);
    CSize d = CPoint(100, 50) - CPoint(30, 20);
    EXPECT_EQ(CSize(70, 30), d);
    // p is still (16, 17) here, so the sum is 16 + 70 and 17 + 30; neither + nor the unary minus
    // below changes p.
    EXPECT_EQ(CPoint(86, 47), p + d);
    EXPECT_EQ(CPoint(-16, -17), -p);
    EXPECT_EQ(CSize(71, 32), d + CSize(1, 2));
    // Mouse-message coordinates are signed 16-bit halves.
    CPoint packed(static_cast<LPARAM>(MAKELONG(-5, 300)));
    EXPECT_EQ(CPoint(-5, 300), packed);
}

TEST(Geometry, RectAttributes)
{
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(100, r.Width());
    EXPECT_EQ(50, r.Height());
    EXPECT_EQ(CSize(100, 50), r.Size());
    EXPECT_EQ(CPoint(60, 45), r.CenterPoint());
    EXPECT_EQ(CPoint(10, 20), r.TopLeft());
    r.TopLeft() = CPoint(0, 0);  // the corner refers to the rectangle itself
    // Only right and bottom grow, from 110, 70 to 111, 71; left and top keep the 0 just assigned.
    r.BottomRight() += CSize(1, 1);
    ExpectRect(r, 0, 0, 111, 71);
    EXPECT_EQ(CRect(CPoint(5, 5), CSize(10, 10)), CRect(5, 5, 15, 15));

    // PtInRect is half-open: left/top inside, right/bottom outside.
    CRect cell(0, 0, 10, 10);
    EXPECT_TRUE(cell.PtInRect(CPoint(0, 0)));
    EXPECT_TRUE(cell.PtInRect(CPoint(9, 9)));
    EXPECT_FALSE(cell.PtInRect(CPoint(10, 5)));
    EXPECT_FALSE(cell.PtInRect(CPoint(5, 10)));
    EXPECT_FALSE(cell.PtInRect(CPoint(-1, 5)));

    // Zero width is enough to be empty, although the height is 15.
    EXPECT_TRUE(CRect(5, 5, 5, 20).IsRectEmpty());
    EXPECT_TRUE(CRect(10, 0, 0, 10).IsRectEmpty());  // inverted counts as empty
    EXPECT_FALSE(cell.IsRectEmpty());
    EXPECT_TRUE(CRect().IsRectNull());
    EXPECT_TRUE(cell.EqualRect(CRect(0, 0, 10, 10)));
    EXPECT_TRUE(cell != CRect(0, 0, 10, 11));
}

TEST(Geometry, RectOperations)
{
    CRect r(10, 10, 20, 20);
    r.OffsetRect(5, -5);
    ExpectRect(r, 15, 5, 25, 15);
    r.InflateRect(2, 3);
    ExpectRect(r, 13, 2, 27, 18);
    r.DeflateRect(2, 3);
    ExpectRect(r, 15, 5, 25, 15);
    // Each edge moves outward by its own amount: 15 - 1, 5 - 2, 25 + 3, 15 + 4.
    r.InflateRect(1, 2, 3, 4);
    ExpectRect(r, 14, 3, 28, 19);
    // The rectangle passed in is read as four edge amounts, not as an area, and undoes the step
    // above.
    r.DeflateRect(CRect(1, 2, 3, 4));
    ExpectRect(r, 15, 5, 25, 15);
    r.MoveToXY(0, 100);
    ExpectRect(r, 0, 100, 10, 110);

    CRect inverted(30, 40, 10, 20);
    inverted.NormalizeRect();
    ExpectRect(inverted, 10, 20, 30, 40);

    CRect both;
    EXPECT_TRUE(both.IntersectRect(CRect(0, 0, 10, 10), CRect(5, 5, 20, 20)));
    ExpectRect(both, 5, 5, 10, 10);
    EXPECT_FALSE(both.IntersectRect(CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)));  // touching only
    // The earlier result 5, 5, 10, 10 must be cleared when nothing overlaps.
    ExpectRect(both, 0, 0, 0, 0);
    EXPECT_TRUE(both.UnionRect(CRect(0, 0, 10, 10), CRect(5, 5, 20, 30)));
    ExpectRect(both, 0, 0, 20, 30);
    ExpectRect(CRect(0, 0, 10, 10) & CRect(5, 5, 20, 20), 5, 5, 10, 10);
    ExpectRect(CRect(0, 0, 10, 10) | CRect(5, 5, 20, 20), 0, 0, 20, 20);
    ExpectRect(CRect(0, 0, 10, 10) + CPoint(3, 4), 3, 4, 13, 14);

    // Scaling uses the Win32 MulDiv: rounds half away from zero.
    ExpectRect(CRect(0, 3, 5, -5).MulDiv(1, 2), 0, 2, 3, -3);
    // A zero divisor gives -1 instead of a division fault.
    EXPECT_EQ(-1, MulDiv(5, 1, 0));
}

}  // namespace
