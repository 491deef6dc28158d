// PaneFrameWnd.cpp: the floating pane's tool window and the drag outline.
#include "platform/frame/PaneFrameWnd.h"

#include "platform/frame/BasePane.h"
#include "platform/frame/FrameLayout.h"
#include "platform/frame/FrameWndEx.h"
#include "platform/frame/VisualManager.h"

IMPLEMENT_DYNAMIC(CPaneFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CPaneFrameWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_CLOSE()
    ON_WM_GETMINMAXINFO()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_MOVING, OnMoving)
    ON_MESSAGE(WM_EXITSIZEMOVE, OnExitSizeMove)
END_MESSAGE_MAP()

CPaneFrameWnd::CPaneFrameWnd() : m_pPane(nullptr), m_bMoved(FALSE) {}
CPaneFrameWnd::~CPaneFrameWnd() = default;

BOOL CPaneFrameWnd::Create(CDockablePane* pPane, CWnd* pOwner, const CRect& rect)
{
    m_pPane = pPane;
    CString caption;
    pPane->GetWindowText(caption);
    LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
        reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    return CWnd::CreateEx(WS_EX_TOOLWINDOW, lpszClass, caption,
        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN, rect, pOwner, 0);
}

void CPaneFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (m_pPane != nullptr && m_pPane->GetSafeHwnd() != nullptr)
        m_pPane->MoveWindow(0, 0, cx, cy);
}

void CPaneFrameWnd::OnNcLButtonDblClk(UINT nHitTest, CPoint point)
{
    if (nHitTest == HTCAPTION && m_pPane != nullptr) {
        // Docking destroys this window: nothing of it may be used afterwards.
        m_pPane->DockToFrame();
        return;
    }
    CWnd::OnNcLButtonDblClk(nHitTest, point);
}

void CPaneFrameWnd::OnClose()
{
    // Its close button hides the pane; once the pane is docked again the
    // window itself goes.
    if (m_pPane != nullptr)
        m_pPane->ShowPane(FALSE, FALSE, FALSE);
    else
        DestroyWindow();
}

LRESULT CPaneFrameWnd::OnMoving(WPARAM, LPARAM)
{
    m_bMoved = TRUE;
    if (m_pPane != nullptr) {
        CPoint point;
        ::GetCursorPos(&point);
        m_pPane->TrackFloatingMove(point);
    }
    return TRUE;
}

LRESULT CPaneFrameWnd::OnExitSizeMove(WPARAM, LPARAM)
{
    // Sizing ends here too: only a move that leaves the pointer on an edge docks.
    BOOL bMoved = m_bMoved;
    m_bMoved = FALSE;
    if (bMoved && m_pPane != nullptr) {
        CPoint point;
        ::GetCursorPos(&point);
        m_pPane->DockAtPointer(point);
    }
    return 0;
}

void CPaneFrameWnd::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    lpMMI->ptMinTrackSize.x = framelayout::kMinFloatSize;
    lpMMI->ptMinTrackSize.y = framelayout::kMinFloatSize;
}

void CPaneFrameWnd::OnDestroy()
{
    // Still holding its pane, this window ends because its owner, the
    // frame, does: the pane's state is saved while it still floats, then the
    // pane goes back to the frame to end with it.
    if (CDockablePane* pPane = m_pPane) {
        if (CFrameWndEx* pFrame = pPane->GetDockingFrame())
            pFrame->SaveDockingState();
        pPane->DockToFrame();
    }
    CWnd::OnDestroy();
}

void CPaneFrameWnd::PostNcDestroy()
{
    delete this;
}

BOOL CDockOutlineWnd::Show(const CRect& rect)
{
    if (GetSafeHwnd() == nullptr) {
        LPCTSTR lpszClass = AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(DKGRAY_BRUSH)));
        if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, lpszClass, L"", WS_POPUP, rect,
                nullptr, 0))
            return FALSE;
    }
    if (rect != m_rect || !IsWindowVisible()) {
        m_rect = rect;
        // Only the frame is the window: what lies under the outline stays visible.
        HRGN outer = ::CreateRectRgn(0, 0, rect.Width(), rect.Height());
        HRGN inner = ::CreateRectRgn(kThickness, kThickness, rect.Width() - kThickness, rect.Height() - kThickness);
        ::CombineRgn(outer, outer, inner, RGN_DIFF);
        ::DeleteObject(inner);
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, rect.left, rect.top, rect.Width(), rect.Height(),
            SWP_NOACTIVATE | SWP_SHOWWINDOW);
        ::SetWindowRgn(m_hWnd, outer, TRUE);  // the window owns the region now
    }
    return TRUE;
}

void CDockOutlineWnd::Hide()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    m_rect.SetRectEmpty();
}
