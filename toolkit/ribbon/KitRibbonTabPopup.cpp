// KitRibbonTabPopup.cpp: the popup of a minimized ribbon's tab — its copy
// of the tab, its place under (or above) the tab within the work area, the
// layout and drawing of the copied groups, scrolling and the keyboard.
#include "toolkit/ribbon/KitRibbonTabPopup.h"

#include <algorithm>

#include "platform/ui/DC.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/SystemServices.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/KitRibbonGroupPopup.h"
#include "toolkit/ribbon/KitRibbonTab.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"

namespace {
// Popups of the controls open below them.
const DWORD kBarFlagPopupsBelow = 0x200000;
}  // namespace

// Shows a minimized ribbon's tab through a copy of the tab and its groups that belongs to the
// popup. CalcDynamicSize does the layout: it derives size and screen position from the ribbon's
// window, the work area and the exclude rectangle, and stores the position that CalcPopupRect
// returns, so it has to run first. Hit testing and drawing then work on the copied groups, not on
// the ribbon's own. Icon size, button size and keyboard cues come from the ribbon, with the base
// popup as fallback.
IMPLEMENT_DYNAMIC(CKitRibbonTabPopupToolBar, CKitPopupToolBar)

BEGIN_MESSAGE_MAP(CKitRibbonTabPopupToolBar, CKitPopupToolBar)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CKitRibbonTabPopupToolBar::CKitRibbonTabPopupToolBar(CKitRibbonTab* pTab)
    : m_pRibbonBar(pTab->GetRibbonBar()), m_pTab(nullptr)
{
    m_bHoverPopup = FALSE;
    InitScrollButtons(this);
    // Created through the runtime class, so a tab of a derived class is copied as that class,
    // which must support dynamic creation. The ribbon and this bar as host are set before Copy, so
    // they are in place while the groups are copied.
    m_pTab = static_cast<CKitRibbonTab*>(pTab->GetRuntimeClass()->CreateObject());
    m_pTab->SetRibbonBar(m_pRibbonBar, this);
    m_pTab->Copy(pTab);
    const CRect rcTab = pTab->GetRect();
    m_pTab->SetRect(rcTab.left, rcTab.top, rcTab.right, rcTab.bottom);
    // The source's controls are hidden on the minimized ribbon; the copies
    // are what this popup shows.
    for (int i = 0; i < GetControlCount(); ++i) {
        CKitControl* pControl = GetControl(i);
        // Clears this one flag only; a control hidden for another reason stays hidden.
        pControl->SetHideFlags(pControl->GetHideFlags() & ~KIT_RIBBON_HIDE_OTHERTAB);
    }
    SetFlags(kBarFlagPopupsBelow);
    if (m_pRibbonBar != nullptr) {
        SetSite(m_pRibbonBar->GetSite());
        EnableAnimation(m_pRibbonBar->IsAnimationEnabled());
    }
}

CKitRibbonTabPopupToolBar::~CKitRibbonTabPopupToolBar()
{
    // The groups go first, so they are removed while this bar still exists, even if something else
    // holds a reference to the tab.
    m_pTab->GetGroups()->RemoveAll();
    m_pTab->InternalRelease();
}

CKitRibbonGroups* CKitRibbonTabPopupToolBar::GetScrolledGroups() const
{
    return m_pTab->GetGroups();
}

INT_PTR CKitRibbonTabPopupToolBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    const INT_PTR nHit = CKitPopupToolBar::OnToolHitTest(point, pTI);
    // The base decides whether a tool is hit; only the tip's placement is adjusted, and the
    // returned id stays the base's.
    if (nHit != -1)
        PlaceGroupControlTip(this, m_rcGroups, point, pTI);
    return nHit;
}

BOOL CKitRibbonTabPopupToolBar::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard)
{
    // Runs on every change of mode, on or off, so no group stays hot from the previous tracking.
    SetPopupHotGroup(this, this, nullptr);
    return CKitPopupToolBar::SetTrackingMode(bMode, bSelectFirst, bKeyboard);
}

BOOL CKitRibbonTabPopupToolBar::AreKeyboardCuesShown() const
{
    return m_pRibbonBar != nullptr ? m_pRibbonBar->AreKeyboardCuesShown() : CKitPopupToolBar::AreKeyboardCuesShown();
}

void CKitRibbonTabPopupToolBar::OnMouseMove(UINT nFlags, CPoint point)
{
    // Off the groups HitTestGroup gives null, which leaves no group hot.
    TrackPopupHotGroup(this, this, HitTestGroup(point));
    CKitPopupToolBar::OnMouseMove(nFlags, point);
}

CKitRibbonGroup* CKitRibbonTabPopupToolBar::HitTestGroup(CPoint point) const
{
    return m_rcGroups.PtInRect(point) ? m_pTab->GetGroups()->HitTest(point) : nullptr;
}

void CKitRibbonTabPopupToolBar::OnMouseLeave()
{
    SetPopupHotGroup(this, this, nullptr);
    CKitPopupToolBar::OnMouseLeave();
}

CSize CKitRibbonTabPopupToolBar::GetIconSize() const
{
    return m_pRibbonBar != nullptr ? m_pRibbonBar->GetIconSize() : CKitPopupToolBar::GetIconSize();
}

CSize CKitRibbonTabPopupToolBar::GetButtonSize() const
{
    return m_pRibbonBar != nullptr ? m_pRibbonBar->GetButtonSize() : CKitPopupToolBar::GetButtonSize();
}

CSize CKitRibbonTabPopupToolBar::CalcDynamicSize(int /*nLength*/, DWORD /*dwMode*/)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    // An early return leaves m_ptPosition and m_rcGroups as the last layout set them.
    if (m_pRibbonBar == nullptr || m_pRibbonBar->GetSafeHwnd() == nullptr || pPaintManager == nullptr)
        return CSize(0, 0);
    CRect rcRibbon;
    m_pRibbonBar->GetWindowRect(&rcRibbon);
    const CRect rcWork = CMultiMonitorSupport::Instance().GetWorkArea(rcRibbon);
    // As wide as the ribbon, from its left edge, within the work area (4
    // pixels short of its right edge).
    int x = rcRibbon.left;
    int nWidth = rcRibbon.Width();
    // A ribbon from -8 to 992 in a work area from 0 to 992 has width 1000: the left cut gives x 0
    // and width 992, and the right cut then gives 988.
    if (x < rcWork.left) {
        nWidth -= rcWork.left - x;
        x = rcWork.left;
    }
    if (x + nWidth > rcWork.right - 4)
        nWidth = rcWork.right - x - 4;
    const int nHeight = m_pRibbonBar->GetGroupHeight();
    // Below the tab, or above it when the work area ends first.
    const CRect rcExclude = GetExcludeRect();
    int y = rcExclude.bottom;
    // With a height of 94, a tab from 976 to 1000 and a work area ending at 1040, 1000 + 94 passes
    // the end, so y becomes 976 - 94 = 882.
    if (y + nHeight > rcWork.bottom)
        y = rcExclude.top - nHeight;
    m_ptPosition = CPoint(x, y);

    m_rcGroups.SetRect(0, 0, nWidth, nHeight);
    // The size is asked for before the window exists too; a null window then gives the screen's DC
    // to measure on.
    CClientDC dc(GetSafeHwnd() != nullptr ? this : nullptr);
    // The font has to stay selected until LayoutGroups is done, as the groups are laid out on this
    // DC.
    CKitFontDC font(&dc, pPaintManager->GetCommandBarFont(this));
    UpdateScrollButtons(FALSE, FALSE);
    m_pTab->GetGroups()->LayoutGroups(&dc, nWidth, CRect(4, 3, 6, 3));
    // Read back after the layout, so the bar's scroll position agrees with the offset the groups
    // ended up with.
    m_nGroupsScrollPos = m_pTab->GetGroups()->GetScrollOffset();
    return CSize(nWidth, nHeight);
}

CRect CKitRibbonTabPopupToolBar::CalcPopupRect(CPoint /*ptPopup*/, CSize sz)
{
    // The proposed point is ignored in favour of the position CalcDynamicSize stored.
    return CRect(m_ptPosition, sz);
}

void CKitRibbonTabPopupToolBar::DrawCommandBar(CDC* pDC, CRect rcClipBox)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    CKitRibbonPaintManager* pRibbon = pPaintManager != nullptr ? pPaintManager->GetRibbonPaintManager() : nullptr;
    if (pRibbon == nullptr)
        return;
    pDC->SetBkMode(TRANSPARENT);
    CKitFontDC font(pDC, pPaintManager->GetCommandBarFont(this));
    CRect rcClient;
    GetClientRect(&rcClient);
    pDC->FillSolidRect(rcClient, pRibbon->GetRibbonFace());
    pRibbon->FillGroupsArea(pDC, m_pRibbonBar, m_rcGroups.IsRectEmpty() ? rcClient : m_rcGroups, m_pTab);
    CKitRibbonGroups* pGroups = m_pTab->GetGroups();
    CRect rcIntersect;
    for (int i = 0; i < pGroups->GetCount(); ++i) {
        CKitRibbonGroup* pGroup = pGroups->GetAt(i);
        // Groups that are hidden or lie wholly outside the clip box are skipped.
        if (pGroup->IsVisible() && rcIntersect.IntersectRect(pGroup->GetRect(), rcClipBox))
            pGroup->Draw(pDC, rcClipBox);
    }
    // Drawn after the groups, so the scroll buttons lie on top of them.
    for (CKitControl* pButton : {m_pControlScrollLeft, m_pControlScrollRight})
        if (pButton != nullptr && pButton->IsVisible())
            pButton->Draw(pDC);
}

void CKitRibbonTabPopupToolBar::EnsureControlVisible(CKitControl* pControl)
{
    // Without a scroll button on either side there is nothing to scroll to, and controls outside a
    // group, such as the scroll buttons, do not move with the groups.
    if (pControl != nullptr && pControl->GetRibbonGroup() != nullptr
        && (IsScrollButtonShown(TRUE) || IsScrollButtonShown(FALSE)))
        EnsureGroupVisible(m_pTab->GetGroups(), pControl->GetRect());
}

void CKitRibbonTabPopupToolBar::CreateKeyboardTips()
{
    CreateGroupKeyboardTips(m_pTab);
}

void CKitRibbonTabPopupToolBar::OnKeyboardTipChosen(CKitCommandBarKeyboardTip* pTip)
{
    // Tips of collapsed groups are tried first; the base sees just those not handled there.
    if (!ChooseCollapsedGroupKeyboardTip(pTip))
        CKitPopupToolBar::OnKeyboardTipChosen(pTip);
}

void CKitRibbonTabPopupToolBar::Relayout()
{
    if (GetSafeHwnd() == nullptr)
        return;
    // Called for its effect on the groups and scroll buttons; the returned size is dropped, so the
    // window is not resized here.
    CalcDynamicSize(0, 0);
    Redraw(nullptr, FALSE);
}

void CKitRibbonTabPopupToolBar::ScrollGroups(BOOL bLeft)
{
    // Cleared before the groups move, or the hot state would stay on a control that has shifted
    // away from the pointer.
    ClearHot();
    CKitRibbonScrollableBar::ScrollGroups(bLeft);
}

BOOL CKitRibbonTabPopupToolBar::ProcessNavigationKey(int nCode)
{
    CKitCommandBarSite* pSite = GetSite();
    // Any key but Escape first hides the keyboard tips this bar is showing, then tries to move by
    // position. Escape closes all tracking at once unless the ribbon is in keyboard selection,
    // where the base handles it.
    if (nCode != navEscape) {
        if (pSite != nullptr && pSite->GetKeyboardTipBar() == this)
            pSite->HideKeyboardTips();
        if (ProcessSpatialNavigation(nCode))
            return TRUE;
    } else if (pSite != nullptr && m_pRibbonBar != nullptr && !m_pRibbonBar->m_bKeyboardSelect) {
        pSite->CloseAllTracking();
        return TRUE;
    }
    return CKitPopupToolBar::ProcessNavigationKey(nCode);
}

CKitPopupToolBar* CKitRibbonBar::CreateTabPopupBar(CKitRibbonTab* pTab)
{
    // Each call makes a new popup with a fresh copy of the tab; a null tab gives null.
    return pTab != nullptr ? new CKitRibbonTabPopupToolBar(pTab) : nullptr;
}
