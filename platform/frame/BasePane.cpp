// BasePane.cpp: CBasePane, CPane and CDockablePane — registration with the
// docking manager, showing and hiding, the profile state, and a docking
// pane's caption: its buttons, the drag that docks or floats it, floating,
// auto-hide and the docking state kept in the profile.
#include "platform/frame/BasePane.h"

#include "platform/frame/WinAppEx.h"
#include "platform/frame/FrameWndEx.h"
#include "platform/frame/PaneFrameWnd.h"
#include "platform/frame/VisualManager.h"
#include "platform/ui/DC.h"

#include <algorithm>
#include <vector>

// Implements panes that live along the edges of a frame window, float in a tool window of their
// own, or hide behind a tab. Creation registers a pane with its frame and destruction takes it out
// again; in between, the frame's docking manager supplies positions while the pane keeps its own
// mode. That mode rests on m_pMiniFrame (floating), m_bAutoHide with m_bTabShown (hidden behind a
// tab) and m_dockSide with m_nPaneSize (docked). Caption mouse input runs from hit test through
// capture to a button action or a drop, and both end in the same few mode-changing methods that
// the profile restore uses.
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
      m_dwStyle(0), m_dwControlBarStyle(0), m_dwEnabledAlignment(0), m_pDockSite(nullptr)
{
    afxGlobalData.Initialize();
}

CBasePane::~CBasePane() = default;

BOOL CBasePane::IsVisible() const
{
    return GetSafeHwnd() != nullptr && (GetStyle() & WS_VISIBLE) != 0;
}

// The height is whatever the window has now, and the width is left at 0; both arguments are
// ignored. CDockablePane replaces this with its stored pane size.
CSize CBasePane::CalcFixedLayout(BOOL, BOOL)
{
    CRect rect;
    GetWindowRect(&rect);
    return CSize(0, rect.Height());
}

CFrameWndEx* CBasePane::GetDockingFrame() const
{
    // The remembered frame comes first because a floating pane's parent is its tool window, which
    // would not lead to the docking frame by the parent test below.
    if (m_pDockSite != nullptr)
        return m_pDockSite;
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

// Builds the section name shared by the visibility and docking values: prefix "Main" and id 42
// give "MainBasePane-42". A null prefix counts as empty.
CString CBasePane::PaneSection(LPCTSTR lpszProfileName, UINT uiID)
{
    CString section;
    section.Format(L"%sBasePane-%d", lpszProfileName != nullptr ? lpszProfileName : L"", int(uiID));
    return section;
}

BOOL CBasePane::LoadState(LPCTSTR lpszProfileName, int, UINT uiID)
{
    auto* pApp = dynamic_cast<CWinAppEx*>(AfxGetApp());
    if (pApp == nullptr || GetSafeHwnd() == nullptr)
        return FALSE;
    if (uiID == UINT(-1))
        uiID = GetDlgCtrlID();
    // The default of -1 means that nothing was stored, and the pane then keeps its present
    // visibility; 0 hides it and a positive value shows it. The result is TRUE in all three cases.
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
    // The parent is still the frame at this point, so the lookup falls through to it. The result
    // is kept for later, when floating changes the parent.
    m_pDockSite = GetDockingFrame();
    if (m_pDockSite != nullptr)
        m_pDockSite->AddPane(this);
    return 0;
}

void CBasePane::OnDestroy()
{
    // The frame must be looked up before m_pDockSite is cleared, and the pane leaves the docking
    // manager while its window still exists.
    if (CFrameWndEx* pFrame = GetDockingFrame()) {
        pFrame->RemovePaneFromDockManager(this);
        pFrame->DelayRecalcLayout();
    }
    m_nPaneSize = -1;
    m_pDockSite = nullptr;
    CWnd::OnDestroy();
}

LRESULT CBasePane::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    if (!IsVisible())
        return 0;
    // An owner that is a frame window receives the command updates; otherwise the nearest parent
    // frame does. Hidden panes have returned already and cost no update work.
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
    // A null rectangle leaves the present borders unchanged.
    if (lpRect != nullptr)
        m_rectBorders = *lpRect;
}

// ---- CDockablePane -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDockablePane, CPane)
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_NCHITTEST()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

namespace {

constexpr int kCaptionButton = 16;
// How often a slid-in pane checks whether the pointer and the focus left it.
constexpr UINT_PTR kSlideOutTimer = 0x5D1E;
constexpr UINT kSlideOutCheckMs = 100;
// A floating pane that never floated before gets at most this height.
constexpr int kFirstFloatHeight = 480;

framelayout::Box ToBox(const CRect& rect)
{
    return framelayout::Box{rect.left, rect.top, rect.right, rect.bottom};
}

CRect ToRect(const framelayout::Box& box)
{
    return CRect(box.left, box.top, box.right, box.bottom);
}

// Translates the CBRS_ALIGN_ flags into the side bits of framelayout. Flags for left and bottom
// give a set of those two sides, and no alignment flag gives 0, which permits no docking.
unsigned SidesOfAlignment(DWORD alignment)
{
    unsigned sides = 0;
    if (alignment & CBRS_ALIGN_LEFT)
        sides |= framelayout::SideBit(framelayout::Side::Left);
    if (alignment & CBRS_ALIGN_TOP)
        sides |= framelayout::SideBit(framelayout::Side::Top);
    if (alignment & CBRS_ALIGN_RIGHT)
        sides |= framelayout::SideBit(framelayout::Side::Right);
    if (alignment & CBRS_ALIGN_BOTTOM)
        sides |= framelayout::SideBit(framelayout::Side::Bottom);
    return sides;
}

// True for the sides where a pane's size is its width; at the top and bottom the size is its
// height.
bool Across(framelayout::Side side)
{
    return side == framelayout::Side::Left || side == framelayout::Side::Right;
}

// Called once per monitor, with lParam carrying the vector of MonitorWorkAreas. A monitor that
// gives no information is skipped, and TRUE keeps the enumeration going.
BOOL CALLBACK CollectWorkArea(HMONITOR hMonitor, HDC, LPRECT, LPARAM lParam)
{
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    if (::GetMonitorInfoW(hMonitor, &info)) {
        auto* areas = reinterpret_cast<std::vector<framelayout::Box>*>(lParam);
        framelayout::Box box = ToBox(CRect(info.rcWork));
        // The primary monitor first: a rectangle near none goes there.
        if (info.dwFlags & MONITORINFOF_PRIMARY)
            areas->insert(areas->begin(), box);
        else
            areas->push_back(box);
    }
    return TRUE;
}

std::vector<framelayout::Box> MonitorWorkAreas()
{
    std::vector<framelayout::Box> areas;
    ::EnumDisplayMonitors(nullptr, nullptr, CollectWorkArea, reinterpret_cast<LPARAM>(&areas));
    return areas;
}

}  // namespace

CDockablePane::CDockablePane()
    : m_bHasGripper(TRUE), m_pMiniFrame(nullptr), m_rectFloat(0, 0, 0, 0),
      m_lastDockSide(framelayout::Side::Left), m_bAutoHide(FALSE), m_bTabShown(TRUE),
      m_pressedButton(ButtonNone), m_bDragPending(FALSE), m_bDragging(FALSE), m_pOutline(nullptr)
{
}

// The outline window is made on the first drag that needs it and kept for later ones, so it is
// released here rather than at the end of a drag.
CDockablePane::~CDockablePane()
{
    delete m_pOutline;
}

BOOL CDockablePane::Create(LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect, BOOL bHasGripper,
                           UINT nID, DWORD dwStyle, DWORD, DWORD dwControlBarStyle,
                           CCreateContext* pContext)
{
    m_bHasGripper = bHasGripper;
    m_dwStyle = dwStyle & CBRS_ALL;
    m_dwControlBarStyle = dwControlBarStyle;
    m_sizeInitial = CSize(rect.right - rect.left, rect.bottom - rect.top);
    // An alignment enabled before Create wins; otherwise the alignment flags in the style name the
    // sides where the pane may dock.
    if (m_dwEnabledAlignment == 0)
        m_dwEnabledAlignment = m_dwStyle & CBRS_ALIGN_ANY;
    LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
        reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // The CBRS_ flags share the style value with real window styles, so they are stripped before
    // the window is created; m_dwStyle has kept them.
    DWORD windowStyle = (dwStyle & ~CBRS_ALL) | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (!CWnd::CreateEx(0, lpszClass, lpszCaption, windowStyle, rect, pParentWnd, nID, pContext))
        return FALSE;
    // Read after CreateEx because WM_CREATE has by then added the pane to its frame, so a side set
    // there counts. An initial size of 200 by 150 gives a pane size of 200 at the left and 150 at
    // the top.
    bool across = Across(m_dockSide);
    m_nPaneSize = across ? m_sizeInitial.cx : m_sizeInitial.cy;
    m_lastDockSide = m_dockSide;
    return TRUE;
}

// The stored size goes to the dimension across the docked edge: a size of 200 gives (0, 200) when
// horizontal and (200, 0) otherwise. The 0 leaves the other dimension open.
CSize CDockablePane::CalcFixedLayout(BOOL, BOOL bHorz)
{
    return bHorz ? CSize(0, m_nPaneSize) : CSize(m_nPaneSize, 0);
}

int CDockablePane::GetCaptionHeight() const
{
    // A floating pane draws no caption of its own. The non-client size, the painting, the hit test
    // and the button positions all start from this value, so they stay in step.
    return m_bHasGripper && !IsFloating() ? kPaneCaptionHeight : 0;
}

BOOL CDockablePane::IsVisible() const
{
    if (GetSafeHwnd() == nullptr)
        return FALSE;
    // A pane behind a tab counts as visible while its tab is shown, even when its window is slid
    // out and hidden.
    if (m_bAutoHide)
        return m_bTabShown;
    // Both windows must be shown: FloatPane gives the pane WS_VISIBLE even when it leaves the tool
    // window hidden.
    if (m_pMiniFrame != nullptr)
        return (GetStyle() & WS_VISIBLE) != 0 && m_pMiniFrame->IsWindowVisible();
    return CPane::IsVisible();
}

CRect CDockablePane::GetFloatingRect() const
{
    if (m_pMiniFrame != nullptr && m_pMiniFrame->GetSafeHwnd() != nullptr) {
        CRect rect;
        m_pMiniFrame->GetWindowRect(&rect);
        return rect;
    }
    return m_rectFloat;
}

CString CDockablePane::GetAutoHideTabText() const
{
    CString text;
    GetWindowText(text);
    return text;
}

int CDockablePane::GetAutoHideTabLength() const
{
    CString text = GetAutoHideTabText();
    // The text is measured on a screen DC with the regular font selected. The old font goes back
    // before the DC is released, and 20 pixels are added: a text 60 wide gives a tab 80 long.
    HDC hdc = ::GetDC(nullptr);
    HGDIOBJ oldFont = ::SelectObject(hdc, afxGlobalData.fontRegular.m_hObject);
    SIZE size = {};
    ::GetTextExtentPoint32W(hdc, text, text.GetLength(), &size);
    ::SelectObject(hdc, oldFont);
    ::ReleaseDC(nullptr, hdc);
    return int(size.cx) + 20;
}

// ---- Floating, docking, auto-hide ------------------------------------------------------

BOOL CDockablePane::FloatPane(const CRect& rectFloat)
{
    CFrameWndEx* pFrame = GetDockingFrame();
    if (!CanFloat() || pFrame == nullptr || GetSafeHwnd() == nullptr)
        return FALSE;
    // A pane that floats already keeps its tool window, which just moves.
    if (m_pMiniFrame != nullptr) {
        m_pMiniFrame->MoveWindow(&rectFloat);
        m_rectFloat = rectFloat;
        return TRUE;
    }
    // Auto-hide ends first, since a pane is either behind a tab or floating. This may show the
    // pane again, so bShown is read after it.
    if (m_bAutoHide)
        SetAutoHideMode(FALSE);
    auto* pMiniFrame = new CPaneFrameWnd;
    if (!pMiniFrame->Create(this, pFrame, rectFloat)) {
        delete pMiniFrame;
        return FALSE;
    }
    BOOL bShown = (GetStyle() & WS_VISIBLE) != 0;
    m_lastDockSide = m_dockSide;
    m_pMiniFrame = pMiniFrame;
    m_rectFloat = rectFloat;
    SetParent(pMiniFrame);
    CRect client;
    pMiniFrame->GetClientRect(&client);
    // The pane fills the tool window's client area. SWP_FRAMECHANGED makes the system ask for the
    // non-client size again, because the caption height differs between docked and floating.
    SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(),
        SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    if (bShown)
        pMiniFrame->ShowWindow(SW_SHOWNOACTIVATE);
    pFrame->RecalcLayout();
    return TRUE;
}

void CDockablePane::DockToFrame()
{
    DockToFrame(m_lastDockSide);
}

void CDockablePane::DockToFrame(framelayout::Side side)
{
    CFrameWndEx* pFrame = GetDockingFrame();
    if (pFrame == nullptr || GetSafeHwnd() == nullptr)
        return;
    // Taken before the tool window is detached, while IsVisible still looks at both windows.
    BOOL bShown = IsVisible();
    if (CPaneFrameWnd* pMiniFrame = m_pMiniFrame) {
        // The last floating place is kept so that a later double-click on the caption can return
        // there. It must be read before the pointer is cleared.
        m_pMiniFrame->GetWindowRect(&m_rectFloat);
        m_pMiniFrame = nullptr;
        SetParent(pFrame);
        // The tool window goes once its own message is over (a double-click
        // on its caption docks from inside its handler).
        pMiniFrame->ReleasePane();
        pMiniFrame->ShowWindow(SW_HIDE);
        pMiniFrame->PostMessage(WM_CLOSE);
    }
    pFrame->GetDockingManager()->DockPaneAtSide(this, side);
    m_lastDockSide = side;
    // Position and size stay as they are; the call serves to recompute the frame, which gives the
    // docked pane room for its caption again.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
    if (bShown && !m_bAutoHide)
        ShowWindow(SW_SHOWNOACTIVATE);
    pFrame->RecalcLayout();
    RedrawCaption();
}

void CDockablePane::SetAutoHideMode(BOOL bMode)
{
    CFrameWndEx* pFrame = GetDockingFrame();
    if ((bMode && !CanAutoHide()) || pFrame == nullptr || GetSafeHwnd() == nullptr || bMode == m_bAutoHide)
        return;
    // A floating pane docks at its last side first, because the tab belongs to a docked position.
    if (bMode && m_pMiniFrame != nullptr)
        DockToFrame();
    // IsVisible answers by m_bAutoHide, so it is asked before the flag changes. Entering the mode
    // carries the window's visibility over to the tab, and leaving it carries the tab's back to
    // the window.
    BOOL bShown = IsVisible();
    KillTimer(kSlideOutTimer);
    m_bAutoHide = bMode;
    m_bTabShown = bShown;
    if (bMode)
        ShowWindow(SW_HIDE);
    else if (bShown)
        ShowWindow(SW_SHOWNOACTIVATE);
    pFrame->RecalcLayout();
    RedrawCaption();
}

// Brings the window of an auto-hidden pane in over the frame's content, or hides it again. The
// pane stays in auto-hide mode either way, and in any other mode the call does nothing.
void CDockablePane::Slide(BOOL bIn, BOOL bActivate)
{
    CFrameWndEx* pFrame = GetDockingFrame();
    if (!m_bAutoHide || pFrame == nullptr || GetSafeHwnd() == nullptr)
        return;
    if (!bIn) {
        KillTimer(kSlideOutTimer);
        ShowWindow(SW_HIDE);
        return;
    }
    if (!m_bTabShown)
        return;
    CRect slide = pFrame->GetDockingManager()->GetSlideRect(this);
    if (slide.IsRectEmpty())
        return;
    // The pane is placed on top of its siblings, because it overlaps them instead of taking space
    // in the layout.
    SetWindowPos(&CWnd::wndTop, slide.left, slide.top, slide.Width(), slide.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // From here on OnTimer checks every 100 ms whether the pane should slide out again.
    SetTimer(kSlideOutTimer, kSlideOutCheckMs, nullptr);
    if (bActivate)
        SetFocus();
}

void CDockablePane::ShowInPlace(BOOL bShow)
{
    if (GetSafeHwnd() == nullptr)
        return;
    // For an auto-hidden pane this switches the tab, not the window: showing does not slide the
    // pane in, while hiding also slides it out.
    if (m_bAutoHide) {
        m_bTabShown = bShow;
        if (!bShow)
            Slide(FALSE);
        return;
    }
    ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (m_pMiniFrame != nullptr)
        m_pMiniFrame->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void CDockablePane::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kSlideOutTimer) {
        CPane::OnTimer(nIDEvent);
        return;
    }
    CFrameWndEx* pFrame = GetDockingFrame();
    // The pane may have slid out or left the mode since the last tick; the timer then has nothing
    // left to watch.
    if (!IsSlidIn() || pFrame == nullptr) {
        KillTimer(kSlideOutTimer);
        return;
    }
    // While the pane holds the mouse capture, as during a press on a caption button, it stays in
    // wherever the pointer is.
    if (::GetCapture() == m_hWnd)
        return;
    CPoint point;
    ::GetCursorPos(&point);
    CRect window;
    GetWindowRect(&window);
    // The manager gives the tab in the frame's client coordinates, while the cursor and the window
    // rectangle are in screen coordinates, so the tab is converted.
    CRect tab = pFrame->GetDockingManager()->GetAutoHideTabRect(this);
    pFrame->ClientToScreen(&tab);
    HWND hFocus = ::GetFocus();
    bool focusInside = hFocus != nullptr && (hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus));
    // All three must have left: a pointer resting on the tab or a focus in a child control keeps
    // the pane in.
    if (!window.PtInRect(point) && !tab.PtInRect(point) && !focusInside)
        Slide(FALSE);
}

// ---- The docking state in the profile ------------------------------------------------

BOOL CDockablePane::SaveDockState(LPCTSTR lpszProfileName)
{
    auto* pApp = dynamic_cast<CWinAppEx*>(AfxGetApp());
    if (pApp == nullptr || GetSafeHwnd() == nullptr)
        return FALSE;
    CString section = PaneSection(lpszProfileName, GetDlgCtrlID());
    // While the pane floats, the side to save is the one it was docked at before, where a later
    // docking should return it.
    framelayout::Side side = m_pMiniFrame != nullptr ? m_lastDockSide : m_dockSide;
    CRect rectFloat = GetFloatingRect();
    // A failed write does not stop the others; the results are combined, so one failure makes the
    // whole answer false.
    BOOL bOk = pApp->WriteSectionInt(section, L"DockSide", int(side));
    bOk &= pApp->WriteSectionInt(section, L"PaneSize", m_nPaneSize);
    bOk &= pApp->WriteSectionInt(section, L"IsFloating", m_pMiniFrame != nullptr ? 1 : 0);
    bOk &= pApp->WriteSectionInt(section, L"IsAutoHidden", m_bAutoHide ? 1 : 0);
    bOk &= pApp->WriteSectionInt(section, L"FloatLeft", rectFloat.left);
    bOk &= pApp->WriteSectionInt(section, L"FloatTop", rectFloat.top);
    bOk &= pApp->WriteSectionInt(section, L"FloatRight", rectFloat.right);
    bOk &= pApp->WriteSectionInt(section, L"FloatBottom", rectFloat.bottom);
    return bOk;
}

BOOL CDockablePane::RestoreDockState(LPCTSTR lpszProfileName)
{
    auto* pApp = dynamic_cast<CWinAppEx*>(AfxGetApp());
    CFrameWndEx* pFrame = GetDockingFrame();
    if (pApp == nullptr || pFrame == nullptr || GetSafeHwnd() == nullptr)
        return FALSE;
    CString section = PaneSection(lpszProfileName, GetDlgCtrlID());
    int storedSide = pApp->GetSectionInt(section, L"DockSide", -1);
    // A missing value reads as -1 and ends here together with numbers outside the four sides,
    // before the pane has been changed.
    if (storedSide < 0 || storedSide > 3)
        return FALSE;
    // A side the pane or the frame no longer allows keeps the pane where it was made.
    auto side = framelayout::Side(storedSide);
    unsigned allowed = SidesOfAlignment(GetEnabledAlignment() & pFrame->GetDockingManager()->GetEnabledAlignment());
    if ((allowed & framelayout::SideBit(side)) == 0)
        side = m_dockSide;
    CRect client;
    pFrame->GetClientRect(&client);
    // The stored size is fitted to the frame as it is now, along the direction that the size
    // measures: the client width for a left or right pane, the height otherwise.
    int extent = Across(side) ? client.Width() : client.Height();
    int size = pApp->GetSectionInt(section, L"PaneSize", m_nPaneSize);
    // Set before DockToFrame, whose layout pass asks for this size.
    m_nPaneSize = framelayout::FitPaneSize(size, extent);
    if (side != m_dockSide)
        DockToFrame(side);
    // Auto-hide has precedence if both flags are stored, so at most one of the two modes is
    // restored.
    if (pApp->GetSectionInt(section, L"IsAutoHidden", 0) != 0)
        SetAutoHideMode(TRUE);
    else if (pApp->GetSectionInt(section, L"IsFloating", 0) != 0 && CanFloat()) {
        CRect stored(pApp->GetSectionInt(section, L"FloatLeft", 0), pApp->GetSectionInt(section, L"FloatTop", 0),
            pApp->GetSectionInt(section, L"FloatRight", 0), pApp->GetSectionInt(section, L"FloatBottom", 0));
        // The monitors may have changed since the rectangle was saved, so it is checked against
        // the present work areas before use.
        framelayout::Box shown =
            framelayout::BringIntoView(ToBox(stored), MonitorWorkAreas(), ::GetSystemMetrics(SM_CYSMCAPTION));
        FloatPane(ToRect(shown));
    }
    // FloatPane and DockToFrame set this field too; the restored side is written last so that it
    // holds in every branch.
    m_lastDockSide = side;
    pFrame->RecalcLayout();
    return TRUE;
}

// ---- Caption, buttons and the drag ---------------------------------------------------------

CRect CDockablePane::GetCaptionButtonRect(CaptionButton button) const
{
    int height = GetCaptionHeight();
    if (height == 0 || GetSafeHwnd() == nullptr)
        return CRect(0, 0, 0, 0);
    // Positions go by the buttons that exist, close first and then pin. Without a close button the
    // pin has index 0 and takes the first box.
    std::vector<CaptionButton> present;
    if (CanBeClosed())
        present.push_back(ButtonClose);
    if (CanAutoHide())
        present.push_back(ButtonPin);
    auto found = std::find(present.begin(), present.end(), button);
    if (found == present.end())
        return CRect(0, 0, 0, 0);
    CRect window;
    GetWindowRect(&window);
    // Coordinates count from the window's top left corner, not the client area's, because the
    // caption lies outside the client area.
    framelayout::Box caption{0, 0, window.Width(), height};
    std::vector<framelayout::Box> boxes = framelayout::CaptionButtons(caption, int(present.size()), kCaptionButton);
    return ToRect(boxes[size_t(found - present.begin())]);
}

CDockablePane::CaptionButton CDockablePane::ButtonAt(CPoint screen) const
{
    CRect window;
    GetWindowRect(&window);
    CPoint local(screen.x - window.left, screen.y - window.top);
    // A button that the pane lacks has an empty rectangle, which contains no point, so it needs no
    // test of its own.
    for (CaptionButton button : {ButtonClose, ButtonPin}) {
        if (GetCaptionButtonRect(button).PtInRect(local))
            return button;
    }
    return ButtonNone;
}

void CDockablePane::RedrawCaption()
{
    // A WM_NCPAINT whose wParam is 1 asks for the whole frame to be painted; SendMessage has it
    // done before this returns.
    if (GetSafeHwnd() != nullptr && GetCaptionHeight() > 0)
        SendMessage(WM_NCPAINT, 1, 0);
}

void CDockablePane::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    CPane::OnNcCalcSize(bCalcValidRects, lpncsp);
    RECT& client = lpncsp->rgrc[0];
    // The caption is cut from the top of the client area left by the base class. The top stops at
    // the bottom: with 10 pixels of height and a caption of 18 the client height becomes 0, not
    // -8.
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
    // The window DC has its origin at the window's corner and covers the non-client area, so the
    // caption starts at (0, 0).
    HDC hdc = ::GetWindowDC(m_hWnd);
    CDC dc;
    dc.Attach(hdc);
    CString text;
    GetWindowText(text);
    const CMFCVisualManager* pLook = CMFCVisualManager::GetInstance();
    pLook->DrawPaneCaption(&dc, caption, text);
    // The buttons' glyphs: a cross, and a pin standing (docked) or lying
    // (pinned away).
    HPEN pen = ::CreatePen(PS_SOLID, 1, pLook->Colors().captionText);
    HGDIOBJ oldPen = ::SelectObject(hdc, pen);
    CRect close = GetCaptionButtonRect(ButtonClose);
    if (!close.IsRectEmpty()) {
        CRect glyph = close;
        glyph.DeflateRect(4, 4);
        // Two passes one pixel apart make the strokes of the cross two pixels wide.
        for (int d = 0; d < 2; ++d) {
            ::MoveToEx(hdc, glyph.left + d, glyph.top, nullptr);
            ::LineTo(hdc, glyph.right + d, glyph.bottom);
            ::MoveToEx(hdc, glyph.right - 1 + d, glyph.top, nullptr);
            ::LineTo(hdc, glyph.left - 1 + d, glyph.bottom);
        }
    }
    CRect pin = GetCaptionButtonRect(ButtonPin);
    if (!pin.IsRectEmpty()) {
        CPoint c = pin.CenterPoint();
        if (m_bAutoHide) {
            ::Rectangle(hdc, c.x - 1, c.y - 3, c.x + 5, c.y + 3);
            ::MoveToEx(hdc, c.x - 1, c.y, nullptr);
            ::LineTo(hdc, c.x - 6, c.y);
            ::MoveToEx(hdc, c.x + 5, c.y - 4, nullptr);
            ::LineTo(hdc, c.x + 5, c.y + 5);
        } else {
            ::Rectangle(hdc, c.x - 3, c.y - 5, c.x + 3, c.y + 1);
            ::MoveToEx(hdc, c.x, c.y + 1, nullptr);
            ::LineTo(hdc, c.x, c.y + 6);
            ::MoveToEx(hdc, c.x - 4, c.y + 1, nullptr);
            ::LineTo(hdc, c.x + 5, c.y + 1);
        }
    }
    ::SelectObject(hdc, oldPen);
    ::DeleteObject(pen);
    // The DC came from GetWindowDC, so it is detached before dc goes out of scope and is given
    // back with ReleaseDC.
    dc.Detach();
    ::ReleaseDC(m_hWnd, hdc);
}

LRESULT CDockablePane::OnNcHitTest(CPoint point)
{
    CRect window;
    GetWindowRect(&window);
    if (GetCaptionHeight() > 0 && window.PtInRect(point) && point.y < window.top + GetCaptionHeight()) {
        switch (ButtonAt(point)) {
        case ButtonClose: return HTCLOSE;
        // The pin borrows the minimise button's code; OnNcLButtonDown turns it back into
        // ButtonPin.
        case ButtonPin: return HTMINBUTTON;
        default: return HTCAPTION;
        }
    }
    LRESULT hit = CPane::OnNcHitTest(point);
    // Outside the strip tested above, a caption answer would start a drag in OnNcLButtonDown, so
    // it is turned into a plain border.
    return hit == HTCAPTION || hit == HTNOWHERE ? HTBORDER : hit;
}

// The caption's mouse is the pane's own: the system must not move the child
// window, so none of these reach the default handling.
void CDockablePane::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    if (nHitTest == HTCLOSE || nHitTest == HTMINBUTTON) {
        m_pressedButton = nHitTest == HTCLOSE ? ButtonClose : ButtonPin;
        // Pressing a button only arms it. The capture brings the release to OnLButtonUp even when
        // the pointer has left the caption.
        SetCapture();
        return;
    }
    if (nHitTest != HTCAPTION) {
        CPane::OnNcLButtonDown(nHitTest, point);
        return;
    }
    CFrameWndEx* pFrame = GetDockingFrame();
    unsigned sides = pFrame != nullptr
        ? SidesOfAlignment(GetEnabledAlignment() & pFrame->GetDockingManager()->GetEnabledAlignment()) : 0;
    // Clearing the lowest set bit leaves something only if two or more sides are allowed: 5 & 4 is
    // 4, while 4 & 3 is 0. A pane with one side that cannot float has nowhere to be dragged.
    bool severalSides = (sides & (sides - 1)) != 0;
    if (m_bAutoHide || (!CanFloat() && !severalSides))
        return;
    CRect window;
    GetWindowRect(&window);
    // The press is a possible drag until the pointer has moved far enough, so a simple click moves
    // nothing.
    m_bDragPending = TRUE;
    m_bDragging = FALSE;
    m_ptDragStart = point;
    // The pointer's offset within the window is kept so that a floating rectangle can stay under
    // the same grip point.
    m_ptGrab = CPoint(point.x - window.left, point.y - window.top);
    SetCapture();
}

void CDockablePane::OnNcLButtonDblClk(UINT nHitTest, CPoint point)
{
    if (nHitTest == HTCAPTION) {
        // A docked pane floats where it was last floating (or where it is).
        if (CanFloat() && !m_bAutoHide && m_pMiniFrame == nullptr) {
            CRect rect = m_rectFloat;
            if (rect.IsRectEmpty()) {
                GetWindowRect(&rect);
                rect = CRect(rect.TopLeft(), FloatingSize());
            }
            FloatPane(ToRect(framelayout::BringIntoView(ToBox(rect), MonitorWorkAreas())));
        }
        return;
    }
    // The second press of a double-click is swallowed: it arms no button, so quick clicking
    // triggers the action once.
    if (nHitTest == HTCLOSE || nHitTest == HTMINBUTTON)
        return;
    CPane::OnNcLButtonDblClk(nHitTest, point);
}

void CDockablePane::OnMouseMove(UINT nFlags, CPoint point)
{
    if (::GetCapture() != m_hWnd || !m_bDragPending) {
        CPane::OnMouseMove(nFlags, point);
        return;
    }
    // Esc gives the drag up (the keyboard's focus is elsewhere: ask the key).
    if (m_bDragging && (::GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0) {
        ::ReleaseCapture();
        return;
    }
    ClientToScreen(&point);
    if (!m_bDragging) {
        // The drag begins once either axis reaches the system's threshold. If both thresholds are
        // 4, a move of (3, 3) still waits and one of (4, 0) starts it.
        if (std::abs(point.x - m_ptDragStart.x) < ::GetSystemMetrics(SM_CXDRAG)
            && std::abs(point.y - m_ptDragStart.y) < ::GetSystemMetrics(SM_CYDRAG))
            return;
        m_bDragging = TRUE;
    }
    TrackDrag(point);
}

void CDockablePane::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (::GetCapture() != m_hWnd) {
        CPane::OnLButtonUp(nFlags, point);
        return;
    }
    ClientToScreen(&point);
    // The state is copied and cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at
    // once: OnCaptureChanged would take a drag still marked as running for a cancelled one.
    CaptionButton pressed = m_pressedButton;
    BOOL bDragging = m_bDragging;
    m_pressedButton = ButtonNone;
    m_bDragPending = FALSE;
    m_bDragging = FALSE;
    ::ReleaseCapture();
    if (bDragging) {
        EndDrag(point, FALSE);
        return;
    }
    // As with ordinary buttons, releasing the mouse away from the pressed button does nothing.
    if (pressed == ButtonNone || ButtonAt(point) != pressed)
        return;
    if (pressed == ButtonClose)
        ShowPane(FALSE, FALSE, FALSE);
    else
        SetAutoHideMode(!m_bAutoHide);
}

void CDockablePane::OnCaptureChanged(CWnd* pWnd)
{
    // A drag still marked here lost its capture without a button release, through Esc or another
    // window, so it is cancelled. The point is not used in that case.
    if (m_bDragging)
        EndDrag(CPoint(0, 0), TRUE);
    m_pressedButton = ButtonNone;
    m_bDragPending = FALSE;
    m_bDragging = FALSE;
    CPane::OnCaptureChanged(pWnd);
}

CSize CDockablePane::FloatingSize() const
{
    if (!m_rectFloat.IsRectEmpty())
        return m_rectFloat.Size();
    CRect window;
    GetWindowRect(&window);
    // The height limit applies only to a pane without a floating rectangle: a docked pane of 200
    // by 900 floats at 200 by 480.
    return CSize(window.Width(), std::min(int(window.Height()), kFirstFloatHeight));
}

// Decides what a release at this screen point would do. TrackDrag uses it for the outline and
// EndDrag for the action, so the preview and the result follow the same rules. The rectangle is in
// screen coordinates and is set unless the answer is DropNowhere.
CDockablePane::DropKind CDockablePane::DropAt(CPoint screen, framelayout::Side& side, CRect& rect) const
{
    CFrameWndEx* pFrame = GetDockingFrame();
    if (pFrame == nullptr)
        return DropNowhere;
    CDockingManager* pManager = pFrame->GetDockingManager();
    CRect area = pManager->GetDockArea();
    CPoint client = screen;
    pFrame->ScreenToClient(&client);
    unsigned sides = SidesOfAlignment(GetEnabledAlignment() & pManager->GetEnabledAlignment());
    side = m_dockSide;
    // Docking is tried before floating, so near an allowed edge the pane docks even if it can
    // float.
    if (framelayout::DockSideAt(ToBox(area), client.x, client.y, sides, side)) {
        rect = ToRect(framelayout::DockOutline(ToBox(area), side, m_nPaneSize));
        pFrame->ClientToScreen(&rect);
        return DropDock;
    }
    if (!CanFloat())
        return DropNowhere;
    // With the pointer at (500, 300) and a grab offset of (40, 10), the corner lands at (460,
    // 290).
    CRect floating(CPoint(screen.x - m_ptGrab.x, screen.y - m_ptGrab.y), FloatingSize());
    rect = ToRect(framelayout::BringIntoView(ToBox(floating), MonitorWorkAreas()));
    return DropFloat;
}

void CDockablePane::TrackDrag(CPoint screen, BOOL bDockOnly)
{
    framelayout::Side side;
    CRect outline;
    DropKind kind = DropAt(screen, side, outline);
    // With bDockOnly a floating drop shows no outline, because the tool window being moved already
    // shows the place.
    if (kind == DropNowhere || (bDockOnly && kind != DropDock)) {
        if (m_pOutline != nullptr)
            m_pOutline->Hide();
        return;
    }
    if (m_pOutline == nullptr)
        m_pOutline = new CDockOutlineWnd;
    m_pOutline->Show(outline);
}

void CDockablePane::TrackFloatingMove(CPoint screen)
{
    TrackDrag(screen, TRUE);
}

// Docks a floating pane at the end of its tool window's move. FALSE means that no docking side is
// at the point and that the pane stays as it is.
BOOL CDockablePane::DockAtPointer(CPoint screen)
{
    if (m_pOutline != nullptr)
        m_pOutline->Hide();
    framelayout::Side side;
    CRect outline;
    if (DropAt(screen, side, outline) != DropDock)
        return FALSE;
    DockToFrame(side);
    return TRUE;
}

void CDockablePane::EndDrag(CPoint screen, BOOL bCancel)
{
    if (m_pOutline != nullptr)
        m_pOutline->Hide();
    // A cancelled drag needs nothing undone, since tracking moves just the outline and leaves the
    // pane in place.
    if (bCancel)
        return;
    framelayout::Side side;
    CRect rect;
    switch (DropAt(screen, side, rect)) {
    case DropDock: DockToFrame(side); break;
    case DropFloat: FloatPane(rect); break;
    case DropNowhere: break;
    }
}

LRESULT CDockablePane::OnSetText(WPARAM, LPARAM lParam)
{
    // The default handling stores the new text first; RedrawCaption paints at once and reads it
    // back from the window.
    LRESULT result = Default();
    RedrawCaption();
    if (m_pMiniFrame != nullptr)
        m_pMiniFrame->SetWindowText(reinterpret_cast<LPCTSTR>(lParam));
    return result;
}

void CDockablePane::OnDestroy()
{
    KillTimer(kSlideOutTimer);
    if (m_pOutline != nullptr)
        m_pOutline->Hide();
    if (CPaneFrameWnd* pMiniFrame = m_pMiniFrame) {
        // The link is cut on both sides before the close is posted, so neither window reaches for
        // the other while the tool window closes later.
        m_pMiniFrame = nullptr;
        pMiniFrame->ReleasePane();
        pMiniFrame->PostMessage(WM_CLOSE);
    }
    CPane::OnDestroy();
}
