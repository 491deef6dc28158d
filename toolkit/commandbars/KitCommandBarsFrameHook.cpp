// KitCommandBarsFrameHook.cpp: the frame hook — switching on and off, the
// non-client messages it answers, the region, the caption buttons and their
// tracking, the shared window-event hook — and the site's switch for it.
#include "toolkit/commandbars/KitCommandBarsFrameHook.h"

#include <shellapi.h>

#include <algorithm>

#include "platform/app/FrameWnd.h"
#include "platform/ui/DC.h"
#include "platform/ui/Wnd.h"
#include "toolkit/commandbars/CommandBarDefs.h"
#include "toolkit/commandbars/FrameMath.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitDockBar.h"
#include "toolkit/commandbars/KitFrameCaptionBar.h"
#include "toolkit/commandbars/themes/FramePaintManager.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/NotifyConnection.h"
#include "toolkit/drawing/ResourceImages.h"
#include "toolkit/drawing/WinThemeWrapper.h"

// Draws and runs a window's frame in place of the system by answering its non-client messages.
// EnableFrameTheme attaches the hook to the site's window; from then on OnHookMessage receives
// that window's messages, handles some itself and lets others through by returning 0. Two states
// steer nearly every path: whether desktop composition is on (m_bDwmEnabled), and whether the hook
// or a ribbon bar draws the caption (IsCaptionDrawnByHook). UpdateFrameRegion measures
// m_nFrameBorder, which caption height, client area and button places build on, so it has to run
// before those are used. The site holds one reference to the hook, and a running button press
// holds another.
const wchar_t* const KIT_SKINFRAMEWORK_UPDATESTATE = L"WM_SKINFRAMEWORK_UPDATESTATE";
const wchar_t* const KIT_SKINFRAMEWORK_QUERYSTATE = L"WM_SKINFRAMEWORK_QUERYSTATE";
const wchar_t* const KIT_GETFRAMEHOOK = L"WM_GETFRAMEHOOK";

UINT CKitCommandBarsFrameHook::s_nMsgGetFrameHook = 0;

namespace {

const UINT kIdleUpdateCmdUI = 0x0363;
const UINT kSystemMenuRequest = 0x0313;
#ifndef WM_DWMCOMPOSITIONCHANGED
const UINT WM_DWMCOMPOSITIONCHANGED = 0x031E;
#endif

// Each entry pairs the system command a button sends with the hit-test code it reports.
// RepositionCaptionButtons matches buttons and rules by index, so this order has to agree with
// that of framemath::CaptionButtonRules.
const struct {
    int id;
    int hitTest;
} kCaptionButtons[] = {{SC_CLOSE, HTCLOSE}, {SC_MAXIMIZE, HTMAXBUTTON}, {SC_RESTORE, HTMAXBUTTON},
    {SC_MINIMIZE, HTMINBUTTON}};

// The window-event hook all hooked frames share.
typedef HWINEVENTHOOK(WINAPI* PFNSETWINEVENTHOOK)(DWORD, DWORD, HMODULE, WINEVENTPROC, DWORD, DWORD, DWORD);
typedef BOOL(WINAPI* PFNUNHOOKWINEVENT)(HWINEVENTHOOK);
// Process-wide state: the first hooked frame sets the event hook, the last one to leave removes
// it. The counter has no lock, so frames are expected to be switched on and off from one thread.
HWINEVENTHOOK g_hWinEventHook = nullptr;
int g_nWinEventHookUsers = 0;
PFNUNHOOKWINEVENT g_pfnUnhookWinEvent = nullptr;

void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD, HWND hWnd, LONG idObject, LONG, DWORD, DWORD)
{
    // The lookup comes first so that no message is sent to windows that carry no hook. The event
    // arrives out of context, some time after it happened; if the window has gone meanwhile,
    // SendMessage yields 0 and the null check below ends the matter.
    if (idObject != OBJID_WINDOW || hWnd == nullptr || CKitHookManager::Instance().Lookup(hWnd) == nullptr)
        return;
    auto* pHook = reinterpret_cast<CKitCommandBarsFrameHook*>(
        ::SendMessageW(hWnd, ::RegisterWindowMessageW(KIT_GETFRAMEHOOK), 0, 0));
    // Setting a timer again under the same id restarts it, so a burst of reorder events ends in
    // one style refresh, 100 ms after the last of them.
    if (pHook != nullptr && !pHook->IsDwmEnabled() && (::GetWindowLongW(hWnd, GWL_STYLE) & 0x00F00000) != 0)
        ::SetTimer(hWnd, KIT_TIMER_FRAME_REFRESHSTYLE, 100, nullptr);
}

// The screen point a non-client mouse message carries.
CPoint PointOf(LPARAM lParam)
{
    // The casts to short keep the sign: on a monitor left of the primary one, a low word of 0xFFF6
    // means x = -10, not 65526.
    return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

// Turns a screen point into one counted from the window's top left corner, non-client area
// included, which is how the caption button rectangles are stored. With the window at (200, 100),
// the screen point (250, 110) becomes (50, 10).
CPoint ToWindowPoint(HWND hWnd, CPoint ptScreen)
{
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    return CPoint(ptScreen.x - rc.left, ptScreen.y - rc.top);
}

} // namespace

// ---- caption buttons ----

int CKitCommandBarsFrameHook::CControlCaptionButton::GetSelected() const
{
    return m_pFrame != nullptr && m_pFrame->GetSelected() == this;
}

int CKitCommandBarsFrameHook::CControlCaptionButton::GetPressed() const
{
    // There is one pressed flag for the whole frame, so a button counts as pressed only while it
    // is also the selected one.
    return GetSelected() && m_pFrame->IsButtonPressed();
}

// ---- construction ----

CKitCommandBarsFrameHook::CKitCommandBarsFrameHook()
    : m_nSkipNCPaint(0), m_hwndSite(nullptr), m_pRibbonBar(nullptr), m_pCommandBars(nullptr),
      m_pPaintManager(nullptr), m_bActive(TRUE), m_szFrameRegion(0, 0), m_bDelayRecalcLayout(FALSE),
      m_pCaptionButtons(new CKitControls()), m_pSelected(nullptr), m_bButtonPressed(FALSE), m_bEnabled(FALSE),
      m_nSkipNCPaintCount(0), m_nFrameBorder(0), m_bDwmEnabled(FALSE), m_bExtendOverSiteWindow(FALSE),
      m_bInUpdateFrame(FALSE), m_nMsgUpdateSkinState(::RegisterWindowMessageW(KIT_SKINFRAMEWORK_UPDATESTATE)),
      m_nMsgQuerySkinState(::RegisterWindowMessageW(KIT_SKINFRAMEWORK_QUERYSTATE)), m_pSink(new CKitNotifySink()),
      m_nRefCount(1)
{
    // RegisterWindowMessage returns the same number for the same string, so one static copy serves
    // every hook and still matches the number OnWinEvent asks for by name.
    if (s_nMsgGetFrameHook == 0)
        s_nMsgGetFrameHook = ::RegisterWindowMessageW(KIT_GETFRAMEHOOK);
    for (const auto& button : kCaptionButtons) {
        auto* pButton = new CControlCaptionButton(this);
        // The id is the command TrackCaptionButton sends as WM_SYSCOMMAND; the help id is reused
        // to carry the code OnNcHitTest returns.
        pButton->SetId(button.id);
        pButton->SetHelpId(button.hitTest);
        m_pCaptionButtons->Add(pButton);
    }
    m_pSink->Advise(GetGlobalResourceImages()->GetConnection(), KIT_NOTIFY_RESOURCEIMAGES_CHANGED,
        new CKitNotifySinkClassDelegate<CKitCommandBarsFrameHook>(this, &CKitCommandBarsFrameHook::OnSkinChanged));
}

CKitCommandBarsFrameHook::~CKitCommandBarsFrameHook()
{
    // The selection points into the button list, so it is cleared before the list is released. The
    // list pointer is nulled as well, because hit testing and repositioning check it.
    m_pSelected = nullptr;
    m_pCaptionButtons->InternalRelease();
    m_pCaptionButtons = nullptr;
    if (m_bEnabled)
        EnableFrameTheme(nullptr);
    m_pSink->Delete();
}

// The last release deletes the object, so a caller must not touch a member after this returns
// unless it holds another reference.
void CKitCommandBarsFrameHook::InternalRelease()
{
    if (--m_nRefCount == 0)
        delete this;
}

// Switches the frame off first, then gives up the site's reference, the one the constructor
// started with. If a caption button is being tracked, the object lives on until that loop drops
// its own reference.
void CKitCommandBarsFrameHook::ReleaseFromSite()
{
    EnableFrameTheme(nullptr);
    InternalRelease();
}

// ---- switching ----

void CKitCommandBarsFrameHook::EnableFrameTheme(CKitCommandBarSite* pSite)
{
    // Nothing happens when the hook already is in the wanted state. This also means that passing
    // another site while enabled does not move the hook; it must be switched off in between.
    if ((pSite != nullptr) == (m_bEnabled != FALSE))
        return;
    if (pSite == nullptr) {
        UnhookFrame();
        return;
    }
    CWnd* pFrame = pSite->GetSiteWindow();
    // A site without a window has no frame to draw: the hook stays off.
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return;
    m_pCommandBars = pSite;
    // The site's menu bar draws the caption band when it is a ribbon.
    CKitCommandBar* pMenuBar = pSite->GetMenuBar();
    // The bar is kept only if it is a ribbon and also a CKitFrameCaptionBar. Later code calls
    // through GetCaptionBar(m_pRibbonBar) without checking the result, and relies on this test.
    m_pRibbonBar = pMenuBar != nullptr && pMenuBar->IsRibbonBar() && GetCaptionBar(pMenuBar) != nullptr ? pMenuBar
                                                                                                      : nullptr;
    // Handle and enabled flag are set before SetHook, because OnHookMessage ignores messages until
    // both fit. The state message sent right after it can then be met by a query that gets the
    // answer 1.
    m_hwndSite = pFrame->GetSafeHwnd();
    m_bActive = TRUE;
    m_szFrameRegion = CSize(0, 0);
    m_pSelected = nullptr;
    m_bDelayRecalcLayout = FALSE;
    m_bButtonPressed = FALSE;
    m_bEnabled = TRUE;
    CKitHookManager::Instance().SetHook(m_hwndSite, this);
    ::SendMessageW(m_hwndSite, m_nMsgUpdateSkinState, 0, 0);
    // Has to follow the assignment of m_hwndSite, whose style the query reads, and precede the
    // branch below, as the helpers there behave differently under composition.
    m_bDwmEnabled = QueryDwmEnabled();
    if (m_bDwmEnabled)
        RemoveWindowRegion();
    else
        RefreshFrameStyle();
    // Measures m_nFrameBorder, which the WM_NCCALCSIZE caused by RecalcFrame then uses to place
    // the client area. In the other order the first calculation would work with a border of 0.
    RefreshFrameRegion();
    RecalcFrame();
    TakeWinEventHook();
}

void CKitCommandBarsFrameHook::UnhookFrame()
{
    m_pCommandBars = nullptr;
    m_pRibbonBar = nullptr;
    m_pPaintManager = nullptr;
    m_pSelected = nullptr;
    m_bDelayRecalcLayout = FALSE;
    m_bButtonPressed = FALSE;
    m_bEnabled = FALSE;
    // The hook comes off before the messages below are sent, so the window recalculates its frame
    // with its own handling and a state query is no longer answered here.
    CKitHookManager::Instance().RemoveAll(this);
    if (m_hwndSite != nullptr) {
        // The composition flag still tells which mode the frame was in; it is reset at the end,
        // after the glass margin has been taken back.
        if (m_bDwmEnabled)
            ApplyGlassTopMargin(0);
        ::SendMessageW(m_hwndSite, m_nMsgUpdateSkinState, 0, 0);
        RemoveWindowRegion();
        RecalcFrame();
        // Inside the handle check on purpose: WM_DESTROY gives up its share of the event hook and
        // clears the handle, so the share is not given back twice.
        ReleaseWinEventHook();
    }
    m_hwndSite = nullptr;
    m_bDwmEnabled = FALSE;
}

BOOL CKitCommandBarsFrameHook::QueryDwmEnabled() const
{
    // The process-wide support flag first: without it no composition call
    // is made at all.
    if (!CKitWinThemeWrapper::IsCompositionSupported() || m_hwndSite == nullptr
        || (::GetWindowLongW(m_hwndSite, GWL_STYLE) & WS_CHILD) != 0)
        return FALSE;
    // Reached for top-level windows only: a child window is treated as not composed, and the hook
    // draws its frame even when the desktop is composed.
    return CKitWinThemeWrapper::DwmIsCompositionEnabled();
}

void CKitCommandBarsFrameHook::RemoveWindowRegion()
{
    ::SetWindowRgn(m_hwndSite, nullptr, TRUE);
}

void CKitCommandBarsFrameHook::RecalcFrame()
{
    ::SetWindowPos(m_hwndSite, nullptr, 0, 0, 0, 0,
        SWP_FRAMECHANGED | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKitCommandBarsFrameHook::TakeWinEventHook()
{
    // The count goes up even when the hook is already set. With two frames it runs 1, 2; closing
    // one brings it to 1 and keeps the hook, closing the other brings it to 0 and removes it.
    if (g_nWinEventHookUsers++ > 0)
        return;
    HMODULE hUser32 = ::GetModuleHandleW(L"USER32");
    auto pfnSet = hUser32 != nullptr ? reinterpret_cast<PFNSETWINEVENTHOOK>(
                                           reinterpret_cast<void*>(::GetProcAddress(hUser32, "SetWinEventHook")))
                                     : nullptr;
    g_pfnUnhookWinEvent = hUser32 != nullptr ? reinterpret_cast<PFNUNHOOKWINEVENT>(
                                                   reinterpret_cast<void*>(::GetProcAddress(hUser32, "UnhookWinEvent")))
                                             : nullptr;
    // Without either entry point the frame works without the event hook.
    if (pfnSet != nullptr && g_pfnUnhookWinEvent != nullptr)
        g_hWinEventHook = pfnSet(EVENT_OBJECT_REORDER, EVENT_OBJECT_REORDER, nullptr, &OnWinEvent,
            ::GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
}

void CKitCommandBarsFrameHook::ReleaseWinEventHook()
{
    // The test for zero keeps the count from going negative when there is nothing to release.
    if (g_nWinEventHookUsers == 0 || --g_nWinEventHookUsers > 0)
        return;
    if (g_hWinEventHook != nullptr && g_pfnUnhookWinEvent != nullptr)
        g_pfnUnhookWinEvent(g_hWinEventHook);
    g_hWinEventHook = nullptr;
}

void CKitCommandBarsFrameHook::OnSkinChanged(DWORD, WPARAM, LPARAM)
{
    // Under composition the hook draws no frame, so changed images need no repaint here.
    if (m_hwndSite == nullptr || !::IsWindow(m_hwndSite) || !m_bEnabled || m_bDwmEnabled)
        return;
    // Metrics are refreshed before the redraw, which would otherwise use sizes taken from the
    // previous images.
    if (CKitPaintManager* pPaintManager = GetPaintManager())
        pPaintManager->RefreshMetrics();
    RedrawFrame();
}

// ---- queries ----

CWnd* CKitCommandBarsFrameHook::GetSite() const
{
    return m_hwndSite != nullptr ? CWnd::FromHandle(m_hwndSite) : nullptr;
}

CKitPaintManager* CKitCommandBarsFrameHook::GetPaintManager() const
{
    // The site's paint manager wins while there is a site; without one, the hook's own is used if
    // set, else the global one.
    if (m_pCommandBars != nullptr)
        return m_pCommandBars->GetPaintManager();
    return m_pPaintManager != nullptr ? m_pPaintManager : GetGlobalPaintManager();
}

CKitFramePaintManager* CKitCommandBarsFrameHook::GetFramePaintManager() const
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    return pPaintManager != nullptr ? pPaintManager->GetFramePaintManager() : nullptr;
}

CKitFrameCaptionBar* CKitCommandBarsFrameHook::GetCaptionBar(CKitCommandBar* pBar)
{
    return dynamic_cast<CKitFrameCaptionBar*>(pBar);
}

// The height is counted from the window's top edge, so the border is part of it: a caption of 22
// under a border of 4 gives 26. The result is right only once UpdateFrameRegion has measured the
// border.
int CKitCommandBarsFrameHook::GetCaptionHeight() const
{
    if (!IsCaptionDrawnByHook())
        return GetCaptionBar(m_pRibbonBar)->GetFrameCaptionHeight() + m_nFrameBorder;
    CKitFramePaintManager* pFrame = GetFramePaintManager();
    return (pFrame != nullptr ? pFrame->GetCaptionHeight() : ::GetSystemMetrics(SM_CYCAPTION)) + m_nFrameBorder;
}

BOOL CKitCommandBarsFrameHook::IsCaptionDrawnByHook() const
{
    // The hook takes over the caption when there is no ribbon, when it is hidden, or when it
    // currently leaves the caption undrawn. A FALSE result therefore guarantees a non-null
    // m_pRibbonBar, which GetCaptionHeight and GetGlassTopMargin depend on.
    if (m_pRibbonBar == nullptr || !::IsWindowVisible(m_pRibbonBar->GetSafeHwnd())
        || !GetCaptionBar(m_pRibbonBar)->IsFrameCaptionDrawn())
        return TRUE;
    const DWORD style = ::GetWindowLongW(m_hwndSite, GWL_STYLE);
    // A minimised child window gets its caption from the hook even if it has a ribbon.
    return (style & WS_CHILD) != 0 && (style & WS_MINIMIZE) != 0;
}

// Tells whether a visible status bar is drawn as part of the frame, which takes both theme flags.
// It hands back the height alone; pHeight may be null, and is left untouched when the answer is
// FALSE.
BOOL CKitCommandBarsFrameHook::GetStatusBarRect(int* pHeight) const
{
    CKitFramePaintManager* pFrame = GetFramePaintManager();
    CKitPaintManager* pPaintManager = GetPaintManager();
    if (pFrame == nullptr || !pFrame->m_bFrameStatusBar || pPaintManager == nullptr
        || !pPaintManager->m_bThemedStatusBar)
        return FALSE;
    HWND hStatus = ::GetDlgItem(m_hwndSite, KIT_FRAME_STATUSBAR_ID);
    if (hStatus == nullptr || !::IsWindowVisible(hStatus))
        return FALSE;
    RECT rc;
    ::GetWindowRect(hStatus, &rc);
    if (pHeight != nullptr)
        *pHeight = rc.bottom - rc.top;
    return TRUE;
}

// In this state UpdateFrameRegion removes the region and WM_NCPAINT draws nothing.
BOOL CKitCommandBarsFrameHook::IsMaximizedMDIChild() const
{
    return (::GetWindowLongW(m_hwndSite, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0 && ::IsZoomed(m_hwndSite);
}

BOOL AFXAPI CKitCommandBarsFrameHook::IsTaskbarAutoHide()
{
    APPBARDATA abd = {};
    abd.cbSize = sizeof(abd);
    return (::SHAppBarMessage(ABM_GETSTATE, &abd) & ABS_AUTOHIDE) != 0;
}

CKitControl* CKitCommandBarsFrameHook::HitTestCaptionButton(CPoint point) const
{
    for (int i = 0; m_pCaptionButtons != nullptr && i < m_pCaptionButtons->GetCount(); ++i) {
        CKitControl* pButton = m_pCaptionButtons->GetAt(i);
        // Disabled buttons are passed over, so a click on a greyed close button falls through to
        // the caption. Maximize and restore share a hit code; the visibility set by
        // RepositionCaptionButtons tells them apart.
        if (pButton->IsVisible() && pButton->GetEnabled() && pButton->GetRect().PtInRect(point))
            return pButton;
    }
    return nullptr;
}

// ---- operations ----

void CKitCommandBarsFrameHook::DelayRecalcFrameLayout()
{
    // Several calls before the message arrives cost one layout: the first message clears the flag,
    // and the ones after it find nothing to do.
    m_bDelayRecalcLayout = TRUE;
    if (m_hwndSite != nullptr)
        ::PostMessageW(m_hwndSite, kIdleUpdateCmdUI, 0, 0);
}

void CKitCommandBarsFrameHook::RecalcFrameLayout()
{
    // Cleared first, so that an idle message handled during the work below does not start the
    // layout again.
    m_bDelayRecalcLayout = FALSE;
    // No real window size equals (0, 0), so the next size check sees a change and rebuilds the
    // region.
    m_szFrameRegion = CSize(0, 0);
    if (m_hwndSite == nullptr)
        return;
    RecalcFrame();
    if (m_pRibbonBar != nullptr)
        GetCaptionBar(m_pRibbonBar)->OnFrameRecalculated();
    CWnd* pSite = CWnd::FromHandlePermanent(m_hwndSite);
    // A frame window lays out its own bars and view. Any other window is sent WM_SIZE with its
    // present client size, which makes it arrange its contents as after a real resize.
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(pSite)) {
        pFrame->RecalcLayout();
    } else {
        RECT rc;
        ::GetClientRect(m_hwndSite, &rc);
        ::SendMessageW(m_hwndSite, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.right, rc.bottom));
    }
}

void CKitCommandBarsFrameHook::RedrawFrame()
{
    // Draws at once into the window's own device context instead of invalidating, so callers may
    // use it in the middle of a message. Under composition or while hidden it does nothing.
    if (m_hwndSite == nullptr || m_bDwmEnabled || !::IsWindowVisible(m_hwndSite))
        return;
    HDC hDC = ::GetWindowDC(m_hwndSite);
    DrawFrameInto(hDC);
    ::ReleaseDC(m_hwndSite, hDC);
}

void CKitCommandBarsFrameHook::RedrawRibbonBar()
{
    // Through the bar's own redraw: its cached picture is out of date too.
    if (m_pRibbonBar != nullptr && m_pRibbonBar->GetSafeHwnd() != nullptr)
        m_pRibbonBar->Redraw(nullptr, FALSE);
}

void CKitCommandBarsFrameHook::DrawRibbonFrameEdges(CDC* pDC)
{
    if (m_pRibbonBar != nullptr)
        GetCaptionBar(m_pRibbonBar)->DrawFrameCaptionEdges(pDC);
}

// Asks the composition code what lies at a screen point. HTNOWHERE stands both for "composition is
// off" and for "the system has no answer here".
LRESULT CKitCommandBarsFrameHook::CompositionHitTest(CPoint ptScreen) const
{
    LRESULT lResult = HTNOWHERE;
    if (!m_bDwmEnabled || m_hwndSite == nullptr
        || !CKitWinThemeWrapper::DwmDefWindowProc(
            m_hwndSite, WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x, ptScreen.y), &lResult))
        return HTNOWHERE;
    return lResult;
}

void CKitCommandBarsFrameHook::UpdateFrameRegion(int cx, int cy, BOOL bForce)
{
    // SetWindowRgn makes the window send position messages, and WM_WINDOWPOSCHANGED can lead back
    // here through RefreshFrameRegion. The flag breaks that circle.
    if (m_bInUpdateFrame || m_hwndSite == nullptr)
        return;
    if (m_szFrameRegion == CSize(cx, cy) && !bForce)
        return;
    m_bInUpdateFrame = TRUE;
    const DWORD style = ::GetWindowLongW(m_hwndSite, GWL_STYLE), exStyle = ::GetWindowLongW(m_hwndSite, GWL_EXSTYLE);
    // The window size is passed in as if it were a client area; only the growth to the left
    // matters. If the left edge comes back as -8, the border is 8 wide.
    RECT rc = {0, 0, cx, cy};
    ::AdjustWindowRectEx(&rc, style, FALSE, exStyle);
    m_nFrameBorder = -rc.left;
    if (m_bDwmEnabled) {
        // Under composition a window that is not maximised uses a fixed border of 4 in place of
        // the measured one. It is set before ExtendGlass, because the glass margin includes the
        // caption height and with it the border.
        if ((style & WS_MAXIMIZE) == 0)
            m_nFrameBorder = 4;
        ExtendGlass();
    } else if (IsMaximizedMDIChild()) {
        ::SetWindowRgn(m_hwndSite, nullptr, TRUE);
    } else {
        HRGN hRgn = nullptr;
        if ((style & WS_MAXIMIZE) != 0) {
            // A maximised window reaches past the screen by its border, so the region cuts that
            // strip off. With a border of 8, a window of 1936 by 1056 keeps the area from (8, 8)
            // to (1928, 1048). A client edge counts in the measured border and is taken out again.
            const int b = (exStyle & WS_EX_CLIENTEDGE) != 0 ? m_nFrameBorder - 2 : m_nFrameBorder;
            hRgn = ::CreateRectRgn(b, b, cx - b, cy - b);
        } else if (CKitFramePaintManager* pFrame = GetFramePaintManager()) {
            hRgn = pFrame->CalcFrameRegion(this, cx, cy);
        }
        // The window takes the region over (null: no region).
        ::SetWindowRgn(m_hwndSite, hRgn, TRUE);
    }
    // Remembered for the early return above and for the size checks in OnSizeOrStyle and
    // WM_WINDOWPOSCHANGING.
    m_szFrameRegion = CSize(cx, cy);
    m_bInUpdateFrame = FALSE;
}

void CKitCommandBarsFrameHook::RefreshFrameRegion()
{
    if (m_hwndSite == nullptr || !::IsWindow(m_hwndSite))
        return;
    RECT rc;
    ::GetWindowRect(m_hwndSite, &rc);
    // Forced, since a new style or mode can change border and region while the size stays the
    // same.
    UpdateFrameRegion(rc.right - rc.left, rc.bottom - rc.top, TRUE);
}

// Adds up how far the glass reaches down from the top. With a caption height of 26 and a top dock
// bar 30 high that is to lie on glass, the margin is 56. A ribbon that draws the caption itself on
// a frame that is not flat starts from 0.
int CKitCommandBarsFrameHook::GetGlassTopMargin() const
{
    int top = 0;
    if (IsCaptionDrawnByHook()) {
        top = GetCaptionHeight();
    } else {
        // A ribbon on a flat frame has its tab row on the glass too.
        CKitFramePaintManager* pFrame = GetFramePaintManager();
        // Reached only when a ribbon draws the caption, so m_pRibbonBar is not null here.
        if (pFrame != nullptr && pFrame->IsFlatFrame())
            top += GetCaptionBar(m_pRibbonBar)->GetFrameTabRowHeight() + 1;
    }
    if (m_bExtendOverSiteWindow && m_pCommandBars != nullptr) {
        CKitDockBar* pDockBar = m_pCommandBars->GetDockBarAt(barTop);
        if (pDockBar != nullptr && pDockBar->GetSafeHwnd() != nullptr) {
            RECT rc;
            ::GetWindowRect(pDockBar->GetSafeHwnd(), &rc);
            top += rc.bottom - rc.top;
        }
    }
    return top;
}

// Takes effect at once only on a composed frame that is switched on; otherwise the stored value is
// read the next time the glass is extended.
void CKitCommandBarsFrameHook::SetExtendOverSiteWindow(BOOL bExtend)
{
    if (m_bExtendOverSiteWindow == bExtend)
        return;
    m_bExtendOverSiteWindow = bExtend;
    if (m_bEnabled && m_bDwmEnabled)
        ExtendGlass();
}

void CKitCommandBarsFrameHook::ExtendGlass()
{
    ApplyGlassTopMargin(GetGlassTopMargin());
}

void CKitCommandBarsFrameHook::ApplyGlassTopMargin(int nTop)
{
    if (m_hwndSite == nullptr)
        return;
    CKitWinThemeWrapper::DwmExtendFrameIntoClientArea(m_hwndSite, 0, 0, nTop, 0);
}

void CKitCommandBarsFrameHook::RefreshFrameStyle()
{
    if (m_bDwmEnabled || m_hwndSite == nullptr)
        return;
    const DWORD dwStyle = ::GetWindowLongW(m_hwndSite, GWL_STYLE);
    const DWORD dwRemove = WS_DLGFRAME | WS_VSCROLL | WS_HSCROLL;
    if ((dwStyle & dwRemove) != 0) {
        // The system keeps no caption or scroll bars of its own to draw over
        // ours; the style comes back at once, unnoticed by the window.
        ++m_nSkipNCPaint;
        ::SetWindowLongW(m_hwndSite, GWL_STYLE, dwStyle & ~dwRemove);
        // A throwaway copy: the result is not used. While m_nSkipNCPaint is above zero
        // OnHookMessage lets WM_NCCALCSIZE through, so the calculation is made for the reduced
        // style.
        RECT rc;
        ::GetWindowRect(m_hwndSite, &rc);
        ::SendMessageW(m_hwndSite, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rc));
        ::SetWindowLongW(m_hwndSite, GWL_STYLE, dwStyle);
        --m_nSkipNCPaint;
    }
    // Runs even when no style bit had to be removed, so each call outside composition ends with a
    // fresh frame.
    RedrawFrame();
}

void CKitCommandBarsFrameHook::RepositionCaptionButtons()
{
    if (m_hwndSite == nullptr || m_pCaptionButtons == nullptr)
        return;
    const DWORD style = ::GetWindowLongW(m_hwndSite, GWL_STYLE), exStyle = ::GetWindowLongW(m_hwndSite, GWL_EXSTYLE);
    framemath::WindowTraits traits;
    traits.sysMenu = (style & WS_SYSMENU) != 0;
    traits.toolWindow = (exStyle & WS_EX_TOOLWINDOW) != 0;
    traits.maximizeBox = (style & WS_MAXIMIZEBOX) != 0;
    traits.minimizeBox = (style & WS_MINIMIZEBOX) != 0;
    traits.maximized = (style & WS_MAXIMIZE) != 0;
    traits.minimized = (style & WS_MINIMIZE) != 0;
    if (traits.sysMenu) {
        // Close can be greyed in the system menu while the window style says nothing of it, so the
        // menu is asked. GetMenuState returns -1 when the item is missing; that value has all bits
        // set and must be ruled out before the flags are tested.
        HMENU hMenu = ::GetSystemMenu(m_hwndSite, FALSE);
        const UINT state = hMenu != nullptr ? ::GetMenuState(hMenu, SC_CLOSE, MF_BYCOMMAND) : UINT(-1);
        traits.closeDisabled = state != UINT(-1) && (state & (MF_GRAYED | MF_DISABLED)) != 0;
    }
    const std::vector<framemath::ButtonRule> rules = framemath::CaptionButtonRules(traits);
    std::vector<bool> visible;
    for (const auto& rule : rules)
        visible.push_back(rule.visible);
    RECT rcWindow;
    ::GetWindowRect(m_hwndSite, &rcWindow);
    // Places are computed from the current width, border and caption height, so this has to run
    // after UpdateFrameRegion whenever the size changed. The visibility list goes in too, and the
    // results are used by button index.
    const std::vector<framemath::Rect> rects =
        framemath::CaptionButtonRects(rcWindow.right - rcWindow.left, m_nFrameBorder, GetCaptionHeight(), visible);
    for (int i = 0; i < framemath::kCaptionButtonCount && i < m_pCaptionButtons->GetCount(); ++i) {
        CKitControl* pButton = m_pCaptionButtons->GetAt(i);
        // Only the generic hide flag is switched; reasons for hiding set elsewhere stay in force.
        const DWORD hide = rules[size_t(i)].visible ? pButton->GetHideFlags() & ~HideFlagGeneric
                                                   : pButton->GetHideFlags() | HideFlagGeneric;
        pButton->SetHideFlags(hide);
        pButton->SetEnabled(rules[size_t(i)].enabled);
        pButton->SetHelpId(rules[size_t(i)].hitTest);
        const framemath::Rect& rc = rects[size_t(i)];
        pButton->SetRect(CRect(rc.left, rc.top, rc.right, rc.bottom));
    }
}

// Changes the highlighted button and redraws only if it really changed, as this runs on every
// non-client mouse move. The polling timer runs as long as a button is hot.
void CKitCommandBarsFrameHook::SetHotButton(CKitControl* pButton)
{
    if (m_pSelected == pButton)
        return;
    m_pSelected = pButton;
    RedrawFrame();
    if (pButton != nullptr)
        ::SetTimer(m_hwndSite, KIT_TIMER_CAPTION_HOT, 50, nullptr);
    else
        ::KillTimer(m_hwndSite, KIT_TIMER_CAPTION_HOT);
}

void CKitCommandBarsFrameHook::TrackCaptionButton(CKitControl* pButton)
{
    // A message dispatched below may close the frame, and its site then lets
    // the hook go: the loop's reference keeps it (and its buttons) alive.
    InternalAddRef();
    // A copy of the handle, because WM_DESTROY clears m_hwndSite when the window is closed from
    // inside the loop.
    HWND hWnd = m_hwndSite;
    ::SetCapture(hWnd);
    m_pSelected = pButton;
    m_bButtonPressed = TRUE;
    RedrawFrame();
    BOOL bClick = FALSE;
    // Losing the capture, for instance to another window, ends the loop with bClick still FALSE,
    // so the press is dropped.
    while (::GetCapture() == hWnd) {
        MSG msg;
        // GetMessage returns 0 for WM_QUIT. The quit is posted again so that the outer message
        // loop sees it as well and the program can end.
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_MOUSEMOVE) {
            // The point of the message itself decides: a release that comes
            // without a move to its place is still judged where it happened.
            const BOOL bInside = pButton->GetRect().PtInRect(ToWindowPoint(hWnd, msg.pt));
            // Dragging off the button shows it released, and dragging back shows it pressed again;
            // the frame is redrawn only at the crossing.
            if (bInside != m_bButtonPressed) {
                m_bButtonPressed = bInside;
                RedrawFrame();
            }
            if (msg.message == WM_LBUTTONUP) {
                bClick = m_bButtonPressed;
                break;
            }
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    // State is reset before the capture is released and before the command is sent, since closing
    // or minimising the window may run a good deal of code that looks at it.
    m_bButtonPressed = FALSE;
    m_pSelected = nullptr;
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    RedrawFrame();
    // Only while the hook still runs that window's caption buttons.
    if (bClick && m_bEnabled && m_hwndSite == hWnd && ::IsWindow(hWnd))
        ::SendMessageW(hWnd, WM_SYSCOMMAND, static_cast<WPARAM>(pButton->GetId()), 0);
    // Has to be the last statement: if the site let go during the loop or the command, this
    // deletes the hook.
    InternalRelease();
}

// ---- the window procedure ----

LRESULT CKitCommandBarsFrameHook::OnNcHitTest(HWND hWnd, CPoint point)
{
    CKitHookManager& hooks = CKitHookManager::Instance();
    const CPoint pt = ToWindowPoint(hWnd, point);
    const BOOL bByHook = IsCaptionDrawnByHook();
    if (!bByHook && !m_bDwmEnabled) {
        LRESULT result = hooks.Default();
        const DWORD style = ::GetWindowLongW(hWnd, GWL_STYLE);
        RECT rc;
        ::GetWindowRect(hWnd, &rc);
        // With a client edge, the system reports the last pixel row as plain border. Turning it
        // into HTBOTTOM lets a sizable window be resized there: in a window 600 high, that is y =
        // 599.
        if ((::GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0 && (style & WS_THICKFRAME) != 0
            && !::IsIconic(hWnd) && result == HTBORDER && pt.y == rc.bottom - rc.top - 1)
            result = HTBOTTOM;
        return result;
    }
    if (bByHook && !m_bDwmEnabled) {
        LRESULT result = hooks.Default();
        // The system reports its buttons where it would put them, not where the hook draws them,
        // so those places count as caption unless one of the hook's own buttons is hit next.
        if (result == HTMINBUTTON || result == HTMAXBUTTON || result == HTCLOSE || result == HTHELP)
            result = HTCAPTION;
        if (CKitControl* pButton = HitTestCaptionButton(pt))
            return pButton->GetHelpId();
        // The client area is cut by the hook, so the system may find nothing in the caption band.
        // With small icons 16 wide, x from 0 to 22 is the system menu if the window has one, and
        // the rest is caption.
        if (result == HTNOWHERE && pt.y < GetCaptionHeight())
            result = pt.x < ::GetSystemMetrics(SM_CXSMICON) + 7 && (::GetWindowLongW(hWnd, GWL_STYLE) & WS_SYSMENU)
                ? HTSYSMENU
                : HTCAPTION;
        return result;
    }
    // A ribbon draws the caption on glass: the system answers over it.
    LRESULT result = hooks.Default();
    // Arrived at with a ribbon on glass only, as the WM_NCHITTEST case leaves the other composed
    // frames to the system. The default answer stands unless the point is in the caption band and
    // the composition code claims it.
    LRESULT dwmResult = 0;
    if (pt.y < GetCaptionHeight()
        && CKitWinThemeWrapper::DwmDefWindowProc(hWnd, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y), &dwmResult))
        result = dwmResult;
    return result;
}

// Returning 1 means the message is done and lResult is its answer; 0 lets it go on to the window.
// Where work must follow the window's own handling, the case calls hooks.Default() itself, then
// acts, then returns 1.
int CKitCommandBarsFrameHook::OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam,
    LRESULT& lResult)
{
    if (!m_bEnabled || hWnd != m_hwndSite)
        return 0;
    CKitHookManager& hooks = CKitHookManager::Instance();

    // The frame messages the hook causes itself are swallowed.
    if (m_nSkipNCPaint > 0 && !m_bDwmEnabled) {
        if (nMessage == WM_WINDOWPOSCHANGING) {
            // Without this flag the temporary style change sets off no new frame calculation.
            reinterpret_cast<WINDOWPOS*>(lParam)->flags &= ~SWP_FRAMECHANGED;
            return 1;
        }
        if (nMessage == WM_WINDOWPOSCHANGED || nMessage == WM_STYLECHANGING || nMessage == WM_STYLECHANGED
            || nMessage == WM_NCPAINT)
            return 1;
    }
    if (nMessage == s_nMsgGetFrameHook) {
        lResult = reinterpret_cast<LRESULT>(this);
        return 1;
    }
    if (nMessage == m_nMsgQuerySkinState) {
        lResult = 1;
        return 1;
    }

    switch (nMessage) {
    case WM_WINDOWPOSCHANGING: {
        const auto* pPos = reinterpret_cast<const WINDOWPOS*>(lParam);
        // A size change is followed by WM_SIZE, which repositions the buttons and redraws.
        // Skipping the next WM_NCPAINT saves drawing the frame once with the old layout.
        if ((pPos->flags & SWP_NOSIZE) == 0 && CSize(pPos->cx, pPos->cy) != m_szFrameRegion
            && (::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD) == 0)
            m_nSkipNCPaintCount = 1;
        return 0;
    }
    case WM_SIZE:
    case WM_STYLECHANGED:
        OnSizeOrStyle(hWnd, nMessage, wParam);
        return 0;
    case WM_SETTEXT:
        // The window has to store the new text first, or the frame would be drawn with the old
        // title. A ribbon gets a full layout instead, since the title is part of what it draws.
        lResult = hooks.Default();
        if (IsCaptionDrawnByHook())
            RedrawFrame();
        else if (m_pRibbonBar != nullptr)
            RecalcFrameLayout();
        return 1;
    case WM_WINDOWPOSCHANGED:
        if ((reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_FRAMECHANGED) != 0 && !m_bInUpdateFrame)
            RefreshFrameRegion();
        return 0;
    case WM_NCCALCSIZE:
        if (m_nSkipNCPaint > 0)
            return 0;
        lResult = OnNcCalcSize(hWnd, wParam, lParam);
        return 1;
    case WM_NCHITTEST:
        if (m_bDwmEnabled && IsCaptionDrawnByHook())
            return 0;
        lResult = OnNcHitTest(hWnd, PointOf(lParam));
        return 1;
    case WM_NCACTIVATE:
        return m_bDwmEnabled ? 0 : OnNcActivate(hWnd, wParam, lParam, lResult);
    case WM_NCMOUSEMOVE:
        if (IsCaptionDrawnByHook() && !m_bDwmEnabled)
            SetHotButton(HitTestCaptionButton(ToWindowPoint(hWnd, PointOf(lParam))));
        return 0;
    case WM_NCLBUTTONDOWN:
        if (IsCaptionDrawnByHook() && !m_bDwmEnabled) {
            if (CKitControl* pButton = HitTestCaptionButton(ToWindowPoint(hWnd, PointOf(lParam)))) {
                // Returning 1 afterwards keeps the system from starting its own button tracking
                // for the same click.
                TrackCaptionButton(pButton);
                lResult = 0;
                return 1;
            }
        }
        return 0;
    case WM_NCRBUTTONUP:
        if (IsCaptionDrawnByHook() && !m_bDwmEnabled && wParam == HTCAPTION) {
            SetHotButton(nullptr);
            ::SendMessageW(hWnd, kSystemMenuRequest, 0, lParam);
            return 1;
        }
        return 0;
    case WM_TIMER:
        return OnTimer(hWnd, wParam);
    case WM_DWMCOMPOSITIONCHANGED:
        OnCompositionChanged();
        return 0;
    case WM_GETMINMAXINFO:
        if (m_bDwmEnabled)
            return 0;
        // The defaults are filled in first; OnGetMinMaxInfo then raises the minimum over them.
        lResult = hooks.Default();
        OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        return 1;
    case WM_NCPAINT:
        if (m_bDwmEnabled)
            return 0;
        lResult = 0;
        if (m_nSkipNCPaintCount > 0)
            --m_nSkipNCPaintCount;
        else if (!IsMaximizedMDIChild()) {
            RepositionCaptionButtons();
            RedrawFrame();
        }
        return 1;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of the command for itself, so they are masked off
        // before comparing.
        if (!m_bDwmEnabled && (wParam & 0xFFF0) == SC_MINIMIZE && (::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD)) {
            lResult = hooks.Default();
            RedrawFrame();
            return 1;
        }
        return 0;
    case WM_PRINT:
        if (m_bDwmEnabled)
            return 0;
        lResult = hooks.Default();
        if ((lParam & PRF_NONCLIENT) != 0)
            DrawFrameInto(reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_DESTROY:
        // The window goes (the hook manager drops it with its last message):
        // nothing of the hook may reach its handle later.
        m_bEnabled = FALSE;
        // Uses the shared count, so it runs here and not again later: with the flag off, a
        // following EnableFrameTheme(nullptr) returns at once.
        ReleaseWinEventHook();
        m_hwndSite = nullptr;
        m_pSelected = nullptr;
        return 0;
    default:
        // Returns 0 even after the layout, so the window still gets its idle message.
        if (nMessage == kIdleUpdateCmdUI && m_bDelayRecalcLayout)
            RecalcFrameLayout();
        return 0;
    }
}

void CKitCommandBarsFrameHook::OnSizeOrStyle(HWND hWnd, UINT nMessage, WPARAM wParam)
{
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    const CSize size(rc.right - rc.left, rc.bottom - rc.top);
    // A style change is handled even at the same size, because it can alter the border. Region
    // first, then buttons, then drawing: each step uses what the one before it set.
    if (size != m_szFrameRegion || nMessage == WM_STYLECHANGED) {
        UpdateFrameRegion(size.cx, size.cy, nMessage == WM_STYLECHANGED);
        RepositionCaptionButtons();
        RedrawFrame();
    }
    // A maximised window minimised is no longer maximised.
    const LONG style = ::GetWindowLongW(hWnd, GWL_STYLE);
    if (nMessage == WM_SIZE && wParam == SIZE_MINIMIZED && (style & WS_MAXIMIZE) != 0)
        ::SetWindowLongW(hWnd, GWL_STYLE, style & ~WS_MAXIMIZE);
}

LRESULT CKitCommandBarsFrameHook::OnNcCalcSize(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    // In both forms the rectangle holds the window on entry and has to hold the client area on
    // return; with wParam set it is the first of the three in the structure.
    RECT* pRect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
    const DWORD style = ::GetWindowLongW(hWnd, GWL_STYLE);
    const BOOL bMaximized = (style & WS_MAXIMIZE) != 0;
    // The task bar shows when the pointer reaches the screen's last row.
    const BOOL bAutoHide = bMaximized && (style & WS_CHILD) == 0 && IsTaskbarAutoHide();
    if (m_bDwmEnabled) {
        // Kept because the default handling overwrites the rectangle in place. With a ribbon, the
        // client area is then moved back up to the window's top, so that the ribbon lies where the
        // system's caption would be.
        const RECT rcWindow = *pRect;
        const LRESULT lResult = CKitHookManager::Instance().Default();
        if (!IsCaptionDrawnByHook())
            pRect->top = rcWindow.top;
        // Gives up one row at the bottom, so the window does not cover the one that brings the
        // hidden task bar back.
        if (bAutoHide)
            pRect->bottom -= 1;
        return lResult;
    }
    framemath::ClientInput in;
    in.window = {pRect->left, pRect->top, pRect->right, pRect->bottom};
    in.borderWidth = m_nFrameBorder;
    in.captionHeight = GetCaptionHeight();
    in.captionByHook = IsCaptionDrawnByHook() != FALSE;
    in.statusBarInFrame = GetStatusBarRect(nullptr) != FALSE;
    in.maximized = bMaximized != FALSE;
    in.autoHideTaskbar = bAutoHide != FALSE;
    const framemath::Rect rc = framemath::ClientInsideFrame(in);
    *pRect = {rc.left, rc.top, std::max(rc.right, rc.left), std::max(rc.bottom, rc.top)};
    return 0;
}

int CKitCommandBarsFrameHook::OnNcActivate(HWND hWnd, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    const BOOL bEnabled = ::IsWindowEnabled(hWnd);
    // A window told to stay active (a popup of it has the activation)
    // keeps the active look.
    CWnd* pPermanent = CWnd::FromHandlePermanent(hWnd);
    const BOOL bStayActive = pPermanent != nullptr && (pPermanent->m_nFlags & WF_STAYACTIVE) != 0;
    // A disabled window looks inactive whatever was asked for. Otherwise the stay-active flag wins
    // over wParam: a message with wParam 0 still leaves the active look.
    const BOOL bActive = !bEnabled ? FALSE : bStayActive ? TRUE : wParam != 0;
    // Nothing to draw yet: the state is noted for the first painting and the message goes on
    // unchanged.
    if (!::IsWindowVisible(hWnd)) {
        m_bActive = bActive;
        return 0;
    }
    // The system's activation drawing runs without the sizing frame, its
    // style changes unnoticed.
    ++m_nSkipNCPaint;
    const LONG style = ::GetWindowLongW(hWnd, GWL_STYLE);
    if ((style & WS_THICKFRAME) != 0)
        ::SetWindowLongW(hWnd, GWL_STYLE, style & ~WS_THICKFRAME);
    CKitHookManager& hooks = CKitHookManager::Instance();
    // The default handling is given the corrected state, so the system agrees with what the hook
    // draws.
    lResult = bEnabled ? hooks.Default(bActive, lParam) : hooks.Default();
    if ((style & WS_THICKFRAME) != 0)
        ::SetWindowLongW(hWnd, GWL_STYLE, style);
    --m_nSkipNCPaint;
    if (bActive != m_bActive) {
        m_bActive = bActive;
        RepositionCaptionButtons();
        RedrawFrame();
        // The ribbon shows the active state in its caption part and is not covered by RedrawFrame.
        RedrawRibbonBar();
    } else {
        // The system's own activation drawing may have covered ours.
        RedrawFrame();
    }
    return 1;
}

int CKitCommandBarsFrameHook::OnTimer(HWND hWnd, WPARAM nIDEvent)
{
    // Works as a one-shot: the timer is stopped after its first tick, and the next reorder event
    // starts it anew.
    if (nIDEvent == KIT_TIMER_FRAME_REFRESHSTYLE) {
        RefreshFrameStyle();
        ::KillTimer(hWnd, KIT_TIMER_FRAME_REFRESHSTYLE);
        return 1;
    }
    if (nIDEvent != KIT_TIMER_CAPTION_HOT || m_bDwmEnabled)
        return 0;
    // The pointer left the hot button without a non-client move telling us.
    POINT pt;
    ::GetCursorPos(&pt);
    // While a button is being tracked the window has the capture, and the selection must survive
    // the pointer leaving the button.
    if (::GetCapture() == nullptr && HitTestCaptionButton(ToWindowPoint(hWnd, pt)) == nullptr) {
        m_pSelected = nullptr;
        RedrawFrame();
        ::KillTimer(hWnd, KIT_TIMER_CAPTION_HOT);
    }
    return 1;
}

void CKitCommandBarsFrameHook::OnCompositionChanged()
{
    const BOOL bDwm = QueryDwmEnabled();
    if (bDwm == m_bDwmEnabled)
        return;
    // Set before the calls below, as RefreshFrameStyle does nothing while the flag says composed.
    // RecalcFrame at the end raises WM_WINDOWPOSCHANGED, which builds the glass margin or the
    // region for the new mode.
    m_bDwmEnabled = bDwm;
    RemoveWindowRegion();
    if (!bDwm)
        RefreshFrameStyle();
    RecalcFrame();
}

void CKitCommandBarsFrameHook::OnGetMinMaxInfo(MINMAXINFO* pInfo)
{
    const framemath::Size size = framemath::MinimumTrackSize(GetCaptionHeight(), m_nFrameBorder,
        ::GetSystemMetrics(SM_CXEDGE), ::GetSystemMetrics(SM_CYSIZE));
    // Only ever raises the limit: a minimum of 120 with a computed 160 becomes 160, while a larger
    // one set by the window stays.
    pInfo->ptMinTrackSize.x = std::max<LONG>(pInfo->ptMinTrackSize.x, size.cx);
    pInfo->ptMinTrackSize.y = std::max<LONG>(pInfo->ptMinTrackSize.y, size.cy);
}

void CKitCommandBarsFrameHook::DrawFrameInto(HDC hDC)
{
    CKitFramePaintManager* pFrame = GetFramePaintManager();
    if (pFrame == nullptr || hDC == nullptr)
        return;
    CDC dc;
    dc.Attach(hDC);
    pFrame->DrawFrame(&dc, this);
    // The device context belongs to the caller; detaching keeps the wrapper's destructor from
    // deleting it.
    dc.Detach();
}

// ---- the site's switch ----

CKitCommandBarsFrameHook* CKitCommandBarSite::CreateFrameHook()
{
    // The new hook starts with a reference count of one, which the site owns and gives back
    // through ReleaseFromSite.
    return new CKitCommandBarsFrameHook();
}

void CKitCommandBarSite::EnableFrameTheme(BOOL bEnable)
{
    if (bEnable && m_pFrameHook == nullptr) {
        m_pFrameHook = CreateFrameHook();
        m_pFrameHook->EnableFrameTheme(this);
    } else if (!bEnable && m_pFrameHook != nullptr) {
        CKitCommandBarsFrameHook* pHook = m_pFrameHook;
        // Cleared before the release, so that code running while the frame is unhooked finds no
        // hook on the site, and no pointer to a deleted one stays behind.
        m_pFrameHook = nullptr;
        pHook->ReleaseFromSite();
    }
    // Runs also when the switch changed nothing, so a call can be used to force a new layout.
    RecalcFrameLayout();
}

BOOL CKitCommandBarSite::IsFrameThemed() const
{
    // The bars on top of such a frame lie on the system's glass.
    return m_pFrameHook != nullptr && m_pFrameHook->IsFrameHooked() && m_pFrameHook->IsDwmEnabled();
}
