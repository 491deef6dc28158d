// FrameWndEx.cpp: CFrameWndEx — docking, pane layout, the splitters, the
// auto-hide strips, the panes' state saved at the end and the main window's
// placement kept from one run to the next.
#include "platform/frame/FrameWndEx.h"

#include "platform/frame/VisualManager.h"
#include "platform/frame/WinAppEx.h"
#include "platform/ui/DC.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNCREATE(CFrameWndEx, CFrameWnd)

BEGIN_MESSAGE_MAP(CFrameWndEx, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CFrameWndEx::CFrameWndEx()
    : m_bInLayout(FALSE), m_bDockingStateSaved(FALSE), m_pSplitterPane(nullptr), m_nSplitterStartSize(0)
{
    m_dockManager.Create(this);
    afxGlobalData.Initialize();
}

CFrameWndEx::~CFrameWndEx() = default;

namespace {

constexpr LPCWSTR kPlacementSection = L"WindowPlacement";

// The application's profile when this frame is (or is about to become) its
// main window; null for every other frame.
CWinAppEx* MainFrameProfile(const CFrameWnd* frame)
{
    auto* app = dynamic_cast<CWinAppEx*>(AfxGetApp());
    if (app == nullptr || (app->m_pMainWnd != nullptr && app->m_pMainWnd != frame))
        return nullptr;
    return app;
}

}  // namespace

BOOL CFrameWndEx::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    CWinAppEx* app = cs.hwndParent == nullptr ? MainFrameProfile(this) : nullptr;
    if (app == nullptr)
        return TRUE;
    const CRect stored(app->GetSectionInt(kPlacementSection, L"Left", 0),
                       app->GetSectionInt(kPlacementSection, L"Top", 0),
                       app->GetSectionInt(kPlacementSection, L"Right", 0),
                       app->GetSectionInt(kPlacementSection, L"Bottom", 0));
    // A rectangle that lies on no screen any more (a monitor gone, a
    // damaged profile) is not used: the system places the window.
    if (stored.Width() < 100 || stored.Height() < 100 || stored.Width() > 32767 || stored.Height() > 32767
        || ::MonitorFromRect(&stored, MONITOR_DEFAULTTONULL) == nullptr)
        return TRUE;
    cs.x = stored.left;
    cs.y = stored.top;
    cs.cx = stored.Width();
    cs.cy = stored.Height();
    if (app->GetSectionInt(kPlacementSection, L"ShowCmd", SW_SHOWNORMAL) == SW_SHOWMAXIMIZED)
        app->m_nCmdShow = SW_SHOWMAXIMIZED;
    return TRUE;
}

int CFrameWndEx::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Splitters and pane edges are painted by the frame; children must not
    // be painted over.
    ModifyStyle(0, WS_CLIPCHILDREN);
    return CFrameWnd::OnCreate(lpCreateStruct);
}

BOOL CFrameWndEx::EnableDocking(DWORD dwDockStyle)
{
    return m_dockManager.EnableDocking(dwDockStyle);
}

BOOL CFrameWndEx::AddPane(CBasePane* pControlBar, BOOL bTail)
{
    return m_dockManager.AddPane(pControlBar, bTail);
}

void CFrameWndEx::RemovePaneFromDockManager(CBasePane* pControlBar)
{
    m_dockManager.RemovePaneFromDockManager(pControlBar);
    if (m_pSplitterPane == pControlBar)
        m_pSplitterPane = nullptr;
}

void CFrameWndEx::DockPane(CBasePane* pBar, UINT nDockBarID, LPCRECT lpRect)
{
    m_dockManager.DockPane(pBar, nDockBarID, lpRect);
    RecalcLayout();
}

BOOL CFrameWndEx::DockPaneLeftOf(CPane* pBar, CPane* pLeftOf)
{
    BOOL bDocked = m_dockManager.DockPaneLeftOf(pBar, pLeftOf);
    RecalcLayout();
    return bDocked;
}

void CFrameWndEx::ShowPane(CBasePane* pBar, BOOL bShow, BOOL bDelay, BOOL)
{
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return;
    if (auto* pDockable = dynamic_cast<CDockablePane*>(pBar))
        pDockable->ShowInPlace(bShow);
    else
        pBar->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (bDelay)
        DelayRecalcLayout();
    else
        RecalcLayout();
}

void CFrameWndEx::RecalcLayout(BOOL)
{
    if (m_bInLayout || m_hWnd == nullptr)
        return;
    m_bInLayout = TRUE;
    CRect rest = m_dockManager.AdjustDockingLayout();
    // Plain control bars (WM_SIZEPARENT) take their room from what the
    // panes left; the view gets the rest.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder, &rest);
    m_nIdleFlags &= ~(idleLayout | idleNotify);
    m_bInLayout = FALSE;
    // Splitters live in the frame's own area.
    Invalidate(TRUE);
}

BOOL CFrameWndEx::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, CMFCVisualManager::GetInstance()->Colors().splitter);
    DrawAutoHideStrips(pDC);
    return TRUE;
}

void CFrameWndEx::DrawAutoHideStrips(CDC* pDC)
{
    const CMFCVisualManager* pLook = CMFCVisualManager::GetInstance();
    const CLookColors& colors = pLook->Colors();
    for (auto side : {framelayout::Side::Left, framelayout::Side::Top, framelayout::Side::Right,
             framelayout::Side::Bottom}) {
        CRect strip = m_dockManager.GetAutoHideStrip(side);
        if (!strip.IsRectEmpty())
            pDC->FillSolidRect(&strip, colors.panelFace);
    }
    HBRUSH border = ::CreateSolidBrush(colors.barBorder);
    ::SetBkMode(pDC->m_hDC, TRANSPARENT);
    ::SetTextColor(pDC->m_hDC, colors.barText);  // the tabs are filled as bars
    for (CBasePane* pPane : m_dockManager.GetPanes()) {
        CRect tab = m_dockManager.GetAutoHideTabRect(pPane);
        if (tab.IsRectEmpty())
            continue;
        pLook->FillBar(pDC, tab);
        ::FrameRect(pDC->m_hDC, &tab, border);
        auto* pDockable = dynamic_cast<CDockablePane*>(pPane);
        CString text = pDockable != nullptr ? pDockable->GetAutoHideTabText() : CString();
        bool vertical = pPane->m_dockSide == framelayout::Side::Left || pPane->m_dockSide == framelayout::Side::Right;
        // Tabs of the left and right strips read from top to bottom.
        LOGFONTW font = {};
        ::GetObjectW(afxGlobalData.fontRegular.m_hObject, sizeof(font), &font);
        if (vertical)
            font.lfEscapement = font.lfOrientation = 2700;
        HFONT hFont = ::CreateFontIndirectW(&font);
        HGDIOBJ oldFont = ::SelectObject(pDC->m_hDC, hFont);
        if (vertical) {
            TEXTMETRICW metrics = {};
            ::GetTextMetricsW(pDC->m_hDC, &metrics);
            int x = tab.left + (tab.Width() + metrics.tmHeight) / 2;
            ::ExtTextOutW(pDC->m_hDC, x, tab.top + 10, ETO_CLIPPED, &tab, text, UINT(text.GetLength()), nullptr);
        } else {
            CRect textRect = tab;
            ::DrawTextW(pDC->m_hDC, text, -1, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        ::SelectObject(pDC->m_hDC, oldFont);
        ::DeleteObject(hFont);
    }
    ::DeleteObject(border);
}

BOOL CFrameWndEx::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (pWnd == this && nHitTest == HTCLIENT) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        if (CBasePane* pPane = m_dockManager.PaneFromSplitter(point)) {
            bool across = pPane->m_dockSide == framelayout::Side::Left
                || pPane->m_dockSide == framelayout::Side::Right;
            ::SetCursor(::LoadCursorW(nullptr, across ? IDC_SIZEWE : IDC_SIZENS));
            return TRUE;
        }
    }
    const BOOL bSet = CFrameWnd::OnSetCursor(pWnd, nHitTest, message);
    // A child's client area asked first: the default handling has set that
    // child's class cursor. Said so, as the system says it, every window
    // between the child and the frame leaves it set; under Wine the default
    // answers FALSE, and each of them set the same cursor again (a window-
    // server request each, on every pointer move).
    if (!bSet && pWnd != nullptr && pWnd != this && nHitTest == HTCLIENT && (pWnd->GetStyle() & WS_CHILD) != 0
        && ::GetClassLongPtrW(pWnd->m_hWnd, GCLP_HCURSOR) != 0)
        return TRUE;
    return bSet;
}

void CFrameWndEx::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A click on an auto-hide tab slides its pane in and gives it the focus.
    if (auto* pTabPane = dynamic_cast<CDockablePane*>(m_dockManager.PaneFromAutoHideTab(point))) {
        pTabPane->Slide(TRUE, TRUE);
        return;
    }
    CBasePane* pPane = m_dockManager.PaneFromSplitter(point);
    if (pPane == nullptr) {
        CFrameWnd::OnLButtonDown(nFlags, point);
        return;
    }
    m_pSplitterPane = pPane;
    m_ptSplitterStart = point;
    m_nSplitterStartSize = pPane->m_nPaneSize;
    SetCapture();
}

void CFrameWndEx::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_pSplitterPane == nullptr || ::GetCapture() != m_hWnd) {
        // Hovering an auto-hide tab slides its pane in (the others out).
        if (auto* pTabPane = dynamic_cast<CDockablePane*>(m_dockManager.PaneFromAutoHideTab(point))) {
            for (CBasePane* pOther : m_dockManager.GetPanes()) {
                auto* pDockable = dynamic_cast<CDockablePane*>(pOther);
                if (pDockable != nullptr && pDockable != pTabPane && pDockable->IsSlidIn())
                    pDockable->Slide(FALSE);
            }
            if (!pTabPane->IsSlidIn())
                pTabPane->Slide(TRUE);
        }
        CFrameWnd::OnMouseMove(nFlags, point);
        return;
    }
    CRect client;
    GetClientRect(&client);
    bool across = m_pSplitterPane->m_dockSide == framelayout::Side::Left
        || m_pSplitterPane->m_dockSide == framelayout::Side::Right;
    int largest = (across ? client.Width() : client.Height()) - framelayout::kMinViewSize;
    int size = framelayout::DraggedPaneSize(m_pSplitterPane->m_dockSide, m_nSplitterStartSize,
        point.x - m_ptSplitterStart.x, point.y - m_ptSplitterStart.y, largest);
    if (size != m_pSplitterPane->m_nPaneSize) {
        m_pSplitterPane->m_nPaneSize = size;
        RecalcLayout();
        UpdateWindow();
    }
}

void CFrameWndEx::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_pSplitterPane != nullptr && ::GetCapture() == m_hWnd) {
        OnMouseMove(nFlags, point);
        m_pSplitterPane = nullptr;
        ::ReleaseCapture();
        return;
    }
    CFrameWnd::OnLButtonUp(nFlags, point);
}

void CFrameWndEx::OnDestroy()
{
    // The docking state as the operator left it; then the floating panes
    // come home, so they end with the frame and not with their tool windows.
    SaveDockingState();
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    CWinAppEx* app = MainFrameProfile(this);
    if (app != nullptr && app->m_pMainWnd == this && ::GetWindowPlacement(m_hWnd, &placement)) {
        // The normal rectangle, and whether the window was maximised (a
        // minimised one comes back as it was before).
        const bool maximised = placement.showCmd == SW_SHOWMAXIMIZED
                               || (placement.showCmd == SW_SHOWMINIMIZED
                                   && (placement.flags & WPF_RESTORETOMAXIMIZED) != 0);
        const RECT& r = placement.rcNormalPosition;
        app->WriteSectionInt(kPlacementSection, L"Left", r.left);
        app->WriteSectionInt(kPlacementSection, L"Top", r.top);
        app->WriteSectionInt(kPlacementSection, L"Right", r.right);
        app->WriteSectionInt(kPlacementSection, L"Bottom", r.bottom);
        app->WriteSectionInt(kPlacementSection, L"ShowCmd", maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    }
    std::vector<CBasePane*> panes = m_dockManager.GetPanes();
    for (CBasePane* pPane : panes) {
        auto* pDockable = dynamic_cast<CDockablePane*>(pPane);
        if (pDockable != nullptr && pDockable->IsFloating())
            pDockable->DockToFrame();
    }
    CFrameWnd::OnDestroy();
}

void CFrameWndEx::SaveDockingState()
{
    if (m_bDockingStateSaved)
        return;
    m_bDockingStateSaved = TRUE;
    m_dockManager.SaveState(nullptr);
}

void CFrameWndEx::OnCaptureChanged(CWnd* pWnd)
{
    m_pSplitterPane = nullptr;
    CFrameWnd::OnCaptureChanged(pWnd);
}
