// KitRibbonCaption.cpp: the ribbon's caption band with the skinned frame —
// its rectangles, the caption buttons and the title, the headers of
// contextual tab runs, hit-testing the caption like a window frame, the
// mouse on it, and keeping the frame hook told when the ribbon shows, hides
// or goes.
#include "toolkit/ribbon/KitRibbonCaption.h"

#include <algorithm>

#include "platform/ui/DC.h"
#include "platform/ui/MessageMap.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitCommandBarsFrameHook.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/themes/FramePaintManager.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonControlTab.h"
#include "toolkit/ribbon/KitRibbonTab.h"
#include "toolkit/ribbon/RibbonCaptionMath.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"

// Gives the ribbon a window-frame caption inside its own client area. GetFrameHook is the gate:
// without a hook held by this ribbon, the band can still be laid out, but it gets no title, no
// window buttons and no frame hit codes. Layout must run as LayoutCaption, LayoutCaptionButtons,
// LayoutContextHeaders, because each step narrows m_rcHeader and m_rcCaptionText as the one before
// left them, and the last also reads the tabs' rectangles. HitTestCaption then turns a point into
// a frame hit code from those rectangles, and the mouse handlers convert the point to screen
// coordinates and hand the action to the site window.
IMPLEMENT_DYNCREATE(CKitRibbonBarControlCaptionButton, CKitControlButton)

namespace {

const UINT kPopupSystemMenu = 0x0313;

// The arithmetic in ribboncaption works on plain boxes, so rectangles pass through this helper on
// the way in and through RectOf on the way out.
controllayout::Box BoxOf(const CRect& rc)
{
    return {rc.left, rc.top, rc.right, rc.bottom};
}

CRect RectOf(const controllayout::Box& box)
{
    return CRect(box.left, box.top, box.right, box.bottom);
}

} // namespace

// ---- the caption button ----

CKitRibbonBarControlCaptionButton::CKitRibbonBarControlCaptionButton()
{
    SetFlags(ControlFlagSkipFocus | ControlFlagManualUpdate | ControlFlagNoMovable);
}

void CKitRibbonBarControlCaptionButton::OnExecute()
{
    CWnd* pSite = m_pParent != nullptr ? m_pParent->GetSiteWindow() : nullptr;
    // Posted rather than sent, so the command runs from the message loop after this call has
    // returned. SC_CLOSE may destroy the window this button belongs to, which must not happen
    // while the button is still executing.
    if (pSite != nullptr && pSite->GetSafeHwnd() != nullptr)
        ::PostMessageW(pSite->GetSafeHwnd(), WM_SYSCOMMAND, static_cast<WPARAM>(GetId()), 0);
}

void CKitRibbonBarControlCaptionButton::Draw(CDC* pDC)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    CKitFramePaintManager* pFrame = pPaintManager != nullptr ? pPaintManager->GetFramePaintManager() : nullptr;
    if (pFrame == nullptr)
        return;
    auto* pRibbon = dynamic_cast<CKitRibbonBar*>(m_pParent);
    CKitCommandBarsFrameHook* pHook = pRibbon != nullptr ? pRibbon->GetFrameHook() : nullptr;
    // A ribbon without the hook has no frame activation to follow, so its buttons are drawn as
    // active. With the hook, an inactive frame makes an enabled button draw as disabled, while the
    // control itself stays enabled.
    const BOOL bActive = pHook == nullptr || pHook->IsActive();
    pFrame->DrawFrameCaptionButton(pDC, GetRect(), GetId(), GetSelected(), GetPressed(), GetEnabled() && bActive);
}

// ---- the frame ----

CKitCommandBarsFrameHook* CKitRibbonBar::GetFrameHook() const
{
    // The result is looked up afresh on each call and may be null at any time, so callers test it
    // instead of keeping it. A null result also covers a hook that exists but serves another
    // ribbon.
    CKitCommandBarSite* pSite = GetSite();
    CKitCommandBarsFrameHook* pHook = pSite != nullptr ? pSite->GetFrameHook() : nullptr;
    // Only the ribbon the hook took from the site draws the frame's caption.
    if (pHook == nullptr || !pHook->IsFrameHooked() || pHook->GetRibbonBar() != this)
        return nullptr;
    return pHook;
}

BOOL CKitRibbonBar::IsCaptionShown() const
{
    return m_bShowCaptionAlways || GetFrameHook() != nullptr;
}

int CKitRibbonBar::GetCaptionBorder() const
{
    CKitCommandBarsFrameHook* pHook = GetFrameHook();
    return pHook != nullptr ? pHook->GetBorderWidth() : 0;
}

int CKitRibbonBar::GetFrameTopBorder() const
{
    // Differs from GetCaptionBorder in being zero unless composition is on. The difference between
    // the two decides whether the band starts above the client area or at its top edge;
    // LayoutCaption has the numbers.
    CKitCommandBarsFrameHook* pHook = GetFrameHook();
    return pHook != nullptr && pHook->IsDwmEnabled() ? pHook->GetBorderWidth() : 0;
}

BOOL CKitRibbonBar::IsFrameCaptionDrawn() const
{
    // Two visibility flags are tested because they change by different routes: SetVisible deals
    // with m_bVisible, while OnShowWindow records the window's real state in m_bRibbonBarVisible.
    return m_bVisible && m_bRibbonBarVisible && IsCaptionShown() && GetPosition() == barTop;
}

void CKitRibbonBar::DrawFrameCaptionEdges(CDC* pDC)
{
    if (CKitRibbonPaintManager* pRibbon = GetRibbonPaintManager())
        pRibbon->DrawCaptionEdges(pDC, this);
}

BOOL CKitRibbonBar::IsRectOnFrameGlass(const RECT& rc) const
{
    CKitRibbonPaintManager* pRibbon = GetRibbonPaintManager();
    return pRibbon != nullptr && pRibbon->IsRectOnGlass(const_cast<CKitRibbonBar*>(this), CRect(rc));
}

void CKitRibbonBar::OnFrameRecalculated()
{
    // The frame's layout runs next and lays the bar out; the pending flag
    // makes it redraw the whole bar (the title may have changed).
    DelayLayout();
}

void CKitRibbonBar::SetVisible(BOOL bVisible)
{
    // Compared before the base call, which may change m_bVisible. The frame is recalculated only
    // on a real change.
    const BOOL bChanged = bVisible != m_bVisible;
    CKitMenuBar::SetVisible(bVisible);
    if (bChanged)
        if (CKitCommandBarsFrameHook* pHook = GetFrameHook())
            pHook->RecalcFrameLayout();
}

void CKitRibbonBar::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CKitMenuBar::OnShowWindow(bShow, nStatus);
    if (CKitCommandBarsFrameHook* pHook = GetFrameHook()) {
        // Must be set before the recalculation, so that IsFrameCaptionDrawn answers with the new
        // state if the frame asks during it. The flag is left alone while this ribbon does not
        // hold the hook.
        m_bRibbonBarVisible = bShow;
        pHook->RecalcFrameLayout();
    }
}

void CKitRibbonBar::UpdateMDIButtons()
{
    CKitMenuBar::UpdateMDIButtons();
    if (GetFrameHook() == nullptr)
        return;
    CWnd* pSite = GetSiteWindow();
    if (pSite == nullptr || pSite->GetSafeHwnd() == nullptr)
        return;
    CString strTitle;
    pSite->GetWindowText(strTitle);
    // m_strCaptionText is the title LayoutCaptionButtons last measured, so an unchanged title
    // costs no new layout.
    if (strTitle != m_strCaptionText)
        DelayLayout();
}

// ---- layout ----

void CKitRibbonBar::LayoutCaption(int nWidth)
{
    if (!IsCaptionShown()) {
        // Emptied so that no geometry of an earlier layout survives. The tab row and the groups
        // then keep their places, as they are moved down only when a caption is shown.
        m_rcCaption.SetRectEmpty();
        m_rcCaptionText.SetRectEmpty();
        m_rcHeader.SetRectEmpty();
        return;
    }
    // The band reaches into the frame's borders beside and above it.
    const int nBorder = GetCaptionBorder(), nTop = GetFrameTopBorder(), nCaption = GetCaptionHeight();
    // With a border of 8 and a caption height of 24, composition makes nTop 8, and the band runs
    // from y 0 to 32. Without composition nTop is 0, and the band runs from -8 to 24. In both
    // cases it reaches 8 past each side.
    m_rcCaption.SetRect(-nBorder, nTop - nBorder, nWidth + nBorder, nTop + nCaption);
    // These are relative moves, so both rectangles must have been set anew for this layout. A
    // second call on the same values would push the tabs and groups down twice.
    m_rcTabControl.OffsetRect(0, nTop + nCaption);
    m_rcGroups.OffsetRect(0, nTop + nCaption);
    m_rcHeader.SetRect(0, 0, nWidth, nTop + nCaption);
    m_rcCaptionText = m_rcHeader;
    // An empty title rectangle also tells LayoutContextHeaders that there is no title to move
    // aside.
    if (GetFrameHook() == nullptr)
        m_rcCaptionText.SetRectEmpty();
}

void CKitRibbonBar::LayoutCaptionButtons()
{
    CKitCommandBarsFrameHook* pHook = GetFrameHook();
    CWnd* pSite = GetSiteWindow();
    if (pHook == nullptr || pSite == nullptr || pSite->GetSafeHwnd() == nullptr) {
        // Without the frame the caption holds no window buttons.
        for (int nId : {SC_CLOSE, SC_RESTORE, SC_MAXIMIZE, SC_MINIMIZE})
            UpdateCaptionButton(nId, FALSE, FALSE, CRect());
        return;
    }
    // The caption area: from the quick access bar (with its customize
    // button) or past the system button, to the buttons.
    CRect rcAvoid;
    if (m_bShowQuickAccess && !m_bShowQuickAccessBelow) {
        CKitControl* pCustomize = m_pControlQuickAccessPopup;
        // Widens the quick access rectangle itself, so it too must be fresh in each layout. With a
        // right edge of 120 and a visible customize button 14 wide, the header starts at 136; with
        // no such button it starts at 132.
        m_rcQuickAccess.right += pCustomize != nullptr && pCustomize->IsVisible() ? pCustomize->GetRect().Width() + 2 : 12;
        m_rcHeader.left = m_rcQuickAccess.right;
        rcAvoid = m_rcQuickAccess;
    } else {
        // GetSystemButton may move the button back to index 0 of the controls, so control indexes
        // taken before this call may no longer hold.
        CKitControl* pSystem = GetSystemButton();
        m_rcHeader.left += pSystem != nullptr ? 70 : 30;
        if (pSystem != nullptr && pSystem->IsVisible())
            rcAvoid = pSystem->GetRect();
    }
    // With composition the header drops below the frame's top border. For a border of 8 and a
    // caption height of 24, it shrinks from 0..32 to 8..29.
    m_rcHeader.top += GetFrameTopBorder();
    m_rcHeader.bottom -= 3;

    const HWND hSite = pSite->GetSafeHwnd();
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongW(hSite, GWL_STYLE));
    ribboncaption::WindowTraits traits;
    traits.sysMenu = (dwStyle & WS_SYSMENU) != 0;
    traits.toolWindow = (::GetWindowLongW(hSite, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
    traits.minimizeBox = (dwStyle & WS_MINIMIZEBOX) != 0;
    traits.maximizeBox = (dwStyle & WS_MAXIMIZEBOX) != 0;
    traits.maximized = (dwStyle & WS_MAXIMIZE) != 0;
    traits.child = (dwStyle & WS_CHILD) != 0;
    traits.composition = pHook->IsDwmEnabled() != FALSE;
    if (traits.sysMenu) {
        HMENU hMenu = ::GetSystemMenu(hSite, FALSE);
        const UINT nState = hMenu != nullptr ? ::GetMenuState(hMenu, SC_CLOSE, MF_BYCOMMAND) : UINT(-1);
        // GetMenuState answers -1 when the menu has no such item. That value has all bits set, so
        // without the separate test a missing Close item would count as disabled.
        traits.closeDisabled = nState != UINT(-1) && (nState & (MF_GRAYED | MF_DISABLED)) != 0;
    }
    const ribboncaption::CaptionButtons buttons = ribboncaption::LayoutCaptionButtons(traits, BoxOf(m_rcHeader));
    for (const ribboncaption::CaptionButton& button : buttons.buttons)
        UpdateCaptionButton(button.command, button.visible, button.enabled, RectOf(button.box));
    // From here on the header is the area the button layout returned. The title and the context
    // headers are both fitted against it.
    m_rcHeader = RectOf(buttons.area);

    // The title, in the frame painter's caption font.
    m_rcCaptionText.left += buttons.taken;
    // Stored as well as measured: UpdateMDIButtons compares the window's text with this copy to
    // notice a new title.
    pSite->GetWindowText(m_strCaptionText);
    int nTextWidth = 0;
    CKitPaintManager* pPaintManager = GetPaintManager();
    CKitFramePaintManager* pFrame = pPaintManager != nullptr ? pPaintManager->GetFramePaintManager() : nullptr;
    if (pFrame != nullptr && GetSafeHwnd() != nullptr) {
        CClientDC dc(this);
        // Declared after dc, so it is destroyed first, while the device context still exists. If
        // there is no frame painter or no window, the width stays 0.
        CKitFontDC font(&dc, pFrame->GetCaptionFont());
        nTextWidth = dc.GetTextExtent(m_strCaptionText).cx;
    }
    m_rcCaptionText =
        RectOf(ribboncaption::PlaceTitle(BoxOf(m_rcCaptionText), BoxOf(m_rcHeader), BoxOf(rcAvoid), nTextWidth));
}

void CKitRibbonBar::UpdateCaptionButton(int nId, BOOL bVisible, BOOL bEnabled, CRect rc)
{
    // Only our own button of the command: another control that happens to
    // carry the id stays where the application put it.
    CKitControl* pButton = nullptr;
    for (int i = 0; i < GetControlCount() && pButton == nullptr; ++i) {
        CKitControl* pControl = GetControl(i);
        if (pControl->GetId() == nId && pControl->IsKindOf(RUNTIME_CLASS(CKitRibbonBarControlCaptionButton)))
            pButton = pControl;
    }
    if (!bVisible) {
        // A button that is not wanted leaves the controls altogether instead of being hidden. When
        // it returns it is a new control, and its tip is read from the system menu again.
        if (pButton != nullptr)
            m_pControls->Remove(pButton);
        return;
    }
    if (pButton == nullptr) {
        pButton = m_pControls->Add(new CKitRibbonBarControlCaptionButton(), nId, nullptr, -1, TRUE);
        // The tip is the system menu's text of the command, without its
        // shortcut (empty when the menu has no such item).
        CString strTip;
        CWnd* pSite = GetSiteWindow();
        HMENU hMenu = pSite != nullptr ? ::GetSystemMenu(pSite->GetSafeHwnd(), FALSE) : nullptr;
        wchar_t szText[256] = {};
        if (hMenu != nullptr && ::GetMenuStringW(hMenu, static_cast<UINT>(nId), szText, 256, MF_BYCOMMAND) > 0) {
            strTip = szText;
            // Menu texts put the shortcut after a tab, so "Close\tAlt+F4" gives the tip "Close".
            const int nTab = strTip.Find(L'\t');
            if (nTab >= 0)
                strTip = strTip.Left(nTab);
        }
        pButton->SetTooltip(strTip);
    }
    pButton->SetEnabled(bEnabled);
    pButton->SetRect(rc);
    pButton->SetRowRect(rc);
}

void CKitRibbonBar::LayoutContextHeaders()
{
    // The headers are rebuilt from nothing in each layout. They take their edges from the tabs'
    // rectangles, so the tabs must already be in place.
    RemoveContextHeaders();
    if (!IsCaptionShown() || GetTabCount() == 0)
        return;
    CRect rcArea = m_rcHeader;
    // Without the hook, LayoutCaptionButtons returned before taking the quick access bar off the
    // header, so the same sum is done here. With the hook, m_rcHeader already starts past it and
    // must not be reduced twice.
    if (GetFrameHook() == nullptr && m_bShowQuickAccess && !m_bShowQuickAccessBelow) {
        CKitControl* pCustomize = m_pControlQuickAccessPopup;
        rcArea.left = m_rcQuickAccess.right
            + (pCustomize != nullptr && pCustomize->IsVisible() ? pCustomize->GetRect().Width() + 2 : 12);
    }
    // One header per run of adjacent tabs sharing a context colour and
    // caption; a plain tab ends the run.
    CKitRibbonTabContextHeader* pCurrent = nullptr;
    for (int i = 0; i < GetTabCount(); ++i) {
        CKitRibbonTab* pTab = GetTab(i);
        // A hidden tab is passed over without ending the run. Two matching tabs with a hidden one
        // between them share one header, while a visible plain tab between them gives two headers
        // with the same caption.
        if (!pTab->IsVisible())
            continue;
        if (pTab->GetContextColor() == 0 || pTab->GetContextCaption().IsEmpty()) {
            pCurrent = nullptr;
            continue;
        }
        if (pCurrent != nullptr && pCurrent->m_nColor == pTab->GetContextColor()
            && pCurrent->m_strCaption == pTab->GetContextCaption()) {
            // Only the right edge grows; the left edge stays with the first tab. This relies on
            // the tabs lying left to right in index order.
            pCurrent->m_rcHeader.right = pTab->GetRect().right;
            pCurrent->m_pLastTab = pTab;
        } else {
            pCurrent = new CKitRibbonTabContextHeader();
            pCurrent->m_pFirstTab = pCurrent->m_pLastTab = pTab;
            pCurrent->m_strCaption = pTab->GetContextCaption();
            pCurrent->m_nColor = pTab->GetContextColor();
            pCurrent->m_rcHeader.SetRect(pTab->GetRect().left, m_rcCaption.top + 4, pTab->GetRect().right,
                m_rcCaption.bottom);
            m_arrContextHeaders.push_back(pCurrent);
        }
        pTab->SetContextHeader(pCurrent);
    }
    if (m_arrContextHeaders.empty())
        return;
    // Each at least 40 wide inside the caption area, or none at all.
    std::vector<controllayout::Box> boxes;
    for (CKitRibbonTabContextHeader* pHeader : m_arrContextHeaders)
        boxes.push_back(BoxOf(pHeader->m_rcHeader));
    if (!ribboncaption::FitContextHeaders(boxes, rcArea.left, rcArea.right)) {
        RemoveContextHeaders();
        return;
    }
    // The boxes were pushed in the order of the headers, so the same index pairs each box with its
    // header.
    for (size_t i = 0; i < boxes.size(); ++i)
        m_arrContextHeaders[i]->m_rcHeader = RectOf(boxes[i]);
    // The title steps aside for them.
    if (!m_rcCaptionText.IsRectEmpty()) {
        // The span runs from the first header to the last, gaps included, so the title is kept
        // clear of the whole stretch and not fitted between two headers.
        const CRect rcSpan(m_arrContextHeaders.front()->m_rcHeader.left, m_rcCaption.top + 6,
            m_arrContextHeaders.back()->m_rcHeader.right, m_rcCaption.bottom);
        m_rcCaptionText =
            RectOf(ribboncaption::AvoidHeaders(BoxOf(m_rcCaptionText), BoxOf(rcSpan), BoxOf(m_rcHeader)));
    }
}

// ---- hit-testing and the mouse ----

int CKitRibbonBar::HitTestCaption(CPoint point) const
{
    // Zero means the point is not the caption's, and the mouse handlers then leave the event to
    // the bar. In customize mode that holds for the whole band, so the frame cannot be dragged by
    // it.
    if (GetFrameHook() == nullptr || IsCustomizeMode())
        return 0;
    CWnd* pSite = GetSiteWindow();
    const DWORD dwStyle = pSite != nullptr ? static_cast<DWORD>(::GetWindowLongW(pSite->GetSafeHwnd(), GWL_STYLE)) : 0;
    if (m_rcCaption.PtInRect(point)) {
        // Controls and context headers are tested before the frame's edge and must stay first. A
        // point 2 below the band's top would otherwise size the window even when it lies on a
        // button.
        if (m_pControls->HitTest(point) != nullptr)
            return 0;
        for (CKitRibbonTabContextHeader* pHeader : m_arrContextHeaders)
            if (pHeader->m_rcHeader.PtInRect(point))
                return 0;
        // The sizing strip is five rows high: with the band's top at -8 it covers y -8 to -4. A
        // maximized window or one without a sizing border has no strip, and those rows act as
        // plain caption.
        if (point.y < m_rcCaption.top + 5 && (dwStyle & WS_THICKFRAME) != 0 && (dwStyle & WS_MAXIMIZE) == 0)
            return HTTOP;
        const BOOL bAutomaticButton = m_pControlSystemButton != nullptr && m_pControlSystemButton->IsVisible()
            && IsSystemButtonAutomatic();
        // Without a visible round button, the left corner acts as the window's icon. For a small
        // icon 16 wide this covers x below 23, which ends short of the 26 that GetQuickAccessLeft
        // returns in that case.
        if (!bAutomaticButton && point.x < ::GetSystemMetrics(SM_CXSMICON) + 7 && (dwStyle & WS_SYSMENU) != 0)
            return HTSYSMENU;
        return HTCAPTION;
    }
    // A flat frame's tab row is caption too, where no tab lies.
    CKitRibbonPaintManager* pRibbon = GetRibbonPaintManager();
    // The tab row counts only where neither a tab nor a navigate button takes the point; otherwise
    // a press on them would start dragging the window.
    if (m_bTabsVisible && m_pControlTab != nullptr && m_rcTabControl.PtInRect(point) && pRibbon != nullptr
        && pRibbon->m_nFlatFrame != 0 && m_pControlTab->HitTest(point) == nullptr
        && m_pControlTab->HitTestNavigateButton(point, FALSE) == nullptr)
        return HTCAPTION;
    return 0;
}

void CKitRibbonBar::ShowSystemMenu(CPoint ptScreen)
{
    CWnd* pSite = GetSiteWindow();
    // The point must be in screen coordinates; callers convert it with ClientToScreen first.
    if (pSite != nullptr && pSite->GetSafeHwnd() != nullptr)
        pSite->SendMessage(kPopupSystemMenu, 0, MAKELPARAM(ptScreen.x, ptScreen.y));
}

BOOL CKitRibbonBar::OnCaptionLButtonDown(CPoint point)
{
    const int nHit = HitTestCaption(point);
    if (nHit == 0)
        return FALSE;
    // Open popups are closed before the frame takes over, as the press never reaches the bar's
    // normal handling once this method returns TRUE.
    if (CKitCommandBarSite* pSite = GetSite())
        pSite->CloseAllTracking();
    // The default handling of WM_NCLBUTTONDOWN below runs its own loop until the move or sizing
    // ends, so pending painting is done now.
    UpdateWindow();
    CWnd* pSite = GetSiteWindow();
    if (pSite == nullptr || pSite->GetSafeHwnd() == nullptr)
        return TRUE;
    if (nHit == HTSYSMENU) {
        CPoint pt(0, m_rcCaption.bottom);
        ClientToScreen(&pt);
        ShowSystemMenu(pt);
        return TRUE;
    }
    const BOOL bMaximized = (pSite->GetStyle() & WS_MAXIMIZE) != 0;
    // Of the sizing codes in this range HitTestCaption returns just HTTOP. A maximized window may
    // still be dragged by its caption but not sized.
    if (nHit == HTCAPTION || (nHit >= HTLEFT && nHit <= HTBOTTOMRIGHT && !bMaximized)) {
        CPoint pt = point;
        ClientToScreen(&pt);
        // The frame moves or sizes itself as from its own caption.
        pSite->DefWindowProc(WM_NCLBUTTONDOWN, static_cast<WPARAM>(nHit), MAKELPARAM(pt.x, pt.y));
    }
    return TRUE;
}

BOOL CKitRibbonBar::OnCaptionLButtonDblClk(CPoint point)
{
    int nHit = HitTestCaption(point);
    // A single press on a context header is not the caption's, but a double click is.
    // HitTestCaption returns 0 for both, so the headers are searched again here.
    if (nHit == 0)
        for (CKitRibbonTabContextHeader* pHeader : m_arrContextHeaders)
            if (pHeader->m_rcHeader.PtInRect(point))
                nHit = HTCAPTION;
    CWnd* pSite = GetSiteWindow();
    // By default a double click on HTCAPTION maximizes or restores the window and one on HTSYSMENU
    // closes it. HTTOP is not passed on, so a double click on the sizing strip returns FALSE.
    if ((nHit != HTCAPTION && nHit != HTSYSMENU) || pSite == nullptr || pSite->GetSafeHwnd() == nullptr)
        return FALSE;
    CPoint pt = point;
    ClientToScreen(&pt);
    pSite->DefWindowProc(WM_NCLBUTTONDBLCLK, static_cast<WPARAM>(nHit), MAKELPARAM(pt.x, pt.y));
    return TRUE;
}

BOOL CKitRibbonBar::OnCaptionRButtonUp(CPoint point)
{
    const int nHit = HitTestCaption(point);
    // The menu opens at the pointer here, whereas a left press on the icon corner opens it under
    // the caption. HTTOP brings up no menu.
    if (nHit != HTCAPTION && nHit != HTSYSMENU)
        return FALSE;
    CPoint pt = point;
    ClientToScreen(&pt);
    ShowSystemMenu(pt);
    return TRUE;
}

BOOL CKitRibbonBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    // nHitTest describes the bar's own window, inside which the frame's top edge lies, so the
    // frame's code has to be worked out from the pointer's position.
    const int nHit = HitTestCaption(pt);
    CWnd* pSite = GetSiteWindow();
    // Over the frame's top edge the sizing cursor shows, as the frame's own.
    if (nHit >= HTLEFT && nHit <= HTBOTTOMRIGHT && pSite != nullptr && pSite->GetSafeHwnd() != nullptr)
        return static_cast<BOOL>(pSite->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(pSite->GetSafeHwnd()),
            MAKELPARAM(nHit, message)));
    // The place just read serves the bar's gripper test too (each read asks
    // the window server under Wine).
    return SetCursorAt(pt, pWnd, nHitTest, message);
}

LRESULT CKitRibbonBar::OnRibbonNcHitTest(WPARAM wParam, LPARAM lParam)
{
    CKitCommandBarsFrameHook* pHook = GetFrameHook();
    if (pHook != nullptr && pHook->IsDwmEnabled()) {
        // On glass the system's own caption buttons lie over the ribbon:
        // the pointer goes through to them.
        const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        // HTTRANSPARENT makes the system repeat the test on the windows of the same thread beneath
        // the bar, which lets the frame answer for its own buttons. Other results fall through to
        // the base class with the original parameters.
        const LRESULT lHit = pHook->CompositionHitTest(pt);
        if (lHit == HTMINBUTTON || lHit == HTMAXBUTTON || lHit == HTCLOSE || lHit == HTHELP)
            return HTTRANSPARENT;
    }
    return CKitMenuBar::OnNcHitTest(wParam, lParam);
}
