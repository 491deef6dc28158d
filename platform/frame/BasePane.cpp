// BasePane.cpp: CBasePane, CPane and CDockablePane — registration with the
// docking manager, showing and hiding, the profile state and the caption of
// a docking pane.
#include "platform/frame/BasePane.h"

#include "platform/app/WinApp.h"
#include "platform/frame/FrameWndEx.h"
#include "platform/frame/VisualManager.h"
#include "platform/ui/DC.h"

IMPLEMENT_DYNAMIC(CBasePane, CWnd)
IMPLEMENT_DYNAMIC(CPane, CBasePane)
IMPLEMENT_DYNAMIC(CDockablePane, CPane)

BEGIN_MESSAGE_MAP(CBasePane, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

// ---- CBasePane ---------------------------------------------------------------------

CBasePane::CBasePane()
    : m_dockSide(framelayout::Side::Top), m_nRow(0), m_nPaneSize(-1), m_sizeInitial(0, 0),
      m_dwStyle(0), m_dwControlBarStyle(0), m_dwEnabledAlignment(0)
{
    afxGlobalData.Initialize();
}

CBasePane::~CBasePane() = default;

BOOL CBasePane::IsVisible() const
{
    return GetSafeHwnd() != nullptr && (GetStyle() & WS_VISIBLE) != 0;
}

CSize CBasePane::CalcFixedLayout(BOOL, BOOL)
{
    CRect rect;
    GetWindowRect(&rect);
    return CSize(0, rect.Height());
}

CFrameWndEx* CBasePane::GetDockingFrame() const
{
    CWnd* pParent = GetParent();
    return pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CFrameWndEx))
        ? static_cast<CFrameWndEx*>(pParent)
        : nullptr;
}

void CBasePane::ShowPane(BOOL bShow, BOOL bDelay, BOOL bActivate)
{
    if (CFrameWndEx* pFrame = GetDockingFrame())
        pFrame->ShowPane(this, bShow, bDelay, bActivate);
    else
        ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
}

namespace {

CString PaneSection(LPCTSTR lpszProfileName, UINT uiID)
{
    CString section;
    section.Format(L"%sBasePane-%d", lpszProfileName != nullptr ? lpszProfileName : L"", int(uiID));
    return section;
}

}  // namespace

BOOL CBasePane::LoadState(LPCTSTR lpszProfileName, int, UINT uiID)
{
    auto* pApp = dynamic_cast<CWinAppEx*>(AfxGetApp());
    if (pApp == nullptr || GetSafeHwnd() == nullptr)
        return FALSE;
    if (uiID == UINT(-1))
        uiID = GetDlgCtrlID();
    int visible = pApp->GetSectionInt(PaneSection(lpszProfileName, uiID), L"IsVisible", -1);
    if (visible >= 0)
        ShowWindow(visible ? SW_SHOWNOACTIVATE : SW_HIDE);
    return TRUE;
}

BOOL CBasePane::SaveState(LPCTSTR lpszProfileName, int, UINT uiID)
{
    auto* pApp = dynamic_cast<CWinAppEx*>(AfxGetApp());
    if (pApp == nullptr || GetSafeHwnd() == nullptr)
        return FALSE;
    if (uiID == UINT(-1))
        uiID = GetDlgCtrlID();
    return pApp->WriteSectionInt(PaneSection(lpszProfileName, uiID), L"IsVisible", IsVisible() ? 1 : 0);
}

void CBasePane::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
}

int CBasePane::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (CFrameWndEx* pFrame = GetDockingFrame())
        pFrame->AddPane(this);
    return 0;
}

void CBasePane::OnDestroy()
{
    if (CFrameWndEx* pFrame = GetDockingFrame()) {
        pFrame->RemovePaneFromDockManager(this);
        pFrame->DelayRecalcLayout();
    }
    m_nPaneSize = -1;
    CWnd::OnDestroy();
}

LRESULT CBasePane::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    if (!IsVisible())
        return 0;
    CWnd* pOwner = GetOwner();
    CFrameWnd* pTarget = pOwner != nullptr && pOwner->IsFrameWnd() ? static_cast<CFrameWnd*>(pOwner)
                                                                   : GetParentFrame();
    if (pTarget != nullptr)
        OnUpdateCmdUI(pTarget, BOOL(wParam));
    return 0;
}

// ---- CPane -------------------------------------------------------------------------

CPane::CPane() : m_rectBorders(0, 0, 0, 0) {}
CPane::~CPane() = default;

void CPane::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom)
{
    m_rectBorders.SetRect(cxLeft, cyTop, cxRight, cyBottom);
}

void CPane::SetBorders(LPCRECT lpRect)
{
    if (lpRect != nullptr)
        m_rectBorders = *lpRect;
}

// ---- CDockablePane -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDockablePane, CPane)
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_NCHITTEST()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

namespace {
constexpr int kCaptionHeight = 20;
}

CDockablePane::CDockablePane() : m_bHasGripper(TRUE) {}
CDockablePane::~CDockablePane() = default;

BOOL CDockablePane::Create(LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect, BOOL bHasGripper,
                           UINT nID, DWORD dwStyle, DWORD, DWORD dwControlBarStyle,
                           CCreateContext* pContext)
{
    m_bHasGripper = bHasGripper;
    m_dwStyle = dwStyle & CBRS_ALL;
    m_dwControlBarStyle = dwControlBarStyle;
    m_sizeInitial = CSize(rect.right - rect.left, rect.bottom - rect.top);
    if (m_dwEnabledAlignment == 0)
        m_dwEnabledAlignment = m_dwStyle & CBRS_ALIGN_ANY;
    LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
        reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    DWORD windowStyle = (dwStyle & ~CBRS_ALL) | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (!CWnd::CreateEx(0, lpszClass, lpszCaption, windowStyle, rect, pParentWnd, nID, pContext))
        return FALSE;
    bool across = m_dockSide == framelayout::Side::Left || m_dockSide == framelayout::Side::Right;
    m_nPaneSize = across ? m_sizeInitial.cx : m_sizeInitial.cy;
    return TRUE;
}

CSize CDockablePane::CalcFixedLayout(BOOL, BOOL bHorz)
{
    return bHorz ? CSize(0, m_nPaneSize) : CSize(m_nPaneSize, 0);
}

int CDockablePane::GetCaptionHeight() const
{
    return m_bHasGripper ? kCaptionHeight : 0;
}

void CDockablePane::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    CPane::OnNcCalcSize(bCalcValidRects, lpncsp);
    RECT& client = lpncsp->rgrc[0];
    client.top = std::min(client.bottom, client.top + LONG(GetCaptionHeight()));
}

void CDockablePane::OnNcPaint()
{
    CPane::OnNcPaint();
    if (GetCaptionHeight() == 0)
        return;
    CRect window;
    GetWindowRect(&window);
    CRect caption(0, 0, window.Width(), GetCaptionHeight());
    HDC hdc = ::GetWindowDC(m_hWnd);
    CDC dc;
    dc.Attach(hdc);
    CString text;
    GetWindowText(text);
    CMFCVisualManager::GetInstance()->DrawPaneCaption(&dc, caption, text);
    dc.Detach();
    ::ReleaseDC(m_hWnd, hdc);
}

LRESULT CDockablePane::OnNcHitTest(CPoint point)
{
    LRESULT hit = CPane::OnNcHitTest(point);
    // The caption is only drawn: it must not move the child window.
    return hit == HTCAPTION || hit == HTNOWHERE ? HTBORDER : hit;
}

LRESULT CDockablePane::OnSetText(WPARAM, LPARAM)
{
    LRESULT result = Default();
    if (GetCaptionHeight() > 0)
        SendMessage(WM_NCPAINT, 1, 0);
    return result;
}
