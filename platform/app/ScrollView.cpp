// ScrollView.cpp: CScrollView — scroll sizes in logical and device units,
// the window's scroll bars kept in step with the client size, scrolling by
// bar, wheel and program, and the DC origin that follows the position.
#include "platform/app/ScrollView.h"

#include "platform/app/FrameWnd.h"
#include "platform/core/Debug.h"
#include "platform/ui/DC.h"
#include "platform/ui/ScrollBar.h"

#include <climits>

// Turns a content size into scroll bars, scroll positions and a device-context origin for a view.
// SetScrollSizes converts logical sizes to device units, and UpdateBars matches the bars to the
// client area there and after each resize. The position has no field of its own: it is read back
// from the bars, in pixels. Bar messages go through OnScroll, while the wheel and ScrollToPosition
// go straight to OnScrollBy, where the move is clamped. OnPrepareDC then shifts the viewport by
// the same position, so a mapping mode must have been set before drawing.
IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

const SIZE CScrollView::sizeDefault = {0, 0};

namespace {

// Logical and device units of a mapping mode, measured on the screen.
class MappingDC : public CWindowDC {
public:
    // A null window yields a DC for the whole screen, so sizes can be converted before the view
    // has a window.
    explicit MappingDC(int nMapMode) : CWindowDC(nullptr) { SetMapMode(nMapMode); }
};

// The absolute value is needed because the metric modes count y upwards, which makes a positive
// logical height come out negative in device units.
CSize ToDevice(int nMapMode, SIZE size)
{
    MappingDC dc(nMapMode);
    CSize device(size);
    dc.LPtoDP(&device);
    return CSize(abs(device.cx), abs(device.cy));
}

int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

}  // namespace

// Mapping mode 0 means that no sizes were set yet: UpdateBars then does nothing and positions are
// not converted.
CScrollView::CScrollView() : m_nMapMode(0), m_bInsideUpdate(FALSE) {}

CScrollView::~CScrollView() = default;

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage,
                                 const SIZE& sizeLine)
{
    ASSERT(sizeTotal.cx >= 0 && sizeTotal.cy >= 0);
    ASSERT(nMapMode > 0 && nMapMode != MM_ISOTROPIC && nMapMode != MM_ANISOTROPIC);
    int oldMapMode = m_nMapMode;
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    m_totalDev = ToDevice(nMapMode, sizeTotal);
    m_pageDev = ToDevice(nMapMode, sizePage);
    m_lineDev = ToDevice(nMapMode, sizeLine);
    // A zero page becomes a tenth of the total and a zero line a tenth of the page, so a total of
    // 1000 pixels gives 100 and 10. The page has to be settled first because the line is derived
    // from it.
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;

    // Without a window only the sizes are stored; OnSize applies them to the bars later.
    if (m_hWnd != nullptr) {
        // Another unit system makes the old position meaningless.
        if (oldMapMode != 0 && oldMapMode != nMapMode) {
            SetScrollPos(SB_HORZ, 0, FALSE);
            SetScrollPos(SB_VERT, 0, FALSE);
        }
        UpdateBars();
        Invalidate(TRUE);
    }
}

CPoint CScrollView::GetDeviceScrollPosition() const
{
    // A direction whose bar is hidden counts as position 0, whatever value the bar may still hold.
    return CPoint((GetStyle() & WS_HSCROLL) ? GetScrollPos(SB_HORZ) : 0,
                  (GetStyle() & WS_VSCROLL) ? GetScrollPos(SB_VERT) : 0);
}

CPoint CScrollView::GetScrollPosition() const
{
    CPoint position = GetDeviceScrollPosition();
    // In MM_TEXT logical and device units are both pixels, so no DC is needed. In the metric modes
    // a view scrolled down reports a negative y.
    if (m_nMapMode != 0 && m_nMapMode != MM_TEXT) {
        MappingDC dc(m_nMapMode);
        dc.DPtoLP(&position);
    }
    return position;
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage,
                                       SIZE& sizeLine) const
{
    nMapMode = m_nMapMode;
    sizeTotal = m_totalDev;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

void CScrollView::ScrollToPosition(POINT pt)
{
    CPoint device(pt);
    if (m_nMapMode != 0 && m_nMapMode != MM_TEXT) {
        MappingDC dc(m_nMapMode);
        dc.LPtoDP(&device);
    }
    // OnScrollBy takes a distance, not a target, so the current position is subtracted; it also
    // limits targets outside the content.
    CPoint current = GetDeviceScrollPosition();
    OnScrollBy(CSize(device.x - current.x, device.y - current.y), TRUE);
}

void CScrollView::CenterOnPoint(CPoint ptCenter)
{
    CRect client;
    GetClientRect(&client);
    CPoint middle = client.CenterPoint();
    OnScrollBy(CSize(ptCenter.x - middle.x, ptCenter.y - middle.y), TRUE);
}

void CScrollView::FillOutsideRect(CDC* pDC, CBrush* pBrush)
{
    // In device units: the total area starts at minus the scroll position.
    CRect client;
    GetClientRect(&client);
    CPoint position = GetDeviceScrollPosition();
    int right = m_totalDev.cx - position.x;
    int bottom = m_totalDev.cy - position.y;
    // A DC prepared by OnPrepareDC has a shifted origin and perhaps another mapping mode. Both are
    // reset to plain client pixels for the fill and given back by RestoreDC.
    int saved = pDC->SaveDC();
    pDC->SetMapMode(MM_TEXT);
    pDC->SetViewportOrg(0, 0);
    pDC->SetWindowOrg(0, 0);
    // The right strip takes the full height and the lower one stops at its edge, so the corner is
    // filled once. With a total width of 300, position 0 and a client width of 400, the right
    // strip covers 300 to 400.
    if (right < client.right)
        pDC->FillRect(CRect(right, client.top, client.right, client.bottom), pBrush);
    if (bottom < client.bottom)
        pDC->FillRect(CRect(client.left, bottom, right < client.right ? right : client.right,
            client.bottom), pBrush);
    pDC->RestoreDC(saved);
}

void CScrollView::ResizeParentToFit(BOOL bShrinkOnly)
{
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    CSize grow(m_totalDev.cx - client.Width(), m_totalDev.cy - client.Height());
    // Positive growth is cut to 0, so each direction can only get smaller or stay.
    if (bShrinkOnly) {
        grow.cx = grow.cx > 0 ? 0 : grow.cx;
        grow.cy = grow.cy > 0 ? 0 : grow.cy;
    }
    CRect frame;
    pFrame->GetWindowRect(&frame);
    pFrame->SetWindowPos(nullptr, 0, 0, frame.Width() + grow.cx, frame.Height() + grow.cy,
        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    ASSERT(m_nMapMode > 0);  // SetScrollSizes comes first
    pDC->SetMapMode(m_nMapMode > 0 ? m_nMapMode : MM_TEXT);
    CPoint position = GetDeviceScrollPosition();
    // The viewport origin is in device units, like the position. At position 250 the content's
    // pixel 250 lands on the client's left edge.
    pDC->SetViewportOrg(-position.x, -position.y);
    CView::OnPrepareDC(pDC, pInfo);
}

// ---- The bars ------------------------------------------------------------------

void CScrollView::GetScrollBarSizes(CSize& sizeSb)
{
    sizeSb.cx = ::GetSystemMetrics(SM_CXVSCROLL);
    sizeSb.cy = ::GetSystemMetrics(SM_CYHSCROLL);
    // A window border of the view's own takes the bar's outer line.
    if (GetStyle() & WS_BORDER) {
        sizeSb.cx -= ::GetSystemMetrics(SM_CXBORDER);
        sizeSb.cy -= ::GetSystemMetrics(SM_CYBORDER);
    }
}

BOOL CScrollView::GetTrueClientSize(CSize& size, CSize& sizeSb)
{
    CRect client;
    GetClientRect(&client);
    size = client.Size();
    GetScrollBarSizes(sizeSb);
    // Without the bars that are shown now.
    if (GetStyle() & WS_VSCROLL)
        size.cx += sizeSb.cx;
    if (GetStyle() & WS_HSCROLL)
        size.cy += sizeSb.cy;
    // FALSE tells UpdateBars that the area does not exceed the bars themselves, so no room for
    // content would remain.
    return size.cx > sizeSb.cx && size.cy > sizeSb.cy;
}

void CScrollView::GetScrollBarState(CSize sizeClient, CSize& needSb, CSize& sizeRange,
                                    CPoint& ptMove, BOOL bInsideClient)
{
    CSize sizeSb;
    GetScrollBarSizes(sizeSb);
    // sizeClient is the area without any bars. Take 400 x 300, bars 17 thick and content 390 x
    // 500: the height needs a vertical bar, which leaves 383 for the width, so 390 now needs a
    // horizontal one too. The visible part is 383 x 283 and the range 7 x 217.
    needSb.cx = m_totalDev.cx > sizeClient.cx;
    needSb.cy = m_totalDev.cy > sizeClient.cy;
    // One bar takes room from the other direction and may make it needed.
    if (bInsideClient) {
        if (needSb.cx && !needSb.cy)
            needSb.cy = m_totalDev.cy > sizeClient.cy - sizeSb.cy;
        if (needSb.cy && !needSb.cx)
            needSb.cx = m_totalDev.cx > sizeClient.cx - sizeSb.cx;
    }
    CSize visible(sizeClient.cx - (needSb.cy && bInsideClient ? sizeSb.cx : 0),
                  sizeClient.cy - (needSb.cx && bInsideClient ? sizeSb.cy : 0));
    sizeRange.cx = needSb.cx ? m_totalDev.cx - visible.cx : 0;
    sizeRange.cy = needSb.cy ? m_totalDev.cy - visible.cy : 0;
    CPoint position = GetDeviceScrollPosition();
    // The old position may lie past the new range once the window has grown or the content shrunk;
    // ptMove is the nearest valid one.
    ptMove.x = Clamp(position.x, 0, sizeRange.cx > 0 ? sizeRange.cx : 0);
    ptMove.y = Clamp(position.y, 0, sizeRange.cy > 0 ? sizeRange.cy : 0);
}

void CScrollView::UpdateBars()
{
    // Showing or hiding a bar changes the client size and so sends WM_SIZE, which leads back here
    // through OnSize. The flag stops that recursion, and every exit after it is set must clear it.
    if (m_bInsideUpdate || m_nMapMode == 0)
        return;
    m_bInsideUpdate = TRUE;

    CSize sizeClient;
    CSize sizeSb;
    if (!GetTrueClientSize(sizeClient, sizeSb)) {
        // Too small for bars (or minimised): leave them as they are.
        m_bInsideUpdate = FALSE;
        return;
    }
    CSize needSb;
    CSize sizeRange;
    CPoint ptMove;
    GetScrollBarState(sizeClient, needSb, sizeRange, ptMove, TRUE);
    CSize visible(sizeClient.cx - (needSb.cy ? sizeSb.cx : 0),
                  sizeClient.cy - (needSb.cx ? sizeSb.cy : 0));

    // Content moved back inside the range before the bars change.
    CPoint position = GetDeviceScrollPosition();
    // The pixels move opposite to the position: going from 300 back to 200 shifts the content by
    // +100.
    if (ptMove != position)
        ScrollWindow(position.x - ptMove.x, position.y - ptMove.y);

    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_PAGE | SIF_RANGE | SIF_POS;
    info.nMin = 0;
    // Windows limits the position to nMax - nPage + 1. A total of 1000 with 400 visible gives 999
    // - 400 + 1 = 600, exactly the range computed above.
    info.nMax = needSb.cx ? m_totalDev.cx - 1 : 0;
    info.nPage = needSb.cx ? UINT(visible.cx) : 0;
    info.nPos = ptMove.x;
    ShowScrollBar(SB_HORZ, needSb.cx != 0);
    if (needSb.cx)
        SetScrollInfo(SB_HORZ, &info, TRUE);
    else
        SetScrollPos(SB_HORZ, 0, FALSE);

    // The same structure serves the vertical bar; nMin and the mask stay as set.
    info.nMax = needSb.cy ? m_totalDev.cy - 1 : 0;
    info.nPage = needSb.cy ? UINT(visible.cy) : 0;
    info.nPos = ptMove.y;
    ShowScrollBar(SB_VERT, needSb.cy != 0);
    if (needSb.cy)
        SetScrollInfo(SB_VERT, &info, TRUE);
    else
        SetScrollPos(SB_VERT, 0, FALSE);

    m_bInsideUpdate = FALSE;
}

// ---- Scrolling -----------------------------------------------------------------

int CScrollView::TrackPosition(int nBar, UINT nPos)
{
    // The scroll messages carry only 16 bits of thumb position, so the full value is asked from
    // the bar, with nPos as the fallback.
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_TRACKPOS;
    return GetScrollInfo(nBar, &info, SIF_TRACKPOS) ? info.nTrackPos : int(nPos);
}

BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    CPoint position = GetDeviceScrollPosition();
    CPoint target = position;
    // Computes the wanted position in one direction, not yet limited; OnScrollBy clamps it.
    auto step = [](UINT code, int current, int line, int page, int thumb) {
        switch (code) {
        case SB_TOP: return 0;
        case SB_BOTTOM: return INT_MAX;
        case SB_LINEUP: return current - line;
        case SB_LINEDOWN: return current + line;
        case SB_PAGEUP: return current - page;
        case SB_PAGEDOWN: return current + page;
        case SB_THUMBTRACK: return thumb;
        default: return current;  // SB_THUMBPOSITION, SB_ENDSCROLL, 0xFF
        }
    };
    // The low byte holds the horizontal code and the high byte the vertical one. The handlers put
    // 0xFF in the other byte, which leaves that direction where it is.
    target.x = step(LOBYTE(nScrollCode), position.x, m_lineDev.cx, m_pageDev.cx, int(nPos));
    target.y = step(HIBYTE(nScrollCode), position.y, m_lineDev.cy, m_pageDev.cy, int(nPos));
    // The bottom code asks for the limit: keep the difference in range.
    CSize delta(target.x == INT_MAX ? INT_MAX / 2 : target.x - position.x,
                target.y == INT_MAX ? INT_MAX / 2 : target.y - position.y);
    return OnScrollBy(delta, bDoScroll);
}

BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    CPoint position = GetDeviceScrollPosition();
    CPoint target = position;
    // A direction without a bar keeps its position, so it never scrolls.
    if (GetStyle() & WS_HSCROLL)
        target.x = Clamp(position.x + sizeScroll.cx, 0, GetScrollLimit(SB_HORZ));
    if (GetStyle() & WS_VSCROLL)
        target.y = Clamp(position.y + sizeScroll.cy, 0, GetScrollLimit(SB_VERT));
    // FALSE means nothing would move, for example at the end of the range. With bDoScroll FALSE a
    // caller can test for movement without causing it.
    if (target == position)
        return FALSE;
    if (bDoScroll) {
        ScrollWindow(position.x - target.x, position.y - target.y);
        if (target.x != position.x)
            SetScrollPos(SB_HORZ, target.x);
        if (target.y != position.y)
            SetScrollPos(SB_VERT, target.y);
    }
    return TRUE;
}

void CScrollView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // The base class handles the new size first, then the bars are fitted to it.
    UpdateBars();
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // A scroll-bar control of the view's own speaks for itself.
    if (pScrollBar != nullptr && pScrollBar->GetSafeHwnd() != nullptr)
        return;
    // Only a drag needs the full tracked position; the other codes ignore nPos.
    int position = nSBCode == SB_THUMBTRACK ? TrackPosition(SB_HORZ, nPos) : int(nPos);
    OnScroll(MAKEWORD(nSBCode, 0xFF), UINT(position));
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar != nullptr && pScrollBar->GetSafeHwnd() != nullptr)
        return;
    int position = nSBCode == SB_THUMBTRACK ? TrackPosition(SB_VERT, nPos) : int(nPos);
    OnScroll(MAKEWORD(0xFF, nSBCode), UINT(position));
}

BOOL CScrollView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // Control and Shift wheels belong to zooming and the like.
    if (nFlags & (MK_SHIFT | MK_CONTROL))
        return CView::OnMouseWheel(nFlags, zDelta, pt);
    // The wheel prefers the vertical direction and moves sideways only when there is no vertical
    // bar.
    bool vertical = (GetStyle() & WS_VSCROLL) != 0;
    if (!vertical && !(GetStyle() & WS_HSCROLL))
        return FALSE;
    // Three lines remain in force if the system setting cannot be read.
    UINT lines = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    int line = vertical ? m_lineDev.cy : m_lineDev.cx;
    int page = vertical ? m_pageDev.cy : m_pageDev.cx;
    // A positive zDelta means the wheel turned away from the user, hence the minus sign. One notch
    // of 120 with 3 lines of 20 pixels gives -60, which is 60 pixels up. Multiplying before
    // dividing lets fine wheels with smaller deltas scroll part of a notch.
    int amount = lines == WHEEL_PAGESCROLL ? ::MulDiv(-zDelta, page, WHEEL_DELTA)
                                           : ::MulDiv(-zDelta, int(lines) * line, WHEEL_DELTA);
    return OnScrollBy(vertical ? CSize(0, amount) : CSize(amount, 0), TRUE);
}
