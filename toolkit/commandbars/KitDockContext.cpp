// KitDockContext.cpp: dragging, floating, docking, resizing and toggling a
// tool bar with the mouse.
#include "toolkit/commandbars/KitDockContext.h"

#include <algorithm>

#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitDockBar.h"
#include "toolkit/commandbars/KitInputManagers.h"
#include "toolkit/commandbars/KitToolBar.h"
#include "toolkit/drawing/SystemServices.h"

namespace {

// Whether the bar's flags let it dock on the dock bar's side.
BOOL IsSideAllowed(const CKitToolBar* pBar, const CKitDockBar* pDockBar)
{
    // The table is indexed by GetPosition: top 0x01, bottom 0x02, left 0x04, right 0x08. A bar
    // with none of these bits cannot dock, which ToggleDocking tests with 0x0F.
    static const DWORD kSideFlags[4] = {0x01, 0x02, 0x04, 0x08};
    const int nSide = pDockBar->GetPosition();
    return nSide >= 0 && nSide < 4 && (pBar->GetFlags() & kSideFlags[nSide]) != 0;
}

// Permission to float, not the current state; that is GetPosition() == barFloating.
const DWORD kFlagFloating = 0x10;

CRect WindowRect(CWnd* pWnd)
{
    CRect rc;
    pWnd->GetWindowRect(&rc);
    return rc;
}

} // namespace

// m_nMode is 0 at rest, 1 during a move and a hit-test code during a resize. Two rectangles follow
// the mouse, m_rcDockDrag for docking and m_rcFloatDrag for floating, because the bar can change
// shape when it switches between the two states.
CKitDockContext::CKitDockContext(CKitToolBar* pBar)
    : m_pBar(pBar), m_nMode(0), m_ptLast(0, 0), m_nDockSide(0), m_rcDocked(0, 0, 0, 0), m_ptFloating(0, 0),
      m_rcDockDrag(0, 0, 0, 0), m_rcFloatDrag(0, 0, 0, 0)
{
}

CKitDockContext::~CKitDockContext() = default;

// Shifts the rectangle, without resizing it, by the least that brings the point to its edge. For a
// rectangle at x 100..200 and a point at 250 the shift is 50, giving 150..250.
void AFXAPI CKitDockContext::BringPointIn(CRect& rc, POINT pt)
{
    if (pt.x < rc.left)
        rc.OffsetRect(pt.x - rc.left, 0);
    else if (pt.x > rc.right)
        rc.OffsetRect(pt.x - rc.right, 0);
    if (pt.y < rc.top)
        rc.OffsetRect(0, pt.y - rc.top);
    else if (pt.y > rc.bottom)
        rc.OffsetRect(0, pt.y - rc.bottom);
}

// Leaves at least a 10 pixel strip within reach on each axis instead of forcing the whole bar into
// the work area. With a right limit of 1920, a bar starting at 1950 moves to 1910.
void AFXAPI CKitDockContext::KeepOnScreen(CRect& rc, const CRect& rcWork)
{
    if (rc.top > rcWork.bottom - 10)
        rc.OffsetRect(0, rcWork.bottom - 10 - rc.top);
    if (rc.bottom < rcWork.top + 10)
        rc.OffsetRect(0, rcWork.top + 10 - rc.bottom);
    if (rc.left > rcWork.right - 10)
        rc.OffsetRect(rcWork.right - 10 - rc.left, 0);
    if (rc.right < rcWork.left + 10)
        rc.OffsetRect(rcWork.left + 10 - rc.right, 0);
}

// Whether the bar's window (while it has one) holds the mouse capture.
BOOL CKitDockContext::BarHoldsCapture() const
{
    HWND hWnd = m_pBar->GetSafeHwnd();
    return hWnd != nullptr && ::GetCapture() == hWnd;
}

void CKitDockContext::StartDrag(POINT pt)
{
    // The drag's loop dispatches other windows' messages, and the site may
    // remove the bar meanwhile (a torn-off bar hidden during its drag): the
    // bar, and with it this context, stays alive until the drag has ended.
    CKitToolBar* pBar = m_pBar;
    pBar->InternalAddRef();
    // PlaceBar stores a new docked rectangle and LayoutRow a new side when the bar docks, so the
    // values from before the drag are copied first.
    const CRect rcDockedBefore = m_rcDocked;
    const int nSideBefore = m_nDockSide;
    const BOOL bWasFloating = m_pBar->GetPosition() == barFloating;
    m_nMode = 1;
    m_ptLast = pt;
    m_rcDockDrag = WindowRect(m_pBar);
    BringPointIn(m_rcDockDrag, pt);
    m_rcFloatDrag = m_rcDockDrag;
    ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));

    // The thread's mouse manager is made on first use.
    CKitMouseManager* pMouse = CKitMouseManager::GetInstance();
    // While the drag runs, releases outside tracked bars close nothing and
    // no tooltip shows.
    pMouse->LockMouseMove();
    Track();
    pMouse->UnlockMouseMove();

    // A bar removed meanwhile has no window and no place to remember.
    if (m_pBar->GetSafeHwnd() != nullptr) {
        if (m_pBar->GetPosition() == barFloating)
            m_ptFloating = m_rcFloatDrag.TopLeft();
        if (!bWasFloating) {
            // A double-click then returns the bar to where it was docked before.
            m_rcDocked = rcDockedBefore;
            m_nDockSide = nSideBefore;
        }
    }
    m_nMode = 0;
    pBar->InternalRelease();  // may delete the bar and this context: nothing follows
}

int CKitDockContext::StartResize(int nHitTest, POINT pt)
{
    // As for a drag: the bar and this context outlive the loop.
    CKitToolBar* pBar = m_pBar;
    pBar->InternalAddRef();
    m_nMode = nHitTest;
    m_ptLast = pt;
    m_rcFloatDrag = WindowRect(m_pBar);
    Track();
    m_nMode = 0;
    int nWidth = 0;
    if (m_pBar->GetSafeHwnd() != nullptr) {
        // Read again from the window, because the bar settles on a size its layout offers while
        // the tracked rectangle followed the mouse. A bar without a window yields a width of 0.
        m_rcFloatDrag = WindowRect(m_pBar);
        if (m_pBar->GetPosition() == barFloating)
            m_ptFloating = m_rcFloatDrag.TopLeft();
        m_pBar->SetMRUWidth(m_rcFloatDrag.Width());
        nWidth = m_rcFloatDrag.Width();
    }
    pBar->InternalRelease();  // may delete the bar and this context: nothing follows
    return nWidth;
}

// Runs a message loop of its own until the button is released, Escape is pressed or the bar loses
// the capture. Dispatched messages can remove the bar, so the caller must hold a reference to it;
// StartDrag and StartResize do.
void CKitDockContext::Track()
{
    // A capture already held in this thread means another mouse action is running, and the drag
    // does not start.
    if (::GetCapture() != nullptr)
        return;
    m_pBar->SetCapture();
    if (m_pBar->GetSite() == nullptr) {
        ::ReleaseCapture();
        return;
    }
    CPoint ptPreviousMove(0, 0);
    while (BarHoldsCapture()) {
        MSG msg;
        // A zero result is WM_QUIT. It is posted again so that the outer message loop also ends.
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_LBUTTONUP)
            break;
        if (msg.message == WM_MOUSEMOVE) {
            const CPoint pt(msg.pt);
            // Windows can send WM_MOUSEMOVE without movement, for instance when a window moves
            // under the pointer. Such a message is dispatched but starts no further move or
            // layout.
            if (pt == ptPreviousMove) {
                ::DispatchMessageW(&msg);
            } else {
                ptPreviousMove = pt;
                if (m_nMode == 1)
                    Move(pt.x, pt.y);
                else if (m_pBar->IsDialogBar())
                    Stretch(pt.x, pt.y);
                else
                    Resize(pt.x, pt.y);
            }
        } else if (msg.message == WM_KEYDOWN) {
            // Escape ends the drag where the last move put the bar; every
            // other key is swallowed, so no key changes where it docks.
            if (msg.wParam == VK_ESCAPE)
                break;
        } else {
            ::DispatchMessageW(&msg);
        }
        // The site is asked anew after every message: a frame closed by a
        // dispatched message deletes its site, which leaves its bars siteless.
        if (CKitCommandBarSite* pSite = m_pBar->GetSite())
            pSite->RecalcLayoutIfPending();
    }
    if (BarHoldsCapture())
        ::ReleaseCapture();
    if (CKitCommandBarSite* pSite = m_pBar->GetSite())
        pSite->GetOptions()->bDirty = TRUE;
}

// Both rectangles move by the same step whichever one is in use, so a switch between docked and
// floating carries on from the pointer's place.
void CKitDockContext::Move(int x, int y)
{
    const int dx = x - m_ptLast.x, dy = y - m_ptLast.y;
    CKitCommandBarSite* pSite = m_pBar->GetSite();
    if (pSite == nullptr)
        return;
    m_rcDockDrag.OffsetRect(dx, dy);
    m_rcFloatDrag.OffsetRect(dx, dy);

    CKitDockBar* pTarget = pSite->FindDockBarAt(x, y, m_pBar->GetDockBar());
    if (pTarget != nullptr && IsSideAllowed(m_pBar, pTarget)) {
        CKitDockBar* pBefore = m_pBar->GetDockBar();
        pSite->DockBar(m_pBar, &m_rcDockDrag, pTarget);
        // The rectangle is read back from the window when the bar has changed its dock bar or
        // still floats. Within one dock bar it keeps following the mouse instead: reading back the
        // laid-out place after each small step would lose the distance needed to reach the next
        // row.
        if (pBefore != m_pBar->GetDockBar() || m_pBar->GetPosition() == barFloating) {
            pSite->RecalcFrameLayout(FALSE);
            m_rcDockDrag = WindowRect(m_pBar);
        }
        m_ptLast = CPoint(x, y);
        return;
    }
    if ((m_pBar->GetFlags() & kFlagFloating) != 0) {
        if (m_pBar->GetPosition() != barFloating) {
            pSite->FloatBar(m_pBar);
            // Leaving the dock bar gives the bar its last used floating width, which may no longer
            // lie under the pointer. With the old left edge at 0, a new width of 150 and the
            // pointer at x = 350, BringPointIn shifts it to 200..350.
            const CSize size = m_pBar->CalcDynamicSize(0, LM_HORZ | LM_MRUWIDTH | LM_COMMIT);
            m_rcFloatDrag = CRect(m_rcFloatDrag.TopLeft(), size);
            BringPointIn(m_rcFloatDrag, CPoint(x, y));
        }
        KeepOnScreen(m_rcFloatDrag, CMultiMonitorSupport::Instance().GetWorkArea(CPoint(x, y)));
        m_pBar->MoveWindow(m_rcFloatDrag, TRUE);
    }
    m_ptLast = CPoint(x, y);
}

// Tracks the dragged edge in m_rcFloatDrag and asks the bar for a layout of that length. The
// window changes when the layout has another size, so it moves in steps while the tracked
// rectangle keeps the exact mouse distance.
void CKitDockContext::Resize(int x, int y)
{
    const int dx = x - m_ptLast.x, dy = y - m_ptLast.y;
    DWORD dwMode = LM_HORZ | LM_COMMIT;
    switch (m_nMode) {
    case HTLEFT:
        m_rcFloatDrag.left += dx;
        break;
    case HTRIGHT:
        m_rcFloatDrag.right += dx;
        break;
    case HTTOP:
        m_rcFloatDrag.top += dy;
        dwMode |= LM_LENGTHY;
        break;
    default:
        m_rcFloatDrag.bottom += dy;
        dwMode |= LM_LENGTHY;
        break;
    }
    // An edge dragged past the opposite one gives a negative length, which counts as 0.
    const int nLength = std::max<int>(0, (dwMode & LM_LENGTHY) != 0 ? m_rcFloatDrag.Height() : m_rcFloatDrag.Width());
    const CSize size = m_pBar->CalcDynamicSize(nLength, dwMode);
    CRect rcWindow = WindowRect(m_pBar);
    if (size != rcWindow.Size()) {
        switch (m_nMode) {
        case HTLEFT:
            // The edge opposite the dragged one stays put: a window at 100..400 that becomes 250
            // wide starts at 150.
            rcWindow.left = rcWindow.right - size.cx;
            rcWindow.bottom = rcWindow.top + size.cy;
            break;
        case HTRIGHT:
        case HTBOTTOM:
            rcWindow.right = rcWindow.left + size.cx;
            rcWindow.bottom = rcWindow.top + size.cy;
            break;
        case HTTOP:
            rcWindow.top = rcWindow.bottom - size.cy;
            rcWindow.right = rcWindow.left + size.cx;
            break;
        default:
            break;
        }
        const CRect rcWork = CMultiMonitorSupport::Instance().GetWorkArea(m_pBar);
        CRect rcCommon;
        // A window that shares no area with the work area is pulled back in; one that is partly
        // visible stays.
        if (!rcCommon.IntersectRect(rcWindow, rcWork)) {
            if (rcWindow.right <= rcWork.left)
                rcWindow.OffsetRect(rcWork.left - rcWindow.left, 0);
            else if (rcWindow.left >= rcWork.right)
                rcWindow.OffsetRect(rcWork.right - rcWindow.right, 0);
            if (rcWindow.bottom <= rcWork.top)
                rcWindow.OffsetRect(0, rcWork.top - rcWindow.top);
            else if (rcWindow.top >= rcWork.bottom)
                rcWindow.OffsetRect(0, rcWork.bottom - rcWindow.bottom);
        }
        m_pBar->MoveWindow(rcWindow, TRUE);
        m_pBar->Redraw(nullptr, TRUE);
    }
    m_ptLast = CPoint(x, y);
}

// Dialog bars take the dragged size directly instead of stepping between layouts. Corner codes
// appear in two of the tests, so a corner moves both of its edges.
void CKitDockContext::Stretch(int x, int y)
{
    const int dx = x - m_ptLast.x, dy = y - m_ptLast.y;
    if (m_nMode == HTLEFT || m_nMode == HTTOPLEFT || m_nMode == HTBOTTOMLEFT)
        m_rcFloatDrag.left += dx;
    if (m_nMode == HTRIGHT || m_nMode == HTTOPRIGHT || m_nMode == HTBOTTOMRIGHT)
        m_rcFloatDrag.right += dx;
    if (m_nMode == HTTOP || m_nMode == HTTOPLEFT || m_nMode == HTTOPRIGHT)
        m_rcFloatDrag.top += dy;
    if (m_nMode == HTBOTTOM || m_nMode == HTBOTTOMLEFT || m_nMode == HTBOTTOMRIGHT)
        m_rcFloatDrag.bottom += dy;
    const CRect rcWindow = WindowRect(m_pBar);
    const CRect rcWork = CMultiMonitorSupport::Instance().GetWorkArea(m_pBar);
    CRect rcCommon;
    // The intersection also fails for a rectangle dragged to nothing or turned inside out. The
    // window then keeps its size, while the tracked rectangle goes on following the mouse.
    if (m_rcFloatDrag.Size() != rcWindow.Size() && rcCommon.IntersectRect(m_rcFloatDrag, rcWork)) {
        m_pBar->ResizeTo(m_rcFloatDrag.left, m_rcFloatDrag.top, m_rcFloatDrag.right, m_rcFloatDrag.bottom, m_nMode);
        m_pBar->Redraw(nullptr, TRUE);
    }
    m_ptLast = CPoint(x, y);
}

BOOL CKitDockContext::ToggleDocking()
{
    CKitCommandBarSite* pSite = m_pBar->GetSite();
    if (pSite == nullptr)
        return FALSE;
    if (m_pBar->GetPosition() == barFloating) {
        if ((m_pBar->GetFlags() & 0x0F) == 0)
            return FALSE;
        CKitDockBar* pDockBar = pSite->GetDockBarAt(m_nDockSide);
        if (pDockBar == nullptr || pDockBar->GetSafeHwnd() == nullptr)
            return FALSE;
        // The remembered rectangle is in the dock bar's client coordinates, while PlaceBar expects
        // screen ones.
        CRect rc = m_rcDocked;
        pDockBar->ClientToScreen(&rc);
        if ((pDockBar->GetExStyle() & WS_EX_LAYOUTRTL) != 0)
            std::swap(rc.left, rc.right);
        pSite->DockBar(m_pBar, &rc, pDockBar);
        pSite->RecalcFrameLayout(FALSE);
    } else {
        if ((m_pBar->GetFlags() & kFlagFloating) == 0 || !pSite->GetOptions()->bDblClickFloat)
            return FALSE;
        // The point is (0, 0) until the bar has a floating place, so a coordinate below 1 counts
        // as unset and the docked corner is used. That corner must be converted before FloatBar,
        // while the parent is still the dock bar it refers to.
        CPoint pt = m_ptFloating;
        if (pt.x < 1 || pt.y < 1) {
            pt = m_rcDocked.TopLeft();
            if (CWnd* pParent = m_pBar->GetParent())
                pParent->ClientToScreen(&pt);
        }
        pSite->FloatBar(m_pBar);
        const CSize size = m_pBar->CalcDynamicSize(0, LM_HORZ | LM_MRUWIDTH | LM_COMMIT);
        m_pBar->MoveWindow(CRect(pt, size), TRUE);
    }
    pSite->GetOptions()->bDirty = TRUE;
    return TRUE;
}
