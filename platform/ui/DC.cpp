// DC.cpp: CDC — its handle map and the GDI calls it stands for. The window
// forms (CPaintDC, CClientDC, CWindowDC) are in WindowDC.cpp.
#include "platform/ui/DC.h"

#include "platform/core/Debug.h"
#include "platform/ui/HandleMap.h"

// Wraps a GDI device context as two handles: m_hDC receives the drawing, while m_hAttribDC answers
// questions such as mapping mode, text colour and text size. Attach makes them the same handle,
// and SetAttribDC or SetOutputDC can separate them, for example to measure for one device and draw
// on another. State that both must share is set through SetBoth. Handles map back to CDC objects
// through a per-thread map on top of a permanent map shared by the process. The object owns its
// output handle: the destructor deletes it unless Detach took it away first.
IMPLEMENT_DYNCREATE(CDC, CObject)

namespace {

// Fills the fields directly instead of calling Attach, so the temporary object does not enter the
// permanent map.
CDC* NewTemporaryDC(HDC hDC)
{
    auto* p = new CDC;
    p->m_hDC = hDC;
    p->m_hAttribDC = hDC;
    return p;
}

// A temporary object does not own its DC. Clearing the handles keeps ~CDC from deleting a DC that
// belongs to someone else.
void ReleaseTemporaryDC(CDC* p)
{
    p->m_hDC = nullptr;
    p->m_hAttribDC = nullptr;
}

CSharedPermanentMap<CDC, HDC>& SharedDCMap()
{
    // Never deleted: DCs with static storage detach while the process ends.
    static auto* map = new CSharedPermanentMap<CDC, HDC>;
    return *map;
}

// One per thread, holding that thread's temporary objects; the permanent entries are in the map
// from SharedDCMap.
struct DCMap : CNoTrackObject {
    CHandleMap<CDC, HDC> map{&NewTemporaryDC, &ReleaseTemporaryDC, &SharedDCMap()};
};

CThreadLocal<DCMap> t_dcMap;

// Lets callers pass a null CDC where GDI accepts a null handle, as CreateCompatibleDC does for the
// screen.
HDC SafeHdc(const CDC* pDC)
{
    return pDC ? pDC->m_hDC : nullptr;
}

HGDIOBJ SafeHandle(const CGdiObject* pObject)
{
    return pObject ? pObject->m_hObject : nullptr;
}

}  // namespace

// Applies a call to both handles and returns the attribute DC's answer when there is one. Equal
// handles get the call once; otherwise OffsetViewportOrg by 5 would move the origin by 10 and
// answer a wrong previous value. With no handle at all the result is value-initialised.
template <class F>
auto CDC::SetBoth(F apply) -> decltype(apply(HDC()))
{
    decltype(apply(HDC())) result{};
    if (m_hDC != nullptr && m_hDC != m_hAttribDC)
        result = apply(m_hDC);
    if (m_hAttribDC != nullptr)
        result = apply(m_hAttribDC);
    return result;
}

// ---- Construction ------------------------------------------------------------

CDC::CDC() : m_hDC(nullptr), m_hAttribDC(nullptr), m_bPrinting(FALSE) {}

// A handle that must not be deleted here has to be detached first. Detach runs before ::DeleteDC,
// so the map entry is gone by the time Windows can reuse the handle value.
CDC::~CDC()
{
    if (m_hDC != nullptr)
        ::DeleteDC(Detach());
}

// May answer a temporary object, which should not be kept beyond the next DeleteTempMap.
CDC* PASCAL CDC::FromHandle(HDC hDC)
{
    return t_dcMap->map.FromHandle(hDC);
}

void PASCAL CDC::DeleteTempMap()
{
    // A thread that has no map yet is skipped and does not get one created just to be emptied.
    if (DCMap* map = t_dcMap.GetDataNA())
        map->map.DeleteTemp();
}

// Takes ownership of hDC and uses it for both roles. The null test lets the Create methods pass on
// the result of a failed GDI call unchecked and answer FALSE.
BOOL CDC::Attach(HDC hDC)
{
    ASSERT(m_hDC == nullptr && m_hAttribDC == nullptr);
    if (hDC == nullptr)
        return FALSE;
    m_hDC = hDC;
    SetAttribDC(hDC);
    t_dcMap->map.SetPermanent(hDC, this);
    return TRUE;
}

// Gives the output handle back to the caller, who must now delete it. A separate attribute handle
// is merely forgotten, not deleted or returned.
HDC CDC::Detach()
{
    HDC hDC = m_hDC;
    // Only a non-null handle can have an entry in the permanent map.
    if (hDC != nullptr)
        SharedDCMap().Remove(hDC, this);
    ReleaseAttribDC();
    ReleaseOutputDC();
    return hDC;
}

BOOL CDC::CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput,
                   const void* lpInitData)
{
    return Attach(::CreateDCW(lpszDriverName, lpszDeviceName, lpszOutput,
        static_cast<const DEVMODEW*>(lpInitData)));
}

// An information context answers queries about the device but cannot be drawn on.
BOOL CDC::CreateIC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput,
                   const void* lpInitData)
{
    return Attach(::CreateICW(lpszDriverName, lpszDeviceName, lpszOutput,
        static_cast<const DEVMODEW*>(lpInitData)));
}

// A null pDC gives a memory DC compatible with the screen. A new memory DC holds a 1 by 1
// monochrome bitmap, so select a real bitmap before drawing.
BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    return Attach(::CreateCompatibleDC(SafeHdc(pDC)));
}

// The object is empty afterwards and can take another DC; a second call answers FALSE.
BOOL CDC::DeleteDC()
{
    if (m_hDC == nullptr)
        return FALSE;
    return ::DeleteDC(Detach());
}

// Changes only which handle answers the queries. Neither this nor ReleaseAttribDC deletes a
// handle, so its lifetime remains the caller's concern.
void CDC::SetAttribDC(HDC hDC)
{
    m_hAttribDC = hDC;
}

void CDC::SetOutputDC(HDC hDC)
{
    m_hDC = hDC;
}

void CDC::ReleaseAttribDC()
{
    m_hAttribDC = nullptr;
}

void CDC::ReleaseOutputDC()
{
    m_hDC = nullptr;
}

// ---- Attributes --------------------------------------------------------------

int CDC::GetDeviceCaps(int nIndex) const
{
    return ::GetDeviceCaps(m_hAttribDC, nIndex);
}

DWORD CDC::GetLayout() const
{
    return ::GetLayout(m_hDC);
}

DWORD CDC::SetLayout(DWORD dwLayout)
{
    return SetBoth([&](HDC h) { return ::SetLayout(h, dwLayout); });
}

// The pen is still selected in the DC, so the caller must not delete it.
CPen* CDC::GetCurrentPen() const
{
    return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN)));
}

CBrush* CDC::GetCurrentBrush() const
{
    return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}

CFont* CDC::GetCurrentFont() const
{
    return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}

CBitmap* CDC::GetCurrentBitmap() const
{
    return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

CPalette* CDC::GetCurrentPalette() const
{
    return CPalette::FromHandle(static_cast<HPALETTE>(::GetCurrentObject(m_hDC, OBJ_PAL)));
}

// ---- Selection ---------------------------------------------------------------

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject)
{
    // Answers the object that was selected before, taken from the attribute DC when one is set.
    return SetBoth([&](HDC h) { return ::SelectObject(h, hObject); });
}

// Keep the returned pen and select it back before pPen is destroyed, because GDI does not delete a
// pen that is selected in a DC. The same holds for brushes and fonts.
CPen* CDC::SelectObject(CPen* pPen)
{
    return CPen::FromHandle(static_cast<HPEN>(SelectObject(SafeHandle(pPen))));
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    return CBrush::FromHandle(static_cast<HBRUSH>(SelectObject(SafeHandle(pBrush))));
}

CFont* CDC::SelectObject(CFont* pFont)
{
    return CFont::FromHandle(static_cast<HFONT>(SelectObject(SafeHandle(pFont))));
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    // A bitmap can only be selected into the output (memory) DC.
    return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, SafeHandle(pBitmap))));
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    return CGdiObject::FromHandle(SelectObject(SafeHandle(pObject)));
}

// GDI copies the region into the clipping state, so pRgn can be deleted or changed right after the
// call.
int CDC::SelectObject(CRgn* pRgn)
{
    // For a region SelectObject answers the region type, not an object.
    return int(reinterpret_cast<INT_PTR>(SelectObject(SafeHandle(pRgn))));
}

// Stock objects belong to the system and need no deletion. An unknown index gives no handle and so
// a null answer.
CGdiObject* CDC::SelectStockObject(int nIndex)
{
    HGDIOBJ hObject = ::GetStockObject(nIndex);
    return hObject ? CGdiObject::FromHandle(SelectObject(hObject)) : nullptr;
}

// Palettes have their own GDI call, since ::SelectObject does not accept them.
CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground)
{
    return CPalette::FromHandle(::SelectPalette(m_hDC,
        static_cast<HPALETTE>(SafeHandle(pPalette)), bForceBackground));
}

UINT CDC::RealizePalette()
{
    return ::RealizePalette(m_hDC);
}

// Saves both DCs and answers the attribute DC's level, or 0 on failure. RestoreDC passes a single
// number to both, so their save levels have to stay in step.
int CDC::SaveDC()
{
    int saved = 0;
    if (m_hDC != nullptr && m_hDC != m_hAttribDC)
        saved = ::SaveDC(m_hDC);
    if (m_hAttribDC != nullptr)
        saved = ::SaveDC(m_hAttribDC);
    return saved;
}

// A positive level names a state from SaveDC; -1 means the most recent one. Restoring also drops
// the states saved after it.
BOOL CDC::RestoreDC(int nSavedDC)
{
    BOOL ok = TRUE;
    if (m_hDC != nullptr && m_hDC != m_hAttribDC)
        ok = ::RestoreDC(m_hDC, nSavedDC);
    // The call stands before "&& ok" so that the attribute DC is restored even if the output DC
    // failed.
    if (m_hAttribDC != nullptr)
        ok = ::RestoreDC(m_hAttribDC, nSavedDC) && ok;
    return ok;
}

// ---- Colours and modes -------------------------------------------------------

COLORREF CDC::GetNearestColor(COLORREF crColor) const
{
    return ::GetNearestColor(m_hAttribDC, crColor);
}

COLORREF CDC::GetBkColor() const
{
    return ::GetBkColor(m_hAttribDC);
}

// Like the other setters that go through SetBoth, this answers the previous value, which can be
// passed back later to restore it.
COLORREF CDC::SetBkColor(COLORREF crColor)
{
    return SetBoth([&](HDC h) { return ::SetBkColor(h, crColor); });
}

int CDC::GetBkMode() const
{
    return ::GetBkMode(m_hAttribDC);
}

int CDC::SetBkMode(int nBkMode)
{
    return SetBoth([&](HDC h) { return ::SetBkMode(h, nBkMode); });
}

COLORREF CDC::GetTextColor() const
{
    return ::GetTextColor(m_hAttribDC);
}

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    return SetBoth([&](HDC h) { return ::SetTextColor(h, crColor); });
}

int CDC::GetROP2() const
{
    return ::GetROP2(m_hAttribDC);
}

int CDC::SetROP2(int nDrawMode)
{
    return SetBoth([&](HDC h) { return ::SetROP2(h, nDrawMode); });
}

int CDC::GetPolyFillMode() const
{
    return ::GetPolyFillMode(m_hAttribDC);
}

int CDC::SetPolyFillMode(int nPolyFillMode)
{
    return SetBoth([&](HDC h) { return ::SetPolyFillMode(h, nPolyFillMode); });
}

int CDC::GetStretchBltMode() const
{
    return ::GetStretchBltMode(m_hAttribDC);
}

// After choosing HALFTONE, call SetBrushOrg, or the brush pattern may be misaligned.
int CDC::SetStretchBltMode(int nStretchMode)
{
    return SetBoth([&](HDC h) { return ::SetStretchBltMode(h, nStretchMode); });
}

COLORREF CDC::GetDCBrushColor() const
{
    return ::GetDCBrushColor(m_hAttribDC);
}

// Has a visible effect only while the stock DC_BRUSH is selected; SetDCPenColor does the same for
// DC_PEN.
COLORREF CDC::SetDCBrushColor(COLORREF crColor)
{
    return SetBoth([&](HDC h) { return ::SetDCBrushColor(h, crColor); });
}

COLORREF CDC::GetDCPenColor() const
{
    return ::GetDCPenColor(m_hAttribDC);
}

COLORREF CDC::SetDCPenColor(COLORREF crColor)
{
    return SetBoth([&](HDC h) { return ::SetDCPenColor(h, crColor); });
}

BOOL CDC::GetBrushOrg(LPPOINT lpPoint) const
{
    return ::GetBrushOrgEx(m_hDC, lpPoint);
}

// The origin is in device units and is set on the output DC alone, where brushes paint.
CPoint CDC::SetBrushOrg(int x, int y)
{
    POINT previous = {0, 0};
    ::SetBrushOrgEx(m_hDC, x, y, &previous);
    return previous;
}

CPoint CDC::SetBrushOrg(POINT point)
{
    return SetBrushOrg(point.x, point.y);
}

// ---- Mapping -----------------------------------------------------------------

int CDC::GetMapMode() const
{
    return ::GetMapMode(m_hAttribDC);
}

// Choose the mode before setting extents: window and viewport extents can be changed only in
// MM_ISOTROPIC and MM_ANISOTROPIC.
int CDC::SetMapMode(int nMapMode)
{
    return SetBoth([&](HDC h) { return ::SetMapMode(h, nMapMode); });
}

CPoint CDC::GetViewportOrg() const
{
    POINT point = {0, 0};
    ::GetViewportOrgEx(m_hAttribDC, &point);
    return point;
}

// Takes device units. In MM_TEXT with an origin of (10, 20), logical point (0, 0) lands on device
// point (10, 20).
CPoint CDC::SetViewportOrg(int x, int y)
{
    return SetBoth([&](HDC h) {
        POINT previous = {0, 0};
        ::SetViewportOrgEx(h, x, y, &previous);
        return CPoint(previous);
    });
}

CPoint CDC::SetViewportOrg(POINT point)
{
    return SetViewportOrg(point.x, point.y);
}

// Adds to the current origin: (10, 20) offset by (5, -5) becomes (15, 15), and (10, 20) is
// returned.
CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    return SetBoth([&](HDC h) {
        POINT previous = {0, 0};
        ::OffsetViewportOrgEx(h, nWidth, nHeight, &previous);
        return CPoint(previous);
    });
}

CSize CDC::GetViewportExt() const
{
    SIZE size = {0, 0};
    ::GetViewportExtEx(m_hAttribDC, &size);
    return size;
}

// In MM_ISOTROPIC set the window extent first, because Windows adjusts the viewport extent to keep
// both axes at the same scale.
CSize CDC::SetViewportExt(int cx, int cy)
{
    return SetBoth([&](HDC h) {
        SIZE previous = {0, 0};
        ::SetViewportExtEx(h, cx, cy, &previous);
        return CSize(previous);
    });
}

CSize CDC::SetViewportExt(SIZE size)
{
    return SetViewportExt(size.cx, size.cy);
}

// Multiplies before it divides: an extent of 100 with 3 and 2 becomes 150. The denominators must
// not be zero.
CSize CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
    return SetBoth([&](HDC h) {
        SIZE previous = {0, 0};
        ::ScaleViewportExtEx(h, xNum, xDenom, yNum, yDenom, &previous);
        return CSize(previous);
    });
}

CPoint CDC::GetWindowOrg() const
{
    POINT point = {0, 0};
    ::GetWindowOrgEx(m_hAttribDC, &point);
    return point;
}

// Takes logical units and moves the picture the opposite way from SetViewportOrg: with (10, 20) in
// MM_TEXT, logical point (10, 20) lands on device point (0, 0).
CPoint CDC::SetWindowOrg(int x, int y)
{
    return SetBoth([&](HDC h) {
        POINT previous = {0, 0};
        ::SetWindowOrgEx(h, x, y, &previous);
        return CPoint(previous);
    });
}

CPoint CDC::SetWindowOrg(POINT point)
{
    return SetWindowOrg(point.x, point.y);
}

CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight)
{
    return SetBoth([&](HDC h) {
        POINT previous = {0, 0};
        ::OffsetWindowOrgEx(h, nWidth, nHeight, &previous);
        return CPoint(previous);
    });
}

CSize CDC::GetWindowExt() const
{
    SIZE size = {0, 0};
    ::GetWindowExtEx(m_hAttribDC, &size);
    return size;
}

// Only the ratio to the viewport extent matters: a window extent of 1000 over a viewport extent of
// 500 makes two logical units per device unit.
CSize CDC::SetWindowExt(int cx, int cy)
{
    return SetBoth([&](HDC h) {
        SIZE previous = {0, 0};
        ::SetWindowExtEx(h, cx, cy, &previous);
        return CSize(previous);
    });
}

CSize CDC::SetWindowExt(SIZE size)
{
    return SetWindowExt(size.cx, size.cy);
}

CSize CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    return SetBoth([&](HDC h) {
        SIZE previous = {0, 0};
        ::ScaleWindowExtEx(h, xNum, xDenom, yNum, yDenom, &previous);
        return CSize(previous);
    });
}

// ---- Coordinates -------------------------------------------------------------

void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const
{
    ::DPtoLP(m_hAttribDC, lpPoints, nCount);
}

// A RECT is four LONGs in the order left, top, right, bottom, so it can be converted as two
// points. In a mode whose y axis points up, top is greater than bottom afterwards.
void CDC::DPtoLP(LPRECT lpRect) const
{
    ::DPtoLP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CDC::DPtoLP(LPSIZE lpSize) const
{
    // A size is the distance between two points, so the origins cancel.
    POINT points[2] = {{0, 0}, {lpSize->cx, lpSize->cy}};
    ::DPtoLP(m_hAttribDC, points, 2);
    // With two logical units per device unit and an origin that maps 0 to 10, a width of 50 gives
    // points 10 and 110, hence 100. The sign is kept, so cy turns negative where the y axis points
    // up.
    lpSize->cx = points[1].x - points[0].x;
    lpSize->cy = points[1].y - points[0].y;
}

void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const
{
    ::LPtoDP(m_hAttribDC, lpPoints, nCount);
}

void CDC::LPtoDP(LPRECT lpRect) const
{
    ::LPtoDP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2);
}

// The reverse of DPtoLP for a size, with the same subtraction to remove the origin.
void CDC::LPtoDP(LPSIZE lpSize) const
{
    POINT points[2] = {{0, 0}, {lpSize->cx, lpSize->cy}};
    ::LPtoDP(m_hAttribDC, points, 2);
    lpSize->cx = points[1].x - points[0].x;
    lpSize->cy = points[1].y - points[0].y;
}

// ---- Regions and clipping ----------------------------------------------------

BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush)
{
    return ::FillRgn(m_hDC, static_cast<HRGN>(SafeHandle(pRgn)),
        static_cast<HBRUSH>(SafeHandle(pBrush)));
}

BOOL CDC::FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight)
{
    return ::FrameRgn(m_hDC, static_cast<HRGN>(SafeHandle(pRgn)),
        static_cast<HBRUSH>(SafeHandle(pBrush)), nWidth, nHeight);
}

BOOL CDC::InvertRgn(CRgn* pRgn)
{
    return ::InvertRgn(m_hDC, static_cast<HRGN>(SafeHandle(pRgn)));
}

BOOL CDC::PaintRgn(CRgn* pRgn)
{
    return ::PaintRgn(m_hDC, static_cast<HRGN>(SafeHandle(pRgn)));
}

// Answers the type of the clipping region and gives its bounding box in logical units.
int CDC::GetClipBox(LPRECT lpRect) const
{
    return ::GetClipBox(m_hDC, lpRect);
}

// pRgn must already hold a region, which the call overwrites. The answer is 1 with a clip region,
// 0 when the DC has none and -1 on error.
int CDC::GetClipRgn(CRgn* pRgn) const
{
    return ::GetClipRgn(m_hDC, static_cast<HRGN>(SafeHandle(pRgn)));
}

BOOL CDC::PtVisible(int x, int y) const
{
    return ::PtVisible(m_hDC, x, y);
}

BOOL CDC::PtVisible(POINT point) const
{
    return PtVisible(point.x, point.y);
}

// TRUE as soon as some part of the rectangle lies within the clipping region, so it can be used to
// skip needless drawing.
BOOL CDC::RectVisible(LPCRECT lpRect) const
{
    return ::RectVisible(m_hDC, lpRect);
}

// The region is in device units and is copied. A null pRgn removes the clipping.
int CDC::SelectClipRgn(CRgn* pRgn)
{
    return SetBoth([&](HDC h) { return ::SelectClipRgn(h, static_cast<HRGN>(SafeHandle(pRgn))); });
}

// nMode combines the region with the current clipping, RGN_AND for instance. A null pRgn is
// accepted only with RGN_COPY, where it removes the clip region.
int CDC::SelectClipRgn(CRgn* pRgn, int nMode)
{
    return SetBoth([&](HDC h) {
        return ::ExtSelectClipRgn(h, static_cast<HRGN>(SafeHandle(pRgn)), nMode);
    });
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2)
{
    return SetBoth([&](HDC h) { return ::ExcludeClipRect(h, x1, y1, x2, y2); });
}

int CDC::ExcludeClipRect(LPCRECT lpRect)
{
    return ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

// Can only shrink the clipping region. The right and bottom edges are outside the rectangle, and
// NULLREGION means nothing is left to draw on.
int CDC::IntersectClipRect(int x1, int y1, int x2, int y2)
{
    return SetBoth([&](HDC h) { return ::IntersectClipRect(h, x1, y1, x2, y2); });
}

int CDC::IntersectClipRect(LPCRECT lpRect)
{
    return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

int CDC::OffsetClipRgn(int x, int y)
{
    return SetBoth([&](HDC h) { return ::OffsetClipRgn(h, x, y); });
}

int CDC::OffsetClipRgn(SIZE size)
{
    return OffsetClipRgn(size.cx, size.cy);
}

// ---- Lines -------------------------------------------------------------------

CPoint CDC::GetCurrentPosition() const
{
    POINT point = {0, 0};
    ::GetCurrentPositionEx(m_hAttribDC, &point);
    return point;
}

// Both DCs move, because LineTo draws from the output DC's position while GetCurrentPosition reads
// the attribute DC's.
CPoint CDC::MoveTo(int x, int y)
{
    return SetBoth([&](HDC h) {
        POINT previous = {0, 0};
        ::MoveToEx(h, x, y, &previous);
        return CPoint(previous);
    });
}

CPoint CDC::MoveTo(POINT point)
{
    return MoveTo(point.x, point.y);
}

// The end point itself is not drawn: with a one-pixel pen, a line from (0, 0) to (5, 0) colours x
// 0 to 4.
BOOL CDC::LineTo(int x, int y)
{
    // The attribute DC keeps the current position too.
    if (m_hAttribDC != nullptr && m_hAttribDC != m_hDC)
        ::MoveToEx(m_hAttribDC, x, y, nullptr);
    return ::LineTo(m_hDC, x, y);
}

BOOL CDC::LineTo(POINT point)
{
    return LineTo(point.x, point.y);
}

// The last two points need not lie on the ellipse; the arc begins and ends where the lines from
// the centre through them cross it.
BOOL CDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return ::Arc(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}

BOOL CDC::Arc(LPCRECT lpRect, POINT ptStart, POINT ptEnd)
{
    return Arc(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, ptStart.x, ptStart.y,
        ptEnd.x, ptEnd.y);
}

// Unlike Arc, this first draws a line from the current position to the start of the arc and leaves
// the position at its end.
BOOL CDC::ArcTo(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return ::ArcTo(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}

// The angles are in degrees, measured counterclockwise from the x axis.
BOOL CDC::AngleArc(int x, int y, int nRadius, float fStartAngle, float fSweepAngle)
{
    return ::AngleArc(m_hDC, x, y, DWORD(nRadius), fStartAngle, fSweepAngle);
}

BOOL CDC::Polyline(const POINT* lpPoints, int nCount)
{
    return ::Polyline(m_hDC, lpPoints, nCount);
}

BOOL CDC::PolylineTo(const POINT* lpPoints, int nCount)
{
    return ::PolylineTo(m_hDC, lpPoints, DWORD(nCount));
}

// lpPolyPoints gives the number of points in each line: {3, 2} with nCount 2 uses five entries of
// lpPoints.
BOOL CDC::PolyPolyline(const POINT* lpPoints, const DWORD* lpPolyPoints, int nCount)
{
    return ::PolyPolyline(m_hDC, lpPoints, lpPolyPoints, DWORD(nCount));
}

// Needs one starting point and three more for each curve: 7 points make two curves.
BOOL CDC::PolyBezier(const POINT* lpPoints, int nCount)
{
    return ::PolyBezier(m_hDC, lpPoints, DWORD(nCount));
}

// Starts at the current position, so it needs only three points for each curve: 6 points make two
// curves.
BOOL CDC::PolyBezierTo(const POINT* lpPoints, int nCount)
{
    return ::PolyBezierTo(m_hDC, lpPoints, DWORD(nCount));
}

// ---- Simple drawing ----------------------------------------------------------

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    ::FillRect(m_hDC, lpRect, static_cast<HBRUSH>(SafeHandle(pBrush)));
}

// The frame is one logical unit wide, drawn with the brush and not with the current pen.
void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush)
{
    ::FrameRect(m_hDC, lpRect, static_cast<HBRUSH>(SafeHandle(pBrush)));
}

// Inverting the same rectangle a second time restores the picture.
void CDC::InvertRect(LPCRECT lpRect)
{
    ::InvertRect(m_hDC, lpRect);
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon)
{
    return ::DrawIcon(m_hDC, x, y, hIcon);
}

BOOL CDC::DrawIcon(POINT point, HICON hIcon)
{
    return DrawIcon(point.x, point.y, hIcon);
}

// An opaque text call with no characters fills the rectangle with the background colour, so no
// brush has to be created. The DC keeps clr as its background colour afterwards.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    ::SetBkColor(m_hDC, clr);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    // Right and bottom are exclusive: x = 10 and cx = 5 fill the columns 10 to 14.
    RECT rect = {x, y, x + cx, y + cy};
    FillSolidRect(&rect, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
        lpRect->bottom - lpRect->top, clrTopLeft, clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    // The top-right and bottom-left corner pixels belong to the bottom-right
    // colour.
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    // At (0, 0) with size 10 by 6, the top strip covers x 0 to 8 and this one y 0 to 4. The next
    // two then fill column 9 and row 5 completely.
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, clrBottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, clrBottomRight);
}

// With BF_ADJUST in nFlags, lpRect is shrunk to the area inside the edge.
BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags)
{
    return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags);
}

BOOL CDC::DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState)
{
    return ::DrawFrameControl(m_hDC, lpRect, nType, nState);
}

// Drawn by XOR, so a second call with the same rectangle removes it again.
void CDC::DrawFocusRect(LPCRECT lpRect)
{
    ::DrawFocusRect(m_hDC, lpRect);
}

namespace {
// The frame of a rectangle, thickness thick, as a region the caller deletes.
HRGN FrameRegion(const RECT& rect, SIZE thickness)
{
    HRGN frame = ::CreateRectRgnIndirect(&rect);
    // A rectangle from 0 to 10 with thickness 2 leaves a hole from 2 to 8. With thickness 6 the
    // edges cross (6 and 4), the intersection is empty, and the frame becomes the whole rectangle.
    RECT inner = rect;
    ::InflateRect(&inner, -thickness.cx, -thickness.cy);
    ::IntersectRect(&inner, &inner, &rect);
    HRGN hole = ::CreateRectRgnIndirect(&inner);
    ::CombineRgn(frame, frame, hole, RGN_DIFF);
    ::DeleteObject(hole);
    return frame;
}
} // namespace

// Draws a drag frame by inverting pixels, so drawing a frame again with the same brush erases it.
// Pass the previous frame as lpRectLast on each move. When both brushes are the same, only the
// pixels covered by exactly one frame are inverted, in a single step that avoids flicker; with
// different brushes the old frame is erased first. The DC has no clip region afterwards, so a
// caller that needs one must select it again.
void CDC::DrawDragRect(LPCRECT lpRect, SIZE size, LPCRECT lpRectLast, SIZE sizeLast, CBrush* pBrush,
                       CBrush* pBrushLast)
{
    HBRUSH brush = pBrush != nullptr ? static_cast<HBRUSH>(*pBrush) : static_cast<HBRUSH>(*GetHalftoneBrush());
    HBRUSH brushLast = pBrushLast != nullptr ? static_cast<HBRUSH>(*pBrushLast) : brush;
    HRGN frame = FrameRegion(*lpRect, size);
    // PatBlt fills only rectangles, so the region is selected as the clip and the blit covers its
    // bounding box.
    auto invert = [&](HRGN region, HBRUSH with) {
        ::SelectClipRgn(m_hDC, region);
        RECT box;
        ::GetClipBox(m_hDC, &box);
        // The old brush is selected back below, so that the DC does not hold on to a brush the
        // caller may delete.
        HGDIOBJ old = ::SelectObject(m_hDC, with);
        ::PatBlt(m_hDC, box.left, box.top, box.right - box.left, box.bottom - box.top, PATINVERT);
        ::SelectObject(m_hDC, old);
    };
    if (lpRectLast != nullptr) {
        HRGN last = FrameRegion(*lpRectLast, sizeLast);
        if (brushLast == brush) {
            // What both frames cover stays as it is.
            ::CombineRgn(frame, frame, last, RGN_XOR);
        } else {
            invert(last, brushLast);
        }
        ::DeleteObject(last);
    }
    invert(frame, brush);
    ::SelectClipRgn(m_hDC, nullptr);
    ::DeleteObject(frame);
}

// Built on first use and kept for the life of the process. Every caller gets the same brush, so
// none may delete it.
CBrush* PASCAL CDC::GetHalftoneBrush()
{
    static CBrush* halftone = [] {
        WORD pattern[8];
        for (int i = 0; i < 8; ++i)
            pattern[i] = static_cast<WORD>(0x5555 << (i & 1));
        HBITMAP bitmap = ::CreateBitmap(8, 8, 1, 1, pattern);
        auto* brush = new CBrush();
        // The pattern brush keeps its own copy of the bitmap, which can therefore be deleted next.
        brush->Attach(::CreatePatternBrush(bitmap));
        ::DeleteObject(bitmap);
        return brush;
    }();
    return halftone;
}

// The overloads add the DST_ image type themselves, so nFlags should carry only DSS_ state bits.
// The brush is used only with DSS_MONO.
BOOL CDC::DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT nFlags, HBRUSH hBrush)
{
    return ::DrawStateW(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(hBitmap), 0, pt.x, pt.y,
        size.cx, size.cy, nFlags | DST_BITMAP);
}

BOOL CDC::DrawState(CPoint pt, CSize size, CBitmap* pBitmap, UINT nFlags, CBrush* pBrush)
{
    return DrawState(pt, size, static_cast<HBITMAP>(SafeHandle(pBitmap)), nFlags,
        static_cast<HBRUSH>(SafeHandle(pBrush)));
}

BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, HBRUSH hBrush)
{
    return ::DrawStateW(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(hIcon), 0, pt.x, pt.y,
        size.cx, size.cy, nFlags | DST_ICON);
}

BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, CBrush* pBrush)
{
    return DrawState(pt, size, hIcon, nFlags, static_cast<HBRUSH>(SafeHandle(pBrush)));
}

// With bPrefixText an ampersand underlines the character after it. A nTextLen of 0 means that the
// text ends at its NUL.
BOOL CDC::DrawState(CPoint pt, CSize size, LPCTSTR lpszText, UINT nFlags, BOOL bPrefixText,
                    int nTextLen, HBRUSH hBrush)
{
    return ::DrawStateW(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(lpszText),
        WPARAM(nTextLen), pt.x, pt.y, size.cx, size.cy,
        nFlags | (bPrefixText ? DST_PREFIXTEXT : DST_TEXT));
}

BOOL CDC::DrawState(CPoint pt, CSize size, LPCTSTR lpszText, UINT nFlags, BOOL bPrefixText,
                    int nTextLen, CBrush* pBrush)
{
    return DrawState(pt, size, lpszText, nFlags, bPrefixText, nTextLen,
        static_cast<HBRUSH>(SafeHandle(pBrush)));
}

// The size must be given here, because Windows cannot work out the extent of what a callback
// draws.
BOOL CDC::DrawState(CPoint pt, CSize size, DRAWSTATEPROC lpDrawProc, LPARAM lData, UINT nFlags,
                    HBRUSH hBrush)
{
    return ::DrawStateW(m_hDC, hBrush, lpDrawProc, lData, 0, pt.x, pt.y, size.cx, size.cy,
        nFlags | DST_COMPLEX);
}

// ---- Ellipses and polygons ---------------------------------------------------

BOOL CDC::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return ::Chord(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}

// Outlines with the current pen and fills with the current brush. The right and bottom edges of
// the bounding box are not part of the figure.
BOOL CDC::Ellipse(int x1, int y1, int x2, int y2)
{
    return ::Ellipse(m_hDC, x1, y1, x2, y2);
}

BOOL CDC::Ellipse(LPCRECT lpRect)
{
    return Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CDC::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return ::Pie(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}

// The last point is joined to the first automatically, so the first need not be repeated.
BOOL CDC::Polygon(const POINT* lpPoints, int nCount)
{
    return ::Polygon(m_hDC, lpPoints, nCount);
}

// lpPolyCounts gives the number of points in each polygon: {3, 4} with nCount 2 uses seven points.
BOOL CDC::PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount)
{
    return ::PolyPolygon(m_hDC, lpPoints, lpPolyCounts, nCount);
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    return ::Rectangle(m_hDC, x1, y1, x2, y2);
}

BOOL CDC::Rectangle(LPCRECT lpRect)
{
    return Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

// x3 and y3 are the full width and height of the corner ellipse, so each corner is rounded by half
// of them.
BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3);
}

BOOL CDC::RoundRect(LPCRECT lpRect, POINT point)
{
    return RoundRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, point.x, point.y);
}

// ---- Bitmaps -----------------------------------------------------------------

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
{
    return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}

// pSrcDC may be null for raster operations that use no source, such as BLACKNESS.
BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, SafeHdc(pSrcDC), xSrc, ySrc, dwRop);
}

// Scales according to the mode set with SetStretchBltMode. Source and destination widths of
// opposite sign mirror the picture, and the same goes for heights.
BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, DWORD dwRop)
{
    return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, SafeHdc(pSrcDC), xSrc, ySrc, nSrcWidth,
        nSrcHeight, dwRop);
}

// The mask must be a monochrome bitmap. Its 1 bits choose the foreground operation in dwRop and
// its 0 bits the background one, as combined by MAKEROP4.
BOOL CDC::MaskBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                  CBitmap& maskBitmap, int xMask, int yMask, DWORD dwRop)
{
    return ::MaskBlt(m_hDC, x, y, nWidth, nHeight, SafeHdc(pSrcDC), xSrc, ySrc,
        static_cast<HBITMAP>(maskBitmap.m_hObject), xMask, yMask, dwRop);
}

BOOL CDC::TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC,
                         int xSrc, int ySrc, int nSrcWidth, int nSrcHeight, UINT clrTransparent)
{
    return ::TransparentBlt(m_hDC, xDest, yDest, nDestWidth, nDestHeight, SafeHdc(pSrcDC), xSrc,
        ySrc, nSrcWidth, nSrcHeight, clrTransparent);
}

// With AC_SRC_ALPHA the source colours must already be multiplied by their alpha: full red at
// alpha 128 is stored as 128, not 255.
BOOL CDC::AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC,
                     int xSrc, int ySrc, int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend)
{
    return ::AlphaBlend(m_hDC, xDest, yDest, nDestWidth, nDestHeight, SafeHdc(pSrcDC), xSrc, ySrc,
        nSrcWidth, nSrcHeight, blend);
}

// pMesh is an array of GRADIENT_RECT or GRADIENT_TRIANGLE, depending on dwMode, and its entries
// are indexes into pVertices.
BOOL CDC::GradientFill(TRIVERTEX* pVertices, ULONG nVertices, void* pMesh, ULONG nMeshElements,
                       DWORD dwMode)
{
    return ::GradientFill(m_hDC, pVertices, nVertices, pMesh, nMeshElements, dwMode);
}

// CLR_INVALID for a point outside the clipping region.
COLORREF CDC::GetPixel(int x, int y) const
{
    return ::GetPixel(m_hDC, x, y);
}

COLORREF CDC::GetPixel(POINT point) const
{
    return GetPixel(point.x, point.y);
}

// Answers the colour actually painted, which can differ from crColor when the device cannot show
// it exactly.
COLORREF CDC::SetPixel(int x, int y, COLORREF crColor)
{
    return ::SetPixel(m_hDC, x, y, crColor);
}

COLORREF CDC::SetPixel(POINT point, COLORREF crColor)
{
    return SetPixel(point.x, point.y, crColor);
}

// Reports only success, so it avoids the cost of returning the painted colour.
BOOL CDC::SetPixelV(int x, int y, COLORREF crColor)
{
    return ::SetPixelV(m_hDC, x, y, crColor);
}

BOOL CDC::SetPixelV(POINT point, COLORREF crColor)
{
    return SetPixelV(point.x, point.y, crColor);
}

BOOL CDC::FloodFill(int x, int y, COLORREF crColor)
{
    return ::FloodFill(m_hDC, x, y, crColor);
}

// FLOODFILLBORDER fills up to the colour crColor, as FloodFill does; FLOODFILLSURFACE fills the
// connected area that has this colour.
BOOL CDC::ExtFloodFill(int x, int y, COLORREF crColor, UINT nFillType)
{
    return ::ExtFloodFill(m_hDC, x, y, crColor, nFillType);
}

// ---- Text --------------------------------------------------------------------

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    return ::TextOutW(m_hDC, x, y, lpszString, nCount);
}

BOOL CDC::TextOut(int x, int y, const CString& str)
{
    return TextOut(x, y, str.GetString(), str.GetLength());
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString,
                     UINT nCount, LPINT lpDxWidths)
{
    return ::ExtTextOutW(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str,
                     LPINT lpDxWidths)
{
    return ExtTextOut(x, y, nOptions, lpRect, str.GetString(), UINT(str.GetLength()), lpDxWidths);
}

CSize CDC::TabbedTextOut(int x, int y, LPCTSTR lpszString, int nCount, int nTabPositions,
                         LPINT lpnTabStopPositions, int nTabOrigin)
{
    LONG extent = ::TabbedTextOutW(m_hDC, x, y, lpszString, nCount, nTabPositions,
        lpnTabStopPositions, nTabOrigin);
    // Windows packs the width into the low word and the height into the high word, so each is
    // limited to 16 bits.
    return CSize(LOWORD(extent), HIWORD(extent));
}

// Answers the height of the text. An nCount of -1 reads up to the NUL, and DT_CALCRECT adjusts
// lpRect without drawing.
int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    return ::DrawTextW(m_hDC, lpszString, nCount, lpRect, nFormat);
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
    // DT_MODIFYSTRING would write into the caller's string through a const
    // pointer; draw from a copy that may grow by the ellipsis.
    if (nFormat & DT_MODIFYSTRING) {
        CString copy(str);
        // The ellipsis can add up to four characters to the text.
        LPWSTR buffer = copy.GetBuffer(str.GetLength() + 4);
        int height = ::DrawTextW(m_hDC, buffer, str.GetLength(), lpRect, nFormat);
        copy.ReleaseBuffer();
        return height;
    }
    return DrawText(str.GetString(), str.GetLength(), lpRect, nFormat);
}

int CDC::DrawTextEx(LPTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat,
                    LPDRAWTEXTPARAMS lpDTParams)
{
    return ::DrawTextExW(m_hDC, lpszString, nCount, lpRect, nFormat, lpDTParams);
}

int CDC::DrawTextEx(const CString& str, LPRECT lpRect, UINT nFormat, LPDRAWTEXTPARAMS lpDTParams)
{
    // DrawTextExW takes a writable buffer, so a copy is used whatever the flags. The caller never
    // sees a shortened text.
    CString copy(str);
    LPWSTR buffer = copy.GetBuffer(str.GetLength() + 4);
    int height = ::DrawTextExW(m_hDC, buffer, str.GetLength(), lpRect, nFormat, lpDTParams);
    copy.ReleaseBuffer();
    return height;
}

// Measures with the font of the attribute DC, on one line; line breaks do not start a new one.
// GetOutputTextExtent asks the output DC instead.
CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    SIZE size = {0, 0};
    ::GetTextExtentPoint32W(m_hAttribDC, lpszString, nCount, &size);
    return size;
}

CSize CDC::GetTextExtent(const CString& str) const
{
    return GetTextExtent(str.GetString(), str.GetLength());
}

CSize CDC::GetOutputTextExtent(LPCTSTR lpszString, int nCount) const
{
    SIZE size = {0, 0};
    ::GetTextExtentPoint32W(m_hDC, lpszString, nCount, &size);
    return size;
}

CSize CDC::GetOutputTextExtent(const CString& str) const
{
    return GetOutputTextExtent(str.GetString(), str.GetLength());
}

CSize CDC::GetTabbedTextExtent(LPCTSTR lpszString, int nCount, int nTabPositions,
                               LPINT lpnTabStopPositions) const
{
    DWORD extent = ::GetTabbedTextExtentW(m_hAttribDC, lpszString, nCount, nTabPositions,
        lpnTabStopPositions);
    return CSize(LOWORD(extent), HIWORD(extent));
}

// alpDx receives running totals: widths of 5, 7 and 6 give 5, 12 and 18, and an nMaxExtent of 13
// sets *lpnFit to 2. A null lpnFit means that nMaxExtent is ignored.
BOOL CDC::GetTextExtentExPoint(LPCTSTR lpszString, int nCount, int nMaxExtent, LPINT lpnFit,
                               LPINT alpDx, LPSIZE lpSize) const
{
    return ::GetTextExtentExPointW(m_hAttribDC, lpszString, nCount, nMaxExtent, lpnFit, alpDx,
        lpSize);
}

UINT CDC::GetTextAlign() const
{
    return ::GetTextAlign(m_hAttribDC);
}

// With TA_UPDATECP, text output starts at the current position and moves it, ignoring the
// coordinates passed.
UINT CDC::SetTextAlign(UINT nFlags)
{
    return SetBoth([&](HDC h) { return ::SetTextAlign(h, nFlags); });
}

int CDC::GetTextFace(int nCount, LPTSTR lpszFacename) const
{
    return ::GetTextFaceW(m_hAttribDC, nCount, lpszFacename);
}

int CDC::GetTextFace(CString& rString) const
{
    // Without a buffer the call answers the length needed, terminator included: 6 for "Arial".
    int length = ::GetTextFaceW(m_hAttribDC, 0, nullptr);
    if (length <= 0) {
        rString.Empty();
        return length;
    }
    int result = ::GetTextFaceW(m_hAttribDC, length, rString.GetBuffer(length));
    // Sets the string's length from the terminator that GDI wrote, which removes the extra place
    // from the count.
    rString.ReleaseBuffer();
    return result;
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const
{
    return ::GetTextMetricsW(m_hAttribDC, lpMetrics);
}

BOOL CDC::GetOutputTextMetrics(LPTEXTMETRIC lpMetrics) const
{
    return ::GetTextMetricsW(m_hDC, lpMetrics);
}

int CDC::GetTextCharacterExtra() const
{
    return ::GetTextCharacterExtra(m_hAttribDC);
}

int CDC::SetTextCharacterExtra(int nCharExtra)
{
    return SetBoth([&](HDC h) { return ::SetTextCharacterExtra(h, nCharExtra); });
}

// The range includes both ends, so lpBuffer needs nLastChar - nFirstChar + 1 entries: 26 for 'A'
// to 'Z'.
BOOL CDC::GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const
{
    return ::GetCharWidth32W(m_hAttribDC, nFirstChar, nLastChar, lpBuffer);
}

// For TrueType fonts only. A character advances by A + B + C, where A and C may be negative.
BOOL CDC::GetCharABCWidths(UINT nFirstChar, UINT nLastChar, LPABC lpabc) const
{
    return ::GetCharABCWidthsW(m_hAttribDC, nFirstChar, nLastChar, lpabc);
}

// With a null lpData and a cbData of 0 it answers the size needed; GDI_ERROR reports a failure.
DWORD CDC::GetFontData(DWORD dwTable, DWORD dwOffset, LPVOID lpData, DWORD cbData) const
{
    return ::GetFontData(m_hAttribDC, dwTable, dwOffset, lpData, cbData);
}

// The structure has a variable length: call with a null lpotm to get the size, allocate that much
// and call again.
UINT CDC::GetOutlineTextMetrics(UINT cbData, LPOUTLINETEXTMETRIC lpotm) const
{
    return ::GetOutlineTextMetricsW(m_hAttribDC, cbData, lpotm);
}

// ---- Paths -------------------------------------------------------------------

BOOL CDC::AbortPath() { return ::AbortPath(m_hDC); }
// Drawing between BeginPath and EndPath is recorded and not shown. The calls that fill, stroke,
// widen or clip with a path work only after EndPath.
BOOL CDC::BeginPath() { return ::BeginPath(m_hDC); }
BOOL CDC::CloseFigure() { return ::CloseFigure(m_hDC); }
BOOL CDC::EndPath() { return ::EndPath(m_hDC); }
// Closes open figures first and discards the path when done.
BOOL CDC::FillPath() { return ::FillPath(m_hDC); }
BOOL CDC::FlattenPath() { return ::FlattenPath(m_hDC); }
// Needed to get both outline and filling, because StrokePath and FillPath each use up the path.
BOOL CDC::StrokeAndFillPath() { return ::StrokeAndFillPath(m_hDC); }
BOOL CDC::StrokePath() { return ::StrokePath(m_hDC); }
// Replaces the path with the area its stroke would cover, which requires a geometric pen.
BOOL CDC::WidenPath() { return ::WidenPath(m_hDC); }

float CDC::GetMiterLimit() const
{
    float limit = 0;
    ::GetMiterLimit(m_hDC, &limit);
    return limit;
}

BOOL CDC::SetMiterLimit(float fMiterLimit)
{
    return ::SetMiterLimit(m_hDC, fMiterLimit, nullptr);
}

// An nCount of 0 answers the number of points, so that both arrays can be allocated for a second
// call. -1 means an error or a buffer that is too small.
int CDC::GetPath(LPPOINT lpPoints, LPBYTE lpTypes, int nCount) const
{
    return ::GetPath(m_hDC, lpPoints, lpTypes, nCount);
}

// Combines the finished path with the clipping of the output DC in the way nMode says, and uses
// the path up.
BOOL CDC::SelectClipPath(int nMode)
{
    return ::SelectClipPath(m_hDC, nMode);
}

// ---- Bounds ------------------------------------------------------------------

UINT CDC::GetBoundsRect(LPRECT lpRectBounds, UINT flags)
{
    return ::GetBoundsRect(m_hDC, lpRectBounds, flags);
}

// Bounds are collected only after a call with DCB_ENABLE; GetBoundsRect then reports the area
// drawn on, and DCB_RESET clears it.
UINT CDC::SetBoundsRect(LPCRECT lpRectBounds, UINT flags)
{
    return ::SetBoundsRect(m_hDC, lpRectBounds, flags);
}
