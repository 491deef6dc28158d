// Tab shapes beyond rectangles: Excel and VisualStudio 2005 trapezoids, the
// slanted PropertyPage 2003 tabs, flat tabs with softened corners, and the
// skin-image tabs of the 2007 looks (their pictures, made for tabs above the
// client, turned into place at the other positions).
#include <algorithm>
#include <vector>

#include "platform/ui/DC.h"
#include "toolkit/controls/KitControlServices.h"
#include "toolkit/controls/KitTabAppearanceSet.h"
#include "toolkit/controls/KitTabColorSet.h"
#include "toolkit/drawing/BitmapServices.h"
#include "toolkit/drawing/ColorManager.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/ResourceImages.h"

namespace {

// Paints tabs whose outline is slanted, softened or taken from a picture. The tab painters share
// one pattern: build the shape for the strip's position, fill it through the colour set, draw
// border lines over the fill, and let the paint manager put icon and text on top. Slanted shapes
// reach beyond the item's rectangle, so the header margin and draw rectangle of a look must leave
// room for what its painter covers. Picture tabs are composed upright in memory and turned for the
// other positions.
void DrawLine(CDC* pDC, COLORREF clr, int x1, int y1, int x2, int y2)
{
    if (clr == COLORREF(-1))
        return;
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, clr);
    HGDIOBJ hOld = ::SelectObject(pDC->m_hDC, pen.m_hObject);
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
    ::SelectObject(pDC->m_hDC, hOld);
}

// The chain is open: the last point is not joined to the first. Each segment starts where the one
// before stopped, so the corners are covered, and only the final point stays unpainted because
// LineTo leaves out its end. A single point draws nothing.
void DrawPolyline(CDC* pDC, COLORREF clr, const std::vector<POINT>& pts)
{
    if (clr == COLORREF(-1) || pts.empty())
        return;
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, clr);
    HGDIOBJ hOld = ::SelectObject(pDC->m_hDC, pen.m_hObject);
    pDC->MoveTo(pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i)
        pDC->LineTo(pts[i].x, pts[i].y);
    ::SelectObject(pDC->m_hDC, hOld);
}

// Fills the polygon with the colour set's tab face; answers FillTab's colour.
COLORREF FillPolygon(CDC* pDC, CKitTabPaintManagerColorSet* pColors, CKitTabManagerItem* pItem,
    const std::vector<POINT>& pts)
{
    // The list must hold at least one point. FillTab paints this whole bounding box, and the clip
    // set below cuts the result to the polygon.
    CRect rcBounds(pts[0].x, pts[0].y, pts[0].x, pts[0].y);
    for (const POINT& pt : pts) {
        rcBounds.left = std::min(rcBounds.left, pt.x), rcBounds.top = std::min(rcBounds.top, pt.y);
        rcBounds.right = std::max(rcBounds.right, pt.x), rcBounds.bottom = std::max(rcBounds.bottom, pt.y);
    }
    // Restoring this state brings the earlier clip back and also undoes whatever else FillTab
    // changes in the device context.
    const int nSaved = ::SaveDC(pDC->m_hDC);
    // Clip regions are in device units, so a copy is converted and the caller's points stay
    // logical for the outline.
    std::vector<POINT> device = pts;
    ::LPtoDP(pDC->m_hDC, device.data(), int(device.size()));
    // The region is combined with the present clip by RGN_AND, so a tab still cannot paint outside
    // the header clip. The clip keeps its own copy, which is why the region can be deleted at
    // once.
    HRGN hRgn = ::CreatePolygonRgn(device.data(), int(device.size()), ALTERNATE);
    ::ExtSelectClipRgn(pDC->m_hDC, hRgn, RGN_AND);
    ::DeleteObject(hRgn);
    const COLORREF clr = pColors->FillTab(pDC, rcBounds, pItem);
    ::RestoreDC(pDC->m_hDC, nSaved);
    return clr;
}

} // namespace

// The fraction alpha / 255 of the colour over the pixel, in the drawing
// helpers' linear blend (the colour manager's per-cent blend would round the
// fraction to whole per cents first).
void BlendPixel(CDC* pDC, int x, int y, COLORREF clr, int nAlpha)
{
    // Outside the clip GetPixel gives no real colour, but SetPixel draws nothing there either, so
    // such pixels stay as they are.
    const COLORREF clrOld = ::GetPixel(pDC->m_hDC, x, y);
    ::SetPixel(pDC->m_hDC, x, y, BlendColors(clr, clrOld, nAlpha / 255.0));
}

// Works on the two outer corners only and blends with the pixels already present, so it must
// follow the border. For a top tab 0, 0, 50, 20 the edge pixels (0,1), (1,0), (48,0), (49,1) get
// 120/255 of clrA, the diagonal ones (1,1), (48,1) get 180/255 of clrB, and the inner ones (2,1),
// (1,2), (47,1), (48,2) get 60/255 of it. The outermost pixel, (0,0), is not touched.
void SoftenCorners(CDC* pDC, CRect rc, COLORREF clrA, COLORREF clrB, int nPosition)
{
    const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    struct P { int x, y; };
    P a[4], bb[2], c[4];
    switch (nPosition) {
    case kitTabPositionLeft:
        a[0] = {l, t + 1}, a[1] = {l + 1, t}, a[2] = {l, b - 2}, a[3] = {l + 1, b - 1};
        bb[0] = {l + 1, t + 1}, bb[1] = {l + 1, b - 2};
        c[0] = {l + 2, t + 1}, c[1] = {l + 1, t + 2}, c[2] = {l + 2, b - 2}, c[3] = {l + 1, b - 3};
        break;
    case kitTabPositionBottom:
        a[0] = {l, b - 2}, a[1] = {l + 1, b - 1}, a[2] = {r - 1, b - 2}, a[3] = {r - 2, b - 1};
        bb[0] = {l + 1, b - 2}, bb[1] = {r - 2, b - 2};
        c[0] = {l + 2, b - 2}, c[1] = {l + 1, b - 3}, c[2] = {r - 3, b - 2}, c[3] = {r - 2, b - 3};
        break;
    case kitTabPositionRight:
        a[0] = {r - 1, t + 1}, a[1] = {r - 2, t}, a[2] = {r - 1, b - 2}, a[3] = {r - 2, b - 1};
        bb[0] = {r - 2, t + 1}, bb[1] = {r - 2, b - 2};
        c[0] = {r - 3, t + 1}, c[1] = {r - 2, t + 2}, c[2] = {r - 3, b - 2}, c[3] = {r - 2, b - 3};
        break;
    default:
        a[0] = {l, t + 1}, a[1] = {l + 1, t}, a[2] = {r - 2, t}, a[3] = {r - 1, t + 1};
        bb[0] = {l + 1, t + 1}, bb[1] = {r - 2, t + 1};
        c[0] = {l + 2, t + 1}, c[1] = {l + 1, t + 2}, c[2] = {r - 3, t + 1}, c[3] = {r - 2, t + 2};
        break;
    }
    for (const P& p : a)
        BlendPixel(pDC, p.x, p.y, clrA, 120);
    for (const P& p : bb)
        BlendPixel(pDC, p.x, p.y, clrB, 180);
    for (const P& p : c)
        BlendPixel(pDC, p.x, p.y, clrB, 60);
}

namespace {

// The size across the strip, from which the slanted looks derive how far their slants run along
// it.
int Thickness(const CRect& rc, int nPosition)
{
    return nPosition == kitTabPositionTop || nPosition == kitTabPositionBottom ? rc.Height() : rc.Width();
}

} // namespace

// ---------------------------------------------------------------- Excel

CKitTabPaintManager::CAppearanceSetExcel::CAppearanceSetExcel() { m_rcHeaderMargin.SetRect(2, 3, 2, 0); }

// Both ends gain half a button height for the slants: with a height of 20 the side margins of 2
// become 12. The stored margin stays unchanged, so repeated calls do not add up.
CRect CKitTabPaintManager::CAppearanceSetExcel::GetHeaderMargin()
{
    CRect rc = m_rcHeaderMargin;
    rc.left += m_nButtonHeight / 2;
    rc.right += m_nButtonHeight / 2;
    return rc;
}

// Half the thickness is added at each end. A tab from 100 to 160 and 20 high reports 90 to 170,
// while its painter covers about 96 to 165.
CRect CKitTabPaintManager::CAppearanceSetExcel::GetButtonDrawRect(const CKitTabManagerItem* pItem)
{
    CRect rc = pItem->GetRect();
    const int nPosition = pItem->m_pManager->GetPosition();
    const int nHalf = Thickness(rc, nPosition) / 2;
    InflateRectByPosition(rc, nHalf, 0, nHalf, 0, nPosition);
    return rc;
}

void CKitTabPaintManager::CAppearanceSetExcel::DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem)
{
    CKitTabPaintManagerColorSet* pColors = GetColorSet();
    const int nPosition = pItem->m_pManager->GetPosition();
    const BOOL bHorizontal = pItem->m_pManager->IsHorizontalPosition();
    CRect rc = pItem->GetRect();
    // One pixel comes off so that coordinates b or r, used directly for lines below, name the last
    // row or column inside the item.
    if (bHorizontal)
        rc.bottom -= 1;
    else
        rc.right -= 1;
    const int d = Thickness(rc, nPosition) / 2;
    // The shape spans l to r + d, so it is moved back by half a slant to sit centred on the item.
    // From 100 to 160 with d = 9 it moves to 96, and the far slant ends at 165.
    if (bHorizontal)
        rc.OffsetRect(-d / 2, 0);
    else
        rc.OffsetRect(0, -d / 2);
    const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    std::vector<POINT> face;
    struct L { int x1, y1, x2, y2; };
    L lines[6];
    // The first three lines are the inner ones and the last three the outer ones, each time in the
    // order near slant, outer edge, far slant. The colour table below depends on that order.
    // LineTo leaves out its end point, so the ends are given one step further.
    switch (nPosition) {
    case kitTabPositionLeft:
        face = {{r, t}, {r - 2 * d, t + d}, {r - 2 * d, b}, {r, b + d}};
        lines[0] = {r - 1, t + 1, l, t + d + 1}, lines[1] = {l + 1, t + d, l + 1, b}, lines[2] = {l, b - 1, r, b + d - 1};
        lines[3] = {r - 1, t, l, t + d}, lines[4] = {l, t + d, l, b}, lines[5] = {l, b, r, b + d};
        break;
    case kitTabPositionBottom:
        face = {{l, t + 1}, {l + d, t + 1 + 2 * d}, {r, t + 1 + 2 * d}, {r + d, t + 1}};
        lines[0] = {l + 1, t + 1, l + d + 1, b}, lines[1] = {l + d, b - 1, r, b - 1}, lines[2] = {r - 1, b, r + d - 1, t};
        lines[3] = {l, t + 1, l + d, b}, lines[4] = {l + d, b, r, b}, lines[5] = {r, b, r + d, t};
        break;
    case kitTabPositionRight:
        face = {{l + 1, t}, {l + 1 + 2 * d, t + d}, {l + 1 + 2 * d, b}, {l + 1, b + d}};
        lines[0] = {l + 1, t + 1, r, t + d + 1}, lines[1] = {r - 1, t + d, r - 1, b}, lines[2] = {r, b - 1, l, b + d - 1};
        lines[3] = {l + 1, t, r, t + d}, lines[4] = {r, t + d, r, b}, lines[5] = {r, b, l, b + d};
        break;
    default:
        face = {{l, b}, {l + d, b - 2 * d}, {r, b - 2 * d}, {r + d, b}};
        lines[0] = {l + 1, b - 1, l + d + 1, t}, lines[1] = {l + d, t + 1, r, t + 1}, lines[2] = {r - 1, t, r + d - 1, b};
        lines[3] = {l, b - 1, l + d, t}, lines[4] = {l + d, t, r, t}, lines[5] = {r, t, r + d, b};
        break;
    }
    const COLORREF clrFill = FillPolygon(pDC, pColors, pItem, face);
    const CKitPaintManagerColor* group = pItem->IsSelected() ? pColors->m_clrExcelSelected : pColors->m_clrExcelNormal;
    // Colour members: 0 outer near, 1 outer base, 2 outer far, 3 inner near, 4 inner far, 5 inner base.
    const BOOL bBottom = nPosition == kitTabPositionBottom;
    // Reorders the group to match the lines: inner near, edge and far, then the outer three. Only
    // the bottom position uses the separate base colours 5 and 1; elsewhere the edge shares the
    // near slant's colour.
    const COLORREF colours[6] = {group[3], bBottom ? group[5] : group[3], group[4], group[0],
        bBottom ? group[1] : group[0], group[2]};
    for (int i = 0; i < 6; ++i)
        DrawLine(pDC, colours[i], lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2);
    // The side towards the client is painted over in the face colour, so the selected tab opens
    // into it. The length r - l + d covers both slants: 60 + 9 = 69 pixels. A fill without a
    // single colour answers -1 and gets no such line.
    if (pItem->IsSelected() && clrFill != COLORREF(-1)) {
        switch (nPosition) {
        case kitTabPositionLeft: DrawVerticalLine(pDC, r, t, b - t + d, clrFill); break;
        case kitTabPositionBottom: DrawHorizontalLine(pDC, l, t, r - l + d, clrFill); break;
        case kitTabPositionRight: DrawVerticalLine(pDC, l, t, b - t + d, clrFill); break;
        default: DrawHorizontalLine(pDC, l, b, r - l + d, clrFill); break;
        }
    }
    // Content uses the item's own rectangle, not the shifted one, so text and icon stay where the
    // layout put them.
    m_pPaintManager->DrawTabContent(pDC, pItem, pItem->GetRect(), TRUE);
}

// ---------------------------------------------------------------- PropertyPage 2003

CKitTabPaintManager::CAppearanceSetPropertyPage2003::CAppearanceSetPropertyPage2003()
    : m_bDoubleHighlightedBorder(FALSE)
{
    m_rcHeaderMargin.SetRect(2, 3, 6, 0);
}

// Only the start has the long slant, and it needs a whole button height: 2 becomes 22 for a height
// of 20.
CRect CKitTabPaintManager::CAppearanceSetPropertyPage2003::GetHeaderMargin()
{
    CRect rc = m_rcHeaderMargin;
    rc.left += m_nButtonHeight;
    return rc;
}

// For a tab from 100 to 160 and 20 high this gives 80 to 162. The outline's foot starts at l + 4 -
// h = 84, which lies inside.
CRect CKitTabPaintManager::CAppearanceSetPropertyPage2003::GetButtonDrawRect(const CKitTabManagerItem* pItem)
{
    CRect rc = pItem->GetRect();
    const int nPosition = pItem->m_pManager->GetPosition();
    InflateRectByPosition(rc, Thickness(rc, nPosition), 0, 2, 0, nPosition);
    return rc;
}

// Runs before the tabs are drawn, so the closing line of the selected tab can later cover part of
// the client border. Frame modes other than 0 and 1 leave the client area alone.
CRect CKitTabPaintManager::CAppearanceSetPropertyPage2003::FillHeader(CDC* pDC, CKitTabManager* pManager, CRect rc)
{
    CKitTabPaintManagerColorSet* pColors = GetColorSet();
    const CRect rcHeader = pManager->GetHeaderRect();
    pColors->FillTabStrip(pDC, rcHeader, pManager);
    const CRect rcClient = GetClientRect(rc, pManager);
    if (m_pPaintManager->m_clientFrame == 0) {
        pColors->FillClientArea(pDC, rcClient, pManager);
        pDC->Draw3dRect(rcClient, pColors->m_clrSelectedBorder, pColors->m_clrSelectedBorder);
    } else if (m_pPaintManager->m_clientFrame == 1) {
        DrawClientFrameLine(pDC, rcClient, pManager->GetPosition(), pColors->m_clrSelectedBorder,
            pColors->m_clrSelectedBorder);
    }
    return rcHeader;
}

void CKitTabPaintManager::CAppearanceSetPropertyPage2003::DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem)
{
    CKitTabPaintManagerColorSet* pColors = GetColorSet();
    const int nPosition = pItem->m_pManager->GetPosition();
    const CRect rc = pItem->GetRect();
    const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    const int h = Thickness(rc, nPosition);
    const BOOL bSelected = pItem->IsSelected();
    COLORREF clrOutline = bSelected ? pColors->m_clrSelectedBorder : pColors->m_clrBorder;
    COLORREF clrInner1 = bSelected ? RGB(255, 255, 255) : COLORREF(pColors->m_clrInnerLine);
    COLORREF clrInner2 = bSelected ? RGB(255, 255, 255) : COLORREF(pColors->m_clrInnerLine2);
    // With the option on, a highlighted tab gets all three lines in one dark colour, which reads
    // as a thicker border. This overrides the selected colours too.
    if (m_bDoubleHighlightedBorder && pItem->IsHighlighted())
        clrOutline = clrInner1 = clrInner2 = pColors->m_clrButtonBorder.clrDark;
    std::vector<POINT> face, outline, inner1, inner2;
    // The slant runs at 45 degrees. At the top with h = 20 it goes from (l + 2, t + 2) to (l - 14,
    // t + 18), 16 pixels across and 16 down, then turns into a short foot. inner1 follows the end
    // side and inner2 the outer edge and the slant, each just inside the outline.
    switch (nPosition) {
    case kitTabPositionLeft:
        face = {{r - 1, b - 1}, {l + 2, b - 1}, {l + 2, t + 4}, {r - 1, t + 7 - h}};
        outline = {{r - 2, b}, {l + 2, b}, {l, b - 2}, {l, t + 7}, {l + 2, t + 2}, {r - 2, t + 6 - h}, {r - 2, t + 4 - h}};
        inner1 = {{r - 2, b - 1}, {l + 2, b - 1}, {l, b - 3}};
        inner2 = {{l + 1, b - 3}, {l + 1, t + 6}, {l + 4, t + 1}, {r - 1, t + 6 - h}};
        break;
    case kitTabPositionBottom:
        face = {{r - 1, t}, {r - 1, b - 1}, {l + 4, b - 1}, {l + 7 - h, t + 1}};
        outline = {{r, t + 1}, {r, b - 2}, {r - 2, b}, {l + 7, b}, {l + 2, b - 2}, {l + 5 - h, t + 1}, {l + 3 - h, t + 1}};
        inner1 = {{r - 1, t + 1}, {r - 1, b - 2}, {r - 3, b}};
        inner2 = {{r - 3, b - 1}, {l + 6, b - 1}, {l + 1, b - 4}, {l + 5 - h, t}};
        break;
    case kitTabPositionRight:
        face = {{l + 1, b - 1}, {r - 1, b - 1}, {r - 1, t + 4}, {l + 1, t + 6 - h}};
        outline = {{l + 1, b}, {r - 2, b}, {r, b - 2}, {r, t + 7}, {r - 2, t + 2}, {l + 1, t + 5 - h}, {l + 1, t + 3 - h}};
        inner1 = {{l + 1, b - 1}, {r - 2, b - 1}, {r, b - 3}};
        inner2 = {{r - 1, b - 3}, {r - 1, t + 6}, {r - 4, t + 1}, {l, t + 5 - h}};
        break;
    default:
        face = {{r - 1, b - 1}, {r - 1, t + 2}, {l + 4, t + 2}, {l + 8 - h, b - 2}};
        outline = {{r, b - 2}, {r, t + 2}, {r - 2, t}, {l + 7, t}, {l + 2, t + 2}, {l + 6 - h, b - 2}, {l + 4 - h, b - 2}};
        inner1 = {{r - 1, b - 2}, {r - 1, t + 2}, {r - 3, t}};
        inner2 = {{r - 3, t + 1}, {l + 6, t + 1}, {l + 1, t + 4}, {l + 6 - h, b - 1}};
        break;
    }
    const COLORREF clrFill = FillPolygon(pDC, pColors, pItem, face);
    DrawPolyline(pDC, clrOutline, outline);
    DrawPolyline(pDC, clrInner1, inner1);
    DrawPolyline(pDC, clrInner2, inner2);
    // Opens the selected tab to the client by painting over the border from foot to end. At the
    // top, a tab from 100 to 160 with h = 20 starts at 85 and runs 76 pixels, so column 160 is the
    // last one. The offsets must follow any change to the outline points.
    if (bSelected && clrFill != COLORREF(-1)) {
        switch (nPosition) {
        case kitTabPositionLeft: DrawVerticalLine(pDC, r - 1, t + 5 - h, b - t + h - 4, clrFill); break;
        case kitTabPositionBottom: DrawHorizontalLine(pDC, l + 4 - h, t, r - l + h - 3, clrFill); break;
        case kitTabPositionRight: DrawVerticalLine(pDC, l, t + 4 - h, b - t + h - 3, clrFill); break;
        default: DrawHorizontalLine(pDC, l + 5 - h, b - 1, r - l + h - 4, clrFill); break;
        }
    }
    m_pPaintManager->DrawTabContent(pDC, pItem, rc, TRUE);
}

// ---------------------------------------------------------------- VisualStudio 2005

CKitTabPaintManager::CAppearanceSetVisualStudio2005::CAppearanceSetVisualStudio2005() { m_bButtonsReverseZOrder = TRUE; }

// Extra room goes to the start only, half a button height for the slant that begins before the
// first tab.
CRect CKitTabPaintManager::CAppearanceSetVisualStudio2005::GetHeaderMargin()
{
    CRect rc = m_rcHeaderMargin;
    rc.left += m_nButtonHeight / 2;
    return rc;
}

// Both slants count here. With d = 10 a tab from 100 to 160 paints from 94 to 166, inside the
// reported 90 to 170.
CRect CKitTabPaintManager::CAppearanceSetVisualStudio2005::GetButtonDrawRect(const CKitTabManagerItem* pItem)
{
    CRect rc = pItem->GetRect();
    const int nPosition = pItem->m_pManager->GetPosition();
    const int nHalf = Thickness(rc, nPosition) / 2;
    InflateRectByPosition(rc, nHalf, 0, nHalf, 0, nPosition);
    return rc;
}

// One point list serves as filled polygon and as outline. The region closes itself, but the drawn
// chain runs from foot to foot, so no border appears on the side towards the client.
void CKitTabPaintManager::CAppearanceSetVisualStudio2005::DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem)
{
    CKitTabPaintManagerColorSet* pColors = GetColorSet();
    const int nPosition = pItem->m_pManager->GetPosition();
    const CRect rc = pItem->GetRect();
    const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    // Depths are computed as 2 * d, not as the full thickness. For an odd thickness of 21 that is
    // 20, so a top tab leaves its outermost row free.
    const int d = Thickness(rc, nPosition) / 2;
    const BOOL bSelected = pItem->IsSelected();
    const COLORREF clrOutline = bSelected ? pColors->m_clrSelectedBorder : pColors->m_clrBorder;
    const COLORREF clrInner1 = bSelected ? RGB(255, 255, 255) : COLORREF(pColors->m_clrInnerLine);
    const COLORREF clrInner2 = bSelected ? RGB(255, 255, 255) : COLORREF(pColors->m_clrInnerLine2);
    std::vector<POINT> pts, inner1, inner2;
    switch (nPosition) {
    case kitTabPositionLeft:
        pts = {{r - 1, b + d - 4}, {r + 5 - 2 * d, b - 1}, {r + 1 - 2 * d, b - 5}, {r - 2 * d, b - 8}, {r - 2 * d, t + 8},
            {r + 1 - 2 * d, t + 5}, {r + 4 - 2 * d, t + 2}, {r, t + 4 - d}};
        inner1 = {{r - 1, b + d - 5}, {r + 5 - 2 * d, b - 2}, {r + 2 - 2 * d, b - 5}, {r + 1 - 2 * d, b - 8}};
        inner2 = {{r + 1 - 2 * d, b - 8}, {r + 1 - 2 * d, t + 8}, {r + 2 - 2 * d, t + 5}, {r + 4 - 2 * d, t + 3},
            {r, t + 5 - d}};
        break;
    case kitTabPositionBottom:
        pts = {{r + d - 4, t}, {r - 1, t + 2 * d - 6}, {r - 5, t + 2 * d - 2}, {r - 7, t + 2 * d - 1},
            {l + 7, t + 2 * d - 1}, {l + 5, t + 2 * d - 2}, {l + 2, t + 2 * d - 5}, {l + 4 - d, t - 1}};
        inner1 = {{r + d - 5, t}, {r - 2, t + 2 * d - 6}, {r - 5, t + 2 * d - 3}, {r - 7, t + 2 * d - 2}};
        inner2 = {{l + 7, t + 2 * d - 2}, {l + 5, t + 2 * d - 3}, {l + 3, t + 2 * d - 5}, {l + 5 - d, t - 1}};
        break;
    case kitTabPositionRight:
        pts = {{l, b + d - 4}, {l + 2 * d - 5, b - 1}, {l + 2 * d - 1, b - 5}, {l + 2 * d, b - 8}, {l + 2 * d, t + 8},
            {l + 2 * d - 1, t + 5}, {l + 2 * d - 4, t + 2}, {l, t + 4 - d}};
        inner1 = {{l, b + d - 5}, {l + 2 * d - 5, b - 2}, {l + 2 * d - 2, b - 5}, {l + 2 * d - 1, b - 8},
            {l + 2 * d - 1, t + 6}};
        inner2 = {{l + 2 * d - 2, t + 5}, {l + 2 * d - 4, t + 3}, {l, t + 5 - d}};
        break;
    default:
        // For a tab 100, 0, 160, 20 the points are (166,19), (159,5), (155,1), (152,0), (108,0),
        // (105,1), (102,4), (94,20): a steep slant at each end with two short steps that round the
        // corner.
        pts = {{r + d - 4, b - 1}, {r - 1, b + 5 - 2 * d}, {r - 5, b + 1 - 2 * d}, {r - 8, b - 2 * d}, {l + 8, b - 2 * d},
            {l + 5, b + 1 - 2 * d}, {l + 2, b + 4 - 2 * d}, {l + 4 - d, b}};
        inner1 = {{r + d - 5, b - 1}, {r - 2, b + 5 - 2 * d}, {r - 5, b + 2 - 2 * d}, {r - 8, b + 1 - 2 * d}};
        inner2 = {{r - 7, b + 1 - 2 * d}, {l + 8, b + 1 - 2 * d}, {l + 5, b + 2 - 2 * d}, {l + 3, b + 4 - 2 * d},
            {l + 5 - d, b}};
        break;
    }
    // The returned colour is not needed, as this look paints no closing line. The fill must still
    // come first, since it would cover the three chains.
    FillPolygon(pDC, pColors, pItem, pts);
    DrawPolyline(pDC, clrOutline, pts);
    DrawPolyline(pDC, clrInner1, inner1);
    DrawPolyline(pDC, clrInner2, inner2);
    m_pPaintManager->DrawTabContent(pDC, pItem, rc, TRUE);
}

// ---------------------------------------------------------------- flat with softened corners

namespace {

// The highlight border is for a tab that is highlighted but not selected, and only if the colour
// set defines one; -1 falls through to the frame colour.
COLORREF OutlineColour(CKitTabPaintManagerColorSet* pColors, CKitTabManagerItem* pItem)
{
    if (pItem->IsHighlighted() && !pItem->IsSelected() && pColors->m_clrHighlightBorder != COLORREF(-1))
        return pColors->m_clrHighlightBorder;
    return pColors->m_clrFrameBorder;
}

} // namespace

CKitTabPaintManager::CAppearanceSetPropertyPageFlat::CAppearanceSetPropertyPageFlat()
    : m_bRoundedCorners(TRUE), m_bButtonsLook(FALSE), m_bDrawNormalTab(TRUE)
{
    // DrawRow then goes forward up to the selected tab, so each next tab paints over the extra end
    // pixel of the one before.
    m_bButtonsReverseZOrder = TRUE;
}

void CKitTabPaintManager::CAppearanceSetPropertyPageFlat::DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem)
{
    CKitTabPaintManagerColorSet* pColors = GetColorSet();
    CKitTabManager* pManager = pItem->m_pManager;
    const int nPosition = pManager->GetPosition();
    CRect rc = pItem->GetRect();
    // One more pixel at the end lets neighbours share a border: a tab from 100 to 160 draws its
    // last line in column 160, where the next tab has its first.
    InflateRectByPosition(rc, 0, 0, 1, 0, nPosition);
    // This rectangle, one pixel deeper towards the client, serves both the exclusion and the
    // softening, so the two have to agree on it.
    CRect rcCorner = rc;
    InflateRectByPosition(rcCorner, 0, 0, 0, 1, nPosition);
    const int nSaved = ::SaveDC(pDC->m_hDC);
    CKitDrawHelpers::Instance().ExcludeCorners(pDC, rcCorner);
    const BOOL bSelected = pItem->IsSelected();
    if (!m_bDrawNormalTab && !bSelected && !pItem->IsHighlighted()) {
        m_pPaintManager->DrawTabContent(pDC, pItem, pItem->GetRect(), TRUE);
        return;  // the corner exclusion stays in force, as the saved clip is not put back
    }
    const COLORREF clrOutline = OutlineColour(pColors, pItem);
    // The null brush leaves the face painted before it intact; only the line is drawn, with corner
    // ellipses of 6 by 6.
    auto roundRect = [&](CRect rcShape) {
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, clrOutline);
        HGDIOBJ hOldPen = ::SelectObject(pDC->m_hDC, pen.m_hObject);
        HGDIOBJ hOldBrush = ::SelectObject(pDC->m_hDC, ::GetStockObject(NULL_BRUSH));
        ::RoundRect(pDC->m_hDC, rcShape.left, rcShape.top, rcShape.right, rcShape.bottom, 6, 6);
        ::SelectObject(pDC->m_hDC, hOldBrush);
        ::SelectObject(pDC->m_hDC, hOldPen);
    };
    // Without the button look each tab that gets here has a face and a border. With it, only the
    // selected tab does, and the others are parted by short lines.
    if (!m_bButtonsLook) {
        CRect rcFace = rc;
        // The face stays clear of the border on three sides and reaches the edge towards the
        // client.
        DeflateRectByPosition(rcFace, 1, 1, 1, 0, nPosition);
        FillTab(pDC, rcFace, pItem);
        // The border is a square rectangle here, and the rounding comes from blending pixels at
        // the end. The other branch lets GDI draw round corners. A selected tab pushes its closing
        // edge one pixel towards the client.
        if (m_bRoundedCorners) {
            CRect rcShape = rc;
            if (bSelected)
                InflateRectByPosition(rcShape, 0, 0, 0, 1, nPosition);
            pDC->Draw3dRect(rcShape, clrOutline, clrOutline);
        } else {
            // The round shape below ends two pixels past the tab on the client side, so an
            // unselected tab gets a separate edge line. The position passed is the opposite one,
            // for top (0 + 2) % 4 = 2.
            if (!bSelected && m_pPaintManager->m_clientFrame != 2)
                DrawClientFrameLine(pDC, rc, (nPosition + 2) % 4, clrOutline, clrOutline);
            CRect rcShape = rc;
            InflateRectByPosition(rcShape, 0, 0, 0, 2, nPosition);
            roundRect(rcShape);
        }
    } else if (bSelected) {
        CRect rcFace = rc;
        DeflateRectByPosition(rcFace, 1, 1, 1, 0, nPosition);
        FillTab(pDC, rcFace, pItem);
        CRect rcShape = rc;
        InflateRectByPosition(rcShape, 0, 0, 0, 2, nPosition);
        roundRect(rcShape);
    } else if (pItem->GetIndex() != pManager->GetItemCount() - 1) {
        // The separator stops three pixels short at either end: 20 high gives a line of 14. The
        // tab with the last index gets none, as nothing follows it.
        if (pManager->IsHorizontalPosition())
            DrawVerticalLine(pDC, rc.right - 1, rc.top + 3, rc.Height() - 6, clrOutline);
        else
            DrawHorizontalLine(pDC, rc.left + 3, rc.bottom - 1, rc.Width() - 6, clrOutline);
    }
    ::RestoreDC(pDC->m_hDC, nSaved);
    // The device context has been restored by now, so the pixels are blended without the corner
    // exclusion. The outline must be finished, because the blend reads what is there.
    if (m_bRoundedCorners)
        SoftenCorners(pDC, rcCorner, pColors->m_clrHeaderFace.clrDark, clrOutline, nPosition);
    m_pPaintManager->DrawTabContent(pDC, pItem, pItem->GetRect(), TRUE);
}

// ---------------------------------------------------------------- VisualStudio 2010

CKitTabPaintManager::CAppearanceSetVisualStudio2010::CAppearanceSetVisualStudio2010()
    : m_bRoundedCorners(TRUE), m_bButtonsLook(FALSE), m_bDrawNormalTab(FALSE)
{
    m_bButtonsReverseZOrder = TRUE;
}

// With m_bDrawNormalTab off, a tab that is neither selected nor highlighted shows only its content
// on the header. The others get a face and, depending on the colours, an outline.
void CKitTabPaintManager::CAppearanceSetVisualStudio2010::DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem)
{
    CKitTabPaintManagerColorSet* pColors = GetColorSet();
    const int nPosition = pItem->m_pManager->GetPosition();
    const CRect rc = pItem->GetRect();
    CRect rcCorner = rc;
    InflateRectByPosition(rcCorner, 0, 0, 0, 1, nPosition);
    CKitDrawHelpers::Instance().ExcludeCorners(pDC, rcCorner);
    const BOOL bSelected = pItem->IsSelected();
    if (m_bDrawNormalTab || bSelected || pItem->IsHighlighted()) {
        const COLORREF clrOutline = OutlineColour(pColors, pItem);
        FillTab(pDC, rc, pItem);
        // A selected tab has no outline when the set defines a highlight border. Its corner
        // rectangle grows instead, for a top tab from 100, 0, 160, 21 to 99, -1, 161, 21, so the
        // softening falls one pixel further out.
        if (bSelected && pColors->m_clrHighlightBorder != COLORREF(-1))
            InflateRectByPosition(rcCorner, 1, 1, 1, 0, nPosition);
        else
            pDC->Draw3dRect(rcCorner, clrOutline, clrOutline);
        if (m_bRoundedCorners)
            SoftenCorners(pDC, rcCorner, pColors->m_clrHeaderFace.clrDark, clrOutline, nPosition);
    }
    m_pPaintManager->DrawTabContent(pDC, pItem, rc, TRUE);
}

// ---------------------------------------------------------------- skin images

CKitTabPaintManager::CAppearanceSetPropertyPage2007::CAppearanceSetPropertyPage2007()
{
    m_rcHeaderMargin.SetRect(4, 1, 0, 0);
}

// Without a loaded skin nothing is painted and an empty rectangle is returned. Otherwise the
// header is filled before the client frame is drawn.
CRect CKitTabPaintManager::CAppearanceSetPropertyPage2007::FillHeader(CDC* pDC, CKitTabManager* pManager, CRect rc)
{
    if (!KitIsSkinLoaded())
        return CRect(0, 0, 0, 0);
    CKitTabPaintManagerColorSet* pColors = GetColorSet();
    const CRect rcHeader = pManager->GetHeaderRect();
    pDC->FillSolidRect(rcHeader, pColors->m_clrHeaderFace.clrLight);
    const CRect rcClient = GetClientRect(rc, pManager);
    if (m_pPaintManager->m_clientFrame == 0) {
        // The second picture is a fallback. If neither loads, the client area stays unpainted and
        // the header fill remains.
        CKitResourceImage* pImage = GetGlobalResourceImages()->LoadImage(L"TABCONTROLPAGE");
        if (pImage == nullptr)
            pImage = GetGlobalResourceImages()->LoadImage(L"RIBBONGROUPS");
        if (pImage != nullptr)
            pImage->DrawPart(pDC, rcClient, pImage->GetStateRect(0, 1), CRect(8, 8, 8, 8));
    } else if (m_pPaintManager->m_clientFrame == 1) {
        DrawClientFrameLine(pDC, rcClient, pManager->GetPosition(), pColors->m_clrButtonShadow, pColors->m_clrButtonShadow);
    }
    return rcHeader;
}

// Draws the upright form, for tabs above the client; turning is left to DrawTabImageAtPosition.
// Nothing is drawn when the picture cannot be loaded.
void CKitTabPaintManager::CAppearanceSetPropertyPage2007::DrawTabImage(CDC* pDC, CKitTabManagerItem* pItem, CRect rc)
{
    CKitResourceImage* pImage = GetGlobalResourceImages()->LoadImage(L"RIBBONTAB");
    if (pImage == nullptr)
        return;
    int nState = 0;
    // The picture holds six states: 0 plain, 1 highlighted, 2 pressed, 3 selected, 4 selected and
    // highlighted, 5 selected with focus. Selection is tested first, so pressing a selected tab
    // changes nothing, and focus goes before highlight.
    if (pItem->IsSelected())
        nState = pItem->m_pManager->HasFocus() ? 5 : pItem->IsHighlighted() ? 4 : 3;
    else if (pItem->IsPressed())
        nState = 2;
    else if (pItem->IsHighlighted())
        nState = 1;
    pImage->DrawPartClipped(pDC, rc, pImage->GetStateRect(nState, 6), CRect(5, 5, 5, 5), RGB(255, 0, 255));
}

// A top tab is drawn directly. For the others the upright picture is drawn into one bitmap, its
// pixels are turned into a second one, and that is put on the target. bBackground chooses what
// lies under the picture first: the present pixels, or the plain header colour.
void CKitTabPaintManager::CAppearanceSetPropertyPage2007::DrawTabImageAtPosition(CDC* pDC,
    CKitTabManagerItem* pItem, CRect rc, BOOL bBackground)
{
    const int nPosition = pItem->m_pManager->GetPosition();
    if (nPosition == kitTabPositionTop) {
        DrawTabImage(pDC, pItem, rc);
        return;
    }
    const int w = rc.Width(), h = rc.Height();
    // Empty rectangles end here, as no bitmap can be made for them.
    if (w <= 0 || h <= 0)
        return;
    // The upright picture is w x h for the bottom position, h x w beside the client.
    const BOOL bTurned = nPosition != kitTabPositionBottom;
    // A left tab 24 wide and 80 high needs an upright picture 80 wide and 24 high; at the bottom
    // the size stays the same.
    const int uw = bTurned ? h : w, uh = bTurned ? w : h;
    BYTE* pUprightBits = nullptr;
    BYTE* pPlacedBits = nullptr;
    HBITMAP hUpright = CreateDIBSection32(pDC->m_hDC, uw, uh, &pUprightBits);
    HBITMAP hPlaced = CreateDIBSection32(pDC->m_hDC, w, h, &pPlacedBits);
    // A memory context is made only if both bitmaps exist. On failure the tab has no picture, and
    // the cleanup at the end frees whatever was created.
    HDC hMem = hUpright != nullptr && hPlaced != nullptr ? ::CreateCompatibleDC(pDC->m_hDC) : nullptr;
    if (hMem != nullptr) {
        auto* upright = reinterpret_cast<DWORD*>(pUprightBits);
        auto* placed = reinterpret_cast<DWORD*>(pPlacedBits);
        // The context's first bitmap is kept so that it can be selected again before the context
        // is deleted.
        HGDIOBJ hOld = ::SelectObject(hMem, hPlaced);
        if (bBackground) {
            // What lies under the tab, turned upright as the picture is.
            ::BitBlt(hMem, 0, 0, w, h, pDC->m_hDC, rc.left, rc.top, SRCCOPY);
            ::GdiFlush();
            // The reverse of the turn at the end, with the size of the target passed first.
            // Flipping undoes itself and TurnPixelsForLeft is used in both directions, so it must
            // do so too; the right side has a function of its own for the way back. Pending GDI
            // output is flushed before the bits are read directly.
            if (nPosition == kitTabPositionBottom)
                FlipPixelsVertical(uw, uh, placed, upright);
            else if (nPosition == kitTabPositionLeft)
                TurnPixelsForLeft(uw, uh, placed, upright);
            else
                TurnPixelsBackFromRight(uw, uh, placed, upright);
        }
        ::SelectObject(hMem, hUpright);
        CDC memDC;
        memDC.Attach(hMem);
        // Uses the colour with which FillHeader fills the strip, so uncovered parts of the picture
        // match their surroundings.
        if (!bBackground)
            memDC.FillSolidRect(CRect(0, 0, uw, uh), GetColorSet()->m_clrHeaderFace.clrLight);
        DrawTabImage(&memDC, pItem, CRect(0, 0, uw, uh));
        // The wrapper lets go of the handle here, since hMem is deleted explicitly further down
        // and must be deleted only once.
        memDC.Detach();
        ::GdiFlush();
        // The result goes into hPlaced, which left the memory context when hUpright was selected.
        // That matters for DrawStateW, because a bitmap can be selected into only one device
        // context at a time.
        if (nPosition == kitTabPositionBottom)
            FlipPixelsVertical(w, h, upright, placed);
        else if (nPosition == kitTabPositionLeft)
            TurnPixelsForLeft(w, h, upright, placed);
        else
            TurnPixelsForRight(w, h, upright, placed);
        ::SelectObject(hMem, hOld);
        ::DeleteDC(hMem);
        ::DrawStateW(pDC->m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(hPlaced), 0, rc.left, rc.top, w, h,
            DST_BITMAP);
    }
    // Tested separately from the drawing, because one bitmap may exist although the other failed.
    if (hUpright != nullptr)
        ::DeleteObject(hUpright);
    if (hPlaced != nullptr)
        ::DeleteObject(hPlaced);
}

// Without a skin not even the text is drawn. Plain tabs get no picture, only content on the
// header.
void CKitTabPaintManager::CAppearanceSetPropertyPage2007::DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem)
{
    if (!KitIsSkinLoaded())
        return;
    if (pItem->IsSelected() || pItem->IsHighlighted())
        DrawTabImageAtPosition(pDC, pItem, pItem->GetRect(), FALSE);
    m_pPaintManager->DrawTabContent(pDC, pItem, pItem->GetRect(), TRUE);
}

// A floor applied after the base metrics: 18 becomes 24 and 30 stays. The header margin and the
// tail of each tab depend on this height, so it has to be settled before they are asked for.
void CKitTabPaintManager::CAppearanceSetPropertyPageAccess2007::RefreshMetrics()
{
    CAppearanceSetPropertyPage2007::RefreshMetrics();
    m_nButtonHeight = std::max(m_nButtonHeight, 24);
}

// Room for the last tab's tail: a height of 24 adds 12 at the end.
CRect CKitTabPaintManager::CAppearanceSetPropertyPageAccess2007::GetHeaderMargin()
{
    CRect rc = m_rcHeaderMargin;
    rc.right += m_nButtonHeight / 2;
    return rc;
}

// For a height of 24 a tab from 100 to 160 reports an end of 172, so DrawRow still paints it when
// only its tail is in view.
CRect CKitTabPaintManager::CAppearanceSetPropertyPageAccess2007::GetButtonDrawRect(const CKitTabManagerItem* pItem)
{
    CRect rc = pItem->GetRect();
    InflateRectByPosition(rc, 0, 0, m_nButtonHeight / 2, 0, pItem->m_pManager->GetPosition());
    return rc;
}

// Works without a skin, as only plain fills and lines are used. Modes 0 and 1 both fill the client
// and differ in the border: a full box or one frame line.
CRect CKitTabPaintManager::CAppearanceSetPropertyPageAccess2007::FillHeader(CDC* pDC, CKitTabManager* pManager, CRect rc)
{
    CKitTabPaintManagerColorSet* pColors = GetColorSet();
    pDC->FillSolidRect(pManager->GetHeaderRect(), pColors->m_clrHeaderFace.clrLight);
    const CRect rcClient = GetClientRect(rc, pManager);
    if (m_pPaintManager->m_clientFrame == 0) {
        pColors->FillClientArea(pDC, rcClient, pManager);
        pDC->Draw3dRect(rcClient, pColors->m_clrFrameBorder, pColors->m_clrFrameBorder);
    } else if (m_pPaintManager->m_clientFrame == 1) {
        pColors->FillClientArea(pDC, rcClient, pManager);
        DrawClientFrameLine(pDC, rcClient, pManager->GetPosition(), pColors->m_clrFrameBorder, pColors->m_clrFrameBorder);
    }
    return pManager->GetHeaderRect();
}

void CKitTabPaintManager::CAppearanceSetPropertyPageAccess2007::DrawTabImage(CDC* pDC, CKitTabManagerItem* pItem, CRect rc)
{
    CKitResourceImage* pImage = GetGlobalResourceImages()->LoadImage(L"ACCESSTAB");
    if (pImage == nullptr)
        return;
    // Four states only: 0 plain, 1 highlighted, 2 selected, 3 selected and highlighted. Pressing
    // and focus have no picture of their own.
    int nState = 0;
    if (pItem->IsSelected())
        nState = pItem->IsHighlighted() ? 3 : 2;
    else if (pItem->IsHighlighted())
        nState = 1;
    pImage->DrawPartClipped(pDC, rc, pImage->GetStateRect(nState, 4), CRect(5, 10, 22, 10), RGB(255, 0, 255));
}

void CKitTabPaintManager::CAppearanceSetPropertyPageAccess2007::DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem)
{
    if (!KitIsSkinLoaded())
        return;
    CRect rc = pItem->GetRect();
    // The tail is one pixel shorter than the reported draw rectangle: 24 / 2 - 1 = 11, so a tab
    // ending at 160 is painted up to 171.
    InflateRectByPosition(rc, 0, 0, m_nButtonHeight / 2 - 1, 0, pItem->m_pManager->GetPosition());
    // Every tab gets its picture here, not just the selected or highlighted one. The tail lies
    // over the neighbour's area, so away from the top position TRUE keeps the pixels already
    // painted there instead of putting header colour over them.
    DrawTabImageAtPosition(pDC, pItem, rc, TRUE);
    m_pPaintManager->DrawTabContent(pDC, pItem, pItem->GetRect(), TRUE);
}
