// KitScrollBase.cpp: the window-less scroll bar's layout, hit test and its
// modal tracking loop (auto-repeat of arrows and page areas, thumb drag).
#include "toolkit/commandbars/KitScrollBase.h"

#include "toolkit/commandbars/CommandBarServices.h"
#include "toolkit/commandbars/KitInputManagers.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/commandbars/themes/ScrollBarPaintManager.h"

using namespace rangemath;

namespace {

CRect ToCRect(const Rect& rc)
{
    return CRect(rc.left, rc.top, rc.right, rc.bottom);
}

// The drag rectangle, as the drawing services compute it for every bar.
CRect DragRect(const KIT_SCROLLBARGEOMETRY& g)
{
    // The values are matched to the record's fields by position, not by name, so this list has to
    // keep the order in which KIT_SCROLLBARPOSINFO declares its fields.
    KIT_SCROLLBARPOSINFO info = {g.posMin, g.posMax, g.page, g.pos, g.pxTop, g.pxBottom, g.pxLeft, g.pxRight,
        g.cpxThumb, g.pxUpArrow, g.pxDownArrow, g.pxStart, g.pxThumbBottom, g.pxThumbTop, g.pxPopup, g.cpx, g.pxMin,
        0, g.ht, g.fVert};
    KIT_SCROLLBARTRACKINFO track = {};
    track.pSBInfo = &info;
    CalcTrackDragRect(&track);
    return CRect(track.rcTrack);
}

// Answers the message's point in client coordinates of hWnd. The tracking loop takes mouse
// messages for the whole thread, so a message may belong to another window and its point must be
// mapped first.
CPoint ClientPoint(HWND hWnd, const MSG& msg)
{
    // The casts to short keep the sign, because a captured cursor can be left of or above the
    // window: a low word of 0xFFF6 has to read as -10, not as 65526.
    CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
    if (msg.message == WM_MOUSEWHEEL || msg.message == WM_MOUSEHWHEEL)
        ::ScreenToClient(hWnd, &pt);  // wheel messages carry screen points
    else if (msg.hwnd != hWnd)
        ::MapWindowPoints(msg.hwnd, hWnd, &pt, 1);
    return pt;
}

} // namespace

CKitScrollBase::CKitScrollBase()
    : m_pSBTrack(nullptr), m_nBarStyle(0), m_bAnimation(FALSE), m_nTimerElapse(0), m_pTicks(nullptr)
{
    // The record starts zeroed and vertical. CalcScrollBarInfo reads fVert to choose the axis, so
    // a horizontal bar has to clear it before its first layout.
    m_spi = KIT_SCROLLBARGEOMETRY();
    m_spi.fVert = 1;
}

CKitScrollBase::~CKitScrollBase()
{
    delete m_pSBTrack;
    delete m_pTicks;
}

void CKitScrollBase::SetTicks(const int* pValues, int nCount)
{
    // The old ticks are freed before the new values are read, so pValues must not point into the
    // array that GetTicks answers. Null values or a count of 0 or less simply clear the ticks.
    delete m_pTicks;
    m_pTicks = nullptr;
    if (pValues != nullptr && nCount > 0)
        m_pTicks = new CTicks{std::vector<int>(pValues, pValues + nCount)};
}

// ---- layout ----

void CKitScrollBase::CalcScrollBarInfo(LPRECT lprc, KIT_SCROLLBARGEOMETRY* pSBInfo, SCROLLINFO* pSI)
{
    const CKitScrollBarPaintManager* pPaintManager = GetScrollBarPaintManager();
    const BOOL bVertical = pSBInfo->fVert != 0;
    int arrow, fixedThumb = 0;
    // Arrow length and thumb size come from the paint manager when there is one. Without it the
    // system metrics give the arrows and fixedThumb stays 0.
    if (pPaintManager != nullptr) {
        arrow = bVertical ? pPaintManager->m_cyVScroll : pPaintManager->m_cxHScroll;
        fixedThumb = pPaintManager->m_cThumb;
    } else {
        arrow = ::GetSystemMetrics(bVertical ? SM_CYVSCROLL : SM_CXHSCROLL);
    }
    const ScrollRange range = {pSI->nMin, pSI->nMax, static_cast<int>(pSI->nPage), pSI->nPos};
    CalcGeometry(Rect{lprc->left, lprc->top, lprc->right, lprc->bottom}, bVertical, arrow, fixedThumb, range, pSBInfo);
}

void CKitScrollBase::UpdateScrollBarInfo()
{
    CRect rc;
    GetScrollBarRect(rc);
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    GetScrollInfo(&si);
    CalcScrollBarInfo(&rc, &m_spi, &si);
}

int CKitScrollBase::HitTest(CPoint point) const
{
    // The namespace must be spelled out: inside the class the plain name finds this member, which
    // hides the free function.
    return rangemath::HitTest(m_spi, point.x, point.y);
}

int CKitScrollBase::GetScrollBarStyle() const
{
    // Style 0 stands for "not set", so SetScrollBarStyle(0) returns the bar to its theme's look. A
    // missing paint manager counts as kind 0 and gives style 2.
    if (m_nBarStyle != 0)
        return m_nBarStyle;
    const CKitScrollBarPaintManager* pScrollPaint = GetScrollBarPaintManager();
    const CKitPaintManager* pPaintManager = pScrollPaint != nullptr ? pScrollPaint->GetPaintManager() : nullptr;
    const int kind = pPaintManager != nullptr ? pPaintManager->GetThemeKind() : 0;
    if (kind == 0)
        return 2;
    return kind == 5 || kind == 6 ? 5 : 3;
}

// ---- tracking ----

BOOL CKitScrollBase::TrackingWindowAlive() const
{
    // Owner callbacks such as DoScroll can destroy the window, so the tracking code asks this
    // again after them before it touches the track record.
    return m_pSBTrack != nullptr && ::IsWindow(m_pSBTrack->hWndTrack);
}

// Finds the pressed part, captures the mouse and runs its own message loop, returning only when
// the capture is gone, the window is destroyed or the program quits. A call made while a track is
// running does nothing.
void CKitScrollBase::PerformTrack(HWND hWnd, CPoint point, KIT_SCROLLBARGEOMETRY* pSBInfo, BOOL bShift)
{
    if (m_pSBTrack != nullptr || pSBInfo == nullptr || !::IsWindow(hWnd))
        return;
    KIT_SCROLLBARGEOMETRY& g = *pSBInfo;
    CTrackInfo* t = new CTrackInfo();
    t->hWndTrack = hWnd;
    t->pSBInfo = pSBInfo;
    const int p = AxisOf(g, point.x, point.y);
    int hit;
    // The tests run in order and the ends are exclusive. With the up arrow ending at 17, the thumb
    // at 40 to 60 and the down arrow starting at 183, a press at 30 pages up, one at 59 takes the
    // thumb and one at 60 pages down.
    if (p < g.pxUpArrow) {
        hit = kHitUpArrow, t->nCommand = kLineUp, t->rcRepeat = ToCRect(AxisRect(g, g.pxTop, g.pxUpArrow));
    } else if (p >= g.pxDownArrow) {
        hit = kHitDownArrow, t->nCommand = kLineDown, t->rcRepeat = ToCRect(AxisRect(g, g.pxDownArrow, g.pxBottom));
    } else if (p < g.pxThumbTop) {
        hit = kHitPageUp, t->nCommand = kPageUp, t->rcRepeat = ToCRect(AxisRect(g, g.pxUpArrow, g.pxThumbTop));
    } else if (p < g.pxThumbBottom) {
        hit = kHitThumb, t->bTrackThumb = TRUE;
    } else {
        hit = kHitPageDown, t->nCommand = kPageDown,
        t->rcRepeat = ToCRect(AxisRect(g, g.pxThumbBottom, g.pxDownArrow));
    }
    // Shift and a press on the track: the thumb jumps there, centred on the cursor.
    const BOOL bCentred = bShift && (hit == kHitPageUp || hit == kHitPageDown);
    if (bCentred)
        t->bTrackThumb = TRUE, hit = kHitThumb;
    if (t->bTrackThumb) {
        // Neither the capture nor the mouse lock is held yet, so dropping the record is all the
        // cleanup needed.
        if (!IsThumbMovable(g)) {
            delete t;
            return;
        }
        t->nCommand = kThumbPosition;
        t->rcDrag = DragRect(g);
        g.pxStart = g.pxThumbTop;
        // The offset is added to the cursor to get the thumb's start. A thumb at 40 pressed at 45
        // gives -5, so it does not jump; a centred thumb 20 long gives -10, so a press at 100 asks
        // for a start at 90.
        t->nThumbOffset = bCentred ? -(g.cpxThumb / 2) : g.pxThumbTop - p;
        t->pxThumb = g.pxThumbTop;
        t->posTrack = t->posNew = g.pos;
    }
    g.ht = hit;
    m_pSBTrack = t;
    if (t->bTrackThumb)
        DoScroll(kThumbTrack, t->posTrack);
    if (!TrackingWindowAlive()) {
        delete m_pSBTrack;
        m_pSBTrack = nullptr;
        return;
    }

    ::SetCapture(hWnd);
    // The press itself was consumed by the caller, so it is replayed here: a centred thumb jumps
    // at once and an arrow or page area scrolls without waiting for the timer.
    if (t->bTrackThumb) {
        ThumbMove(WM_LBUTTONDOWN, MK_LBUTTON, point);
        RedrawScrollBar();
    } else {
        ButtonStep(WM_LBUTTONDOWN, point);
    }
    CKitMouseManager* pMouseManager = CKitMouseManager::GetInstance();
    pMouseManager->LockMouseMove();

    MSG msg;
    // The capture is what keeps the loop alive. EndTrack ends it by releasing the capture, and
    // another window taking the capture ends it too.
    while (TrackingWindowAlive() && ::GetCapture() == hWnd) {
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!::IsWindow(hWnd))
            break;
        if (msg.message == WM_TIMER && msg.hwnd == hWnd && msg.wParam == KIT_SCROLLBAR_REPEAT_TIMER) {
            RepeatTick();
        } else if (msg.message == WM_TIMER && msg.hwnd == hWnd && msg.wParam == KIT_SCROLLBAR_ANIMATION_TIMER) {
            OnAnimationTick();
        } else if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
            const CPoint pt = ClientPoint(hWnd, msg);
            if (m_pSBTrack->bTrackThumb)
                ThumbMove(msg.message, msg.wParam, pt);
            else
                ButtonStep(msg.message, pt);
        } else {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }

    pMouseManager->UnlockMouseMove();
    // A loop that ended through a lost capture did not pass through EndTrack, so the repeat timer
    // may still be running.
    if (::IsWindow(hWnd))
        ::KillTimer(hWnd, KIT_SCROLLBAR_REPEAT_TIMER);
    delete m_pSBTrack;
    m_pSBTrack = nullptr;
    if (!::IsWindow(hWnd))
        return;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ::ScreenToClient(hWnd, &cursor);
    // The cursor may have left the pressed part during tracking, so the hot part is found afresh
    // from where it is now.
    g.ht = rangemath::HitTest(g, cursor.x, cursor.y);
    RedrawScrollBar();

    // The owner may still be gliding to its new position: keep its ticks coming.
    while (::IsWindow(hWnd) && m_bAnimation) {
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_TIMER && msg.hwnd == hWnd && msg.wParam == KIT_SCROLLBAR_ANIMATION_TIMER) {
            OnAnimationTick();
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

void CKitScrollBase::IssueRepeated(int nDelay)
{
    m_nTimerElapse = nDelay;
    // Setting a timer with the same window and id replaces the running one, so the first, longer
    // or shorter delay gives way to the repeat delay without a second timer.
    m_pSBTrack->nTimer = ::SetTimer(m_pSBTrack->hWndTrack, KIT_SCROLLBAR_REPEAT_TIMER, nDelay, nullptr);
}

BOOL CKitScrollBase::TrackCursor(CPoint point)
{
    CTrackInfo* t = m_pSBTrack;
    const KIT_SCROLLBARGEOMETRY& g = *t->pSBInfo;
    // The page areas end at the thumb, which moves as they repeat.
    if (t->nCommand == kPageUp)
        t->rcRepeat = ToCRect(AxisRect(g, g.pxUpArrow, g.pxThumbTop));
    else if (t->nCommand == kPageDown)
        t->rcRepeat = ToCRect(AxisRect(g, g.pxThumbBottom, g.pxDownArrow));
    // Because a page area shrinks as the thumb nears, a cursor held still falls outside once the
    // thumb reaches it, and paging pauses there.
    const BOOL bInside = t->rcRepeat.PtInRect(point);
    const BOOL bEntered = bInside && !t->bHitInside;
    if (bInside != t->bHitInside) {
        t->bHitInside = bInside;
        RedrawScrollBar();
    }
    return bEntered;
}

void CKitScrollBase::ButtonStep(UINT message, CPoint point)
{
    const BOOL bEntered = TrackCursor(point);
    if (message == WM_LBUTTONUP) {
        EndTrack();
        return;
    }
    const int doubleClick = static_cast<int>(::GetDoubleClickTime());
    // A move scrolls only when it brings the cursor back onto the part; moves within it leave the
    // pace to the timer.
    if ((message == WM_LBUTTONDOWN && m_pSBTrack->bHitInside) || (message == WM_MOUSEMOVE && bEntered)) {
        DoScroll(m_pSBTrack->nCommand, 0);
        if (TrackingWindowAlive())
            IssueRepeated(message == WM_LBUTTONDOWN ? FirstRepeatDelay(doubleClick) : NextRepeatDelay(doubleClick));
    }
}

void CKitScrollBase::RepeatTick()
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ::ScreenToClient(m_pSBTrack->hWndTrack, &cursor);
    TrackCursor(cursor);
    if (!m_pSBTrack->bHitInside)
        return;  // paused until the cursor comes back
    // The timer is set before the command because DoScroll may destroy the window; nothing is read
    // from the record after it.
    IssueRepeated(NextRepeatDelay(static_cast<int>(::GetDoubleClickTime())));
    DoScroll(m_pSBTrack->nCommand, 0);
}

void CKitScrollBase::ThumbMove(UINT message, WPARAM wParam, CPoint point)
{
    CTrackInfo* t = m_pSBTrack;
    // A move without the left button means its release was never seen here, so the drag ends as if
    // it had been.
    if (message == WM_LBUTTONUP || (message == WM_MOUSEMOVE && (wParam & MK_LBUTTON) == 0)) {
        EndTrack();
        return;
    }
    if (message != WM_MOUSEMOVE && message != WM_LBUTTONDOWN)
        return;
    KIT_SCROLLBARGEOMETRY& g = *t->pSBInfo;
    const CKitScrollBarPaintManager* pPaintManager = GetScrollBarPaintManager();
    const BOOL bFixedThumb = pPaintManager != nullptr && pPaintManager->m_cThumb > 0;
    int px = g.pxStart;  // dragged far off the bar: back where the drag began
    if (bFixedThumb || t->rcDrag.PtInRect(point))
        px = ClampThumbPixel(g, AxisOf(g, point.x, point.y) + t->nThumbOffset);
    const int pos = PixelToPosition(g, px);
    // Several pixels can stand for one position, so the owner hears only of real changes while the
    // thumb still follows each pixel below.
    if (pos != t->posTrack) {
        t->posTrack = t->posNew = pos;
        DoScroll(kThumbTrack, pos);
        if (!TrackingWindowAlive())
            return;
    }
    // Written after DoScroll: should the owner lay the bar out again in response, the thumb would
    // otherwise sit where the rounded position puts it and not under the cursor.
    g.pxThumbTop = px;
    g.pxThumbBottom = px + g.cpxThumb;
    if (px != t->pxThumb) {
        t->pxThumb = px;
        RedrawScrollBar();
    }
}

void CKitScrollBase::EndTrack()
{
    CTrackInfo* t = m_pSBTrack;
    // The fields are copied first because releasing the capture and the commands below run the
    // window's and the owner's code.
    const HWND hWnd = t->hWndTrack;
    const BOOL bThumb = t->bTrackThumb;
    const int pos = t->posTrack;
    ::ReleaseCapture();
    if (bThumb) {
        DoScroll(kThumbPosition, pos);
        RedrawScrollBar();
    } else if (::IsWindow(hWnd)) {
        ::KillTimer(hWnd, KIT_SCROLLBAR_REPEAT_TIMER);
    }
    // Sent last for buttons and thumb alike, after the final thumb position. The record itself is
    // left for PerformTrack to delete.
    DoScroll(kEndScroll, 0);
}
