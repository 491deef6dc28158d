// KitRibbonGroupPopup.cpp: the popup of a collapsed group — its copy of the
// group, size and borders, drawing, keyboard tips and navigation, its clone,
// and the hot group of the popups that show groups.
#include "toolkit/ribbon/KitRibbonGroupPopup.h"

#include "platform/ui/DC.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitInputManagers.h"
#include "toolkit/commandbars/KitKeyboardTips.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/controls/KitMaskEdit.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/KitRibbonTab.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"

namespace {

// Popups of the controls open below them.
const DWORD kBarFlagPopupsBelow = 0x200000;

CKitRibbonPaintManager* RibbonPaintManagerOf(const CKitCommandBar* pBar)
{
    CKitPaintManager* pPaintManager = pBar != nullptr ? pBar->GetPaintManager() : nullptr;
    return pPaintManager != nullptr ? pPaintManager->GetRibbonPaintManager() : nullptr;
}

int GroupCaptionHeightOf(const CKitCommandBar* pBar)
{
    CKitRibbonPaintManager* pRibbon = RibbonPaintManagerOf(pBar);
    return pRibbon != nullptr ? pRibbon->GetGroupCaptionHeight() : 17;
}

}  // namespace

IMPLEMENT_DYNAMIC(CKitRibbonGroupPopupToolBar, CKitPopupToolBar)

BEGIN_MESSAGE_MAP(CKitRibbonGroupPopupToolBar, CKitPopupToolBar)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CKitRibbonGroupPopupToolBar::CKitRibbonGroupPopupToolBar(CKitRibbonGroup* pSourceGroup, CKitRibbonBar* pRibbon)
    : m_pRibbonBar(pRibbon), m_pSourceGroup(pSourceGroup), m_pGroup(nullptr)
{
    m_bHoverPopup = FALSE;
    m_pOwnerBar = this;
    if (pRibbon != nullptr)
        SetSite(pRibbon->GetSite());
    // The copy is of the group's own class; it keeps the source's groups, so
    // it knows its tab (for the tab's colour and its tips) but is no member
    // of them.
    m_pGroup = static_cast<CKitRibbonGroup*>(pSourceGroup->GetRuntimeClass()->CreateObject());
    m_pGroup->SetHost(pSourceGroup->GetGroups(), pRibbon, this);
    m_pGroup->OnAdded();
    m_pGroup->Copy(pSourceGroup);
    SetBordersValue(GroupPopupBorders(GroupCaptionHeightOf(pRibbon)));
    SetFlags(kBarFlagPopupsBelow);
    if (pRibbon != nullptr)
        EnableAnimation(pRibbon->IsAnimationEnabled());
}

CKitRibbonGroupPopupToolBar::~CKitRibbonGroupPopupToolBar()
{
    m_pGroup->OnRemoved();
    m_pGroup->InternalRelease();
}

BOOL CKitRibbonGroupPopupToolBar::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard)
{
    SetPopupHotGroup(this, this, nullptr);
    return CKitPopupToolBar::SetTrackingMode(bMode, bSelectFirst, bKeyboard);
}

CSize CKitRibbonGroupPopupToolBar::GetIconSize() const
{
    return m_pRibbonBar != nullptr ? m_pRibbonBar->GetIconSize() : CKitPopupToolBar::GetIconSize();
}

CSize CKitRibbonGroupPopupToolBar::GetButtonSize() const
{
    return m_pRibbonBar != nullptr ? m_pRibbonBar->GetButtonSize() : CKitPopupToolBar::GetButtonSize();
}

BOOL CKitRibbonGroupPopupToolBar::AreKeyboardCuesShown() const
{
    return m_pRibbonBar != nullptr ? m_pRibbonBar->AreKeyboardCuesShown() : CKitPopupToolBar::AreKeyboardCuesShown();
}

CSize CKitRibbonGroupPopupToolBar::CalcDynamicSize(int /*nLength*/, DWORD /*dwMode*/)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    if (pPaintManager == nullptr || m_pRibbonBar == nullptr)
        return CSize(0, 0);
    // The copy's controls change their places and sizes one by one: the
    // popup is drawn once, after the whole layout.
    LockRedraw();
    UpdateShortcutTexts();
    SetBordersValue(GroupPopupBorders(GroupCaptionHeightOf(this)));
    int nWidth = 0;
    {
        CClientDC dc(GetSafeHwnd() != nullptr ? this : nullptr);
        CKitFontDC font(&dc, pPaintManager->GetCommandBarFont(this));
        // The popup shows the whole group: its layout is never reduced here.
        // The group's own insets are the popup's borders: it fills the popup.
        m_pGroup->BeginLayout(&dc);
        nWidth = m_pGroup->CalcWidth(&dc);
        m_pGroup->Position(&dc, nWidth, 0, 0);
        m_pGroup->EndLayout(&dc);
    }
    UnlockRedraw();
    const CRect rcBorders = GetBorders();
    const CSize size(nWidth + rcBorders.left + rcBorders.right, m_pRibbonBar->GetGroupHeight() - 7);
    m_rcGroups.SetRect(0, 0, size.cx, size.cy);
    return size;
}

void CKitRibbonGroupPopupToolBar::FillCommandBar(CDC* pDC)
{
    if (CKitRibbonPaintManager* pRibbon = RibbonPaintManagerOf(this))
        pRibbon->FillGroupPopupBar(pDC, m_pGroup, this);
    else
        CKitPopupToolBar::FillCommandBar(pDC);
}

void CKitRibbonGroupPopupToolBar::DrawCommandBar(CDC* pDC, CRect rcClipBox)
{
    FillCommandBar(pDC);
    pDC->SetBkMode(TRANSPARENT);
    CKitFontDC font(pDC, GetPaintManager()->GetCommandBarFont(this));
    m_pGroup->Draw(pDC, rcClipBox);
}

void CKitRibbonGroupPopupToolBar::CreateKeyboardTips()
{
    CKitRibbonTab* pTab = m_pSourceGroup->GetParentTab();
    if (pTab == nullptr) {
        CreateGroupControlKeyboardTips(m_pGroup, TRUE);
        return;
    }
    // Every group of the tab takes part in naming, so the tips here are the
    // ones the controls have on the ribbon.
    CKitRibbonGroups* pGroups = pTab->GetGroups();
    for (int i = 0; i < pGroups->GetCount(); ++i) {
        CKitRibbonGroup* pGroup = pGroups->GetAt(i);
        if (pGroup == m_pSourceGroup)
            CreateGroupControlKeyboardTips(m_pGroup, TRUE);
        else
            CreateGroupControlKeyboardTips(pGroup, FALSE);
    }
}

void CKitRibbonGroupPopupToolBar::OnKeyboardTipChosen(CKitCommandBarKeyboardTip* pTip)
{
    // The other groups' tips only name; their controls are not shown here
    // and are not run from here.
    auto* pControl = dynamic_cast<CKitControl*>(pTip->GetOwner());
    if (pControl != nullptr && pControl->GetParent() != this) {
        KitMessageBeep(0);
        return;
    }
    CKitPopupToolBar::OnKeyboardTipChosen(pTip);
}

BOOL CKitRibbonGroupPopupToolBar::ProcessNavigationKey(int nCode)
{
    if (nCode != navEscape) {
        CKitCommandBarSite* pSite = GetSite();
        if (pSite != nullptr && pSite->GetKeyboardTipBar() == this)
            pSite->HideKeyboardTips();
        if (ProcessSpatialNavigation(nCode))
            return TRUE;
    }
    return CKitPopupToolBar::ProcessNavigationKey(nCode);
}

CKitCommandBar* CKitRibbonGroupPopupToolBar::Clone(BOOL /*bRecursive*/)
{
    // The copy of the group is made from the source group again: a clone of
    // this popup's controls would lose their group.
    auto* pClone = new CKitRibbonGroupPopupToolBar(m_pSourceGroup, m_pRibbonBar);
    pClone->SetSite(GetSite());
    pClone->m_nBarID = m_nBarID;
    pClone->m_strTitle = m_strTitle;
    pClone->m_bCustomizable = m_bCustomizable;
    return pClone;
}

void CKitRibbonGroupPopupToolBar::OnMouseMove(UINT nFlags, CPoint point)
{
    TrackPopupHotGroup(this, this, HitTestGroup(point));
    CKitPopupToolBar::OnMouseMove(nFlags, point);
}

CKitRibbonGroup* CKitRibbonGroupPopupToolBar::HitTestGroup(CPoint point) const
{
    return m_pGroup->GetRect().PtInRect(point) ? m_pGroup : nullptr;
}

void CKitRibbonGroupPopupToolBar::OnMouseLeave()
{
    SetPopupHotGroup(this, this, nullptr);
    CKitPopupToolBar::OnMouseLeave();
}

CKitPopupToolBar* AFXAPI CreateRibbonGroupPopupToolBar(CKitCommandBarSite* pSite, CKitRibbonGroup* pGroup,
    CKitRibbonBar* pRibbon)
{
    CKitPopupToolBar* pBar = pGroup != nullptr ? new CKitRibbonGroupPopupToolBar(pGroup, pRibbon)
                                               : new CKitPopupToolBar();
    pBar->SetSite(pSite);
    return pBar;
}

// ---- the hot group of popups that show groups ----

void AFXAPI SetPopupHotGroup(CKitPopupToolBar* pPopup, CKitRibbonScrollableBar* pScrollable, CKitRibbonGroup* pGroup)
{
    if (pScrollable->m_pHighlightedGroup == pGroup)
        return;
    const BOOL bWindow = pPopup->GetSafeHwnd() != nullptr;
    if (pScrollable->m_pHighlightedGroup != nullptr && bWindow) {
        const CRect rc = pScrollable->m_pHighlightedGroup->GetRect();
        pPopup->Redraw(&rc, TRUE);
    }
    pScrollable->m_pHighlightedGroup = pGroup;
    if (pGroup != nullptr && bWindow) {
        const CRect rc = pGroup->GetRect();
        pPopup->Redraw(&rc, TRUE);
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, pPopup->m_hWnd, 0};
        ::TrackMouseEvent(&tme);
    }
}

void AFXAPI TrackPopupHotGroup(CKitPopupToolBar* pPopup, CKitRibbonScrollableBar* pScrollable, CKitRibbonGroup* pGroup)
{
    CKitRibbonPaintManager* pRibbon = RibbonPaintManagerOf(pPopup);
    if (pRibbon == nullptr || !pRibbon->m_bHotGroupSwitch || pPopup->GetSafeHwnd() == nullptr)
        return;
    const BOOL bActive = IsRootOwnerActiveWindow(pPopup->m_hWnd);
    const BOOL bIdle = pPopup->GetPopupedIndex() == -1 && bActive
        && !CKitMouseManager::GetInstance()->IsLocked(pPopup) && pPopup->GetHotIndex() == -1;
    if (bIdle)
        SetPopupHotGroup(pPopup, pScrollable, pGroup);
}
