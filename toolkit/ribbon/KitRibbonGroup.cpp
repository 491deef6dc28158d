// KitRibbonGroup.cpp: a ribbon group's controls, buttons, layout pass
// (begin, measure, reduce, place, end) and drawing; the groups of a tab.
#include "toolkit/ribbon/KitRibbonGroup.h"

#include <algorithm>

#include "platform/ui/DC.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlCombo.h"
#include "toolkit/commandbars/KitControlFields.h"
#include "toolkit/commandbars/KitControlGallery.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitInputManagers.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonGroupPopup.h"
#include "toolkit/ribbon/KitRibbonTab.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"

using ribbonlayout::Extent;
using ribbonlayout::GroupLayout;
using ribbonlayout::GroupMetrics;
using ribbonlayout::Record;

namespace {

CRect ToRect(const ribbonlayout::Box& box)
{
    return CRect(box.left, box.top, box.right, box.bottom);
}

ribbonlayout::Box ToBox(const CRect& rc)
{
    return ribbonlayout::Box{rc.left, rc.top, rc.right, rc.bottom};
}

// Null when there is no bar, no paint manager or no ribbon painter. Callers then fall back on
// plain drawing or fixed sizes, such as a caption height of 17.
CKitRibbonPaintManager* RibbonPaintManagerOf(CKitCommandBar* pBar)
{
    CKitPaintManager* pPaintManager = pBar != nullptr ? pBar->GetPaintManager() : nullptr;
    return pPaintManager != nullptr ? pPaintManager->GetRibbonPaintManager() : nullptr;
}

}  // namespace

// ---- the collapsed group's button ----

IMPLEMENT_KIT_CONTROL(CKitRibbonGroupControlPopup, CKitControlPopup)

CKitRibbonGroupControlPopup::CKitRibbonGroupControlPopup(CKitRibbonGroup* pGroup) : m_pGroup(pGroup), m_nGroupId(0)
{
    m_controlType = ControlTypeButtonPopup;
    m_dwFlags = 0x18;
    m_nContainerStyle = ButtonStyleIconAndCaptionBelow;
}

// Clears the stored id as well, so that after SetGroup(nullptr) GetGroup answers null instead of
// looking the old group up again.
void CKitRibbonGroupControlPopup::SetGroup(CKitRibbonGroup* pGroup)
{
    m_pGroup = pGroup;
    m_nGroupId = 0;
}

// A button bound to a group asks the group, so a changed group id is seen at once; a copy answers
// the id it stored when it was copied.
int CKitRibbonGroupControlPopup::GetGroupId() const
{
    return m_pGroup != nullptr ? m_pGroup->GetId() : m_nGroupId;
}

// The button is in one of two states: bound to a group by pointer, or a copy that knows just an
// id. A copy looks its group up on the ribbon at each call and never keeps the result, so it holds
// no pointer to a group that may be deleted.
CKitRibbonGroup* CKitRibbonGroupControlPopup::GetGroup() const
{
    if (m_pGroup != nullptr || m_nGroupId <= 0)
        return m_pGroup;
    CKitRibbonBar* pRibbon = GetRibbonBar();
    return pRibbon != nullptr ? pRibbon->FindGroup(m_nGroupId) : nullptr;
}

// Asks the group's own visible flag and not IsVisible, which also wants the tab selected: a copy
// elsewhere stays shown while another tab is active. A copy whose group cannot be found is not
// hidden here; it fails to open instead.
BOOL CKitRibbonGroupControlPopup::IsVisible(DWORD dwSkipFlags) const
{
    if (!CKitControlPopup::IsVisible(dwSkipFlags))
        return FALSE;
    CKitRibbonGroup* pGroup = GetGroup();
    return pGroup == nullptr || pGroup->GetVisible();
}

// One paint manager routine both measures and draws, told apart by its last argument, so the size
// given here matches what Draw paints.
CSize CKitRibbonGroupControlPopup::GetSize(CDC* pDC)
{
    CKitRibbonPaintManager* pRibbon = RibbonPaintManagerOf(m_pParent);
    return pRibbon != nullptr ? pRibbon->DrawGroupPopupButton(pDC, this, FALSE) : CSize(42, 66);
}

void CKitRibbonGroupControlPopup::Draw(CDC* pDC)
{
    if (CKitRibbonPaintManager* pRibbon = RibbonPaintManagerOf(m_pParent))
        pRibbon->DrawGroupPopupButton(pDC, this, TRUE);
}

void CKitRibbonGroupControlPopup::Copy(CKitControl* pControl, BOOL bRecursive)
{
    // A group popup holds its group's copy and the group itself; every
    // opening makes a fresh one, so a copy keeps none of the source's (it
    // could outlive the group), and never clones it (the source's may be
    // stale already).
    const BOOL bGroupPopup = dynamic_cast<CKitRibbonGroupPopupToolBar*>(pControl->GetCommandBar()) != nullptr;
    // The base copy clones the source's popup bar only if it is an ordinary one. The test above
    // has to come first, since it decides how deep this copy goes.
    CKitControlPopup::Copy(pControl, bRecursive && !bGroupPopup);
    // Drops a group popup this control already had or was given by the base copy, since it shows a
    // group the copy may no longer stand for.
    if (dynamic_cast<CKitRibbonGroupPopupToolBar*>(m_pCommandBar) != nullptr)
        SetCommandBar(nullptr);
    auto* pSource = dynamic_cast<CKitRibbonGroupControlPopup*>(pControl);
    if (pSource == nullptr)
        return;
    // The copy stands for its ribbon's group of the source's group id (on
    // another ribbon, that ribbon's group of the same id).
    m_pGroup = nullptr;
    // GetGroupId works for a bound source and for one that is itself a copy. For a source bound to
    // group 7 the copy stores 7, and a copy of that copy stores 7 too.
    m_nGroupId = pSource->GetGroupId();
}

// Tries the nearest source first: the group when there is no parent, the parent if it is a ribbon,
// a group popup's ribbon, the group's ribbon, and last the site's menu bar if that is a ribbon. It
// reads m_pGroup directly, because GetGroup calls this method and the two would recurse.
CKitRibbonBar* CKitRibbonGroupControlPopup::GetRibbonBar() const
{
    if (m_pParent == nullptr)
        return m_pGroup != nullptr ? m_pGroup->GetRibbonBar() : nullptr;
    if (m_pParent->IsRibbonBar())
        return static_cast<CKitRibbonBar*>(m_pParent);
    if (auto* pPopup = dynamic_cast<CKitRibbonGroupPopupToolBar*>(m_pParent))
        return pPopup->GetRibbonBar();
    if (m_pGroup != nullptr)
        return m_pGroup->GetRibbonBar();
    CKitCommandBarSite* pSite = m_pParent->GetSite();
    CKitCommandBar* pMenuBar = pSite != nullptr ? pSite->GetMenuBar() : nullptr;
    return pMenuBar != nullptr && pMenuBar->IsRibbonBar() ? static_cast<CKitRibbonBar*>(pMenuBar) : nullptr;
}

// Closing goes straight to the base class. Opening finds the group, builds a new popup bar for it
// and lets the base class open that bar, so the bar must be set before the base call.
BOOL CKitRibbonGroupControlPopup::SetPopupOpen(BOOL bOpen)
{
    if (!bOpen)
        return CKitControlPopup::SetPopupOpen(FALSE);
    CKitRibbonGroup* pGroup = GetGroup();
    // A copy whose group is gone has nothing to show; the popup it showed
    // last goes too (it held the group).
    if (pGroup == nullptr && m_nGroupId > 0) {
        // Only a group popup is dropped; a command bar of another kind stays with the control.
        if (dynamic_cast<CKitRibbonGroupPopupToolBar*>(m_pCommandBar) != nullptr)
            SetCommandBar(nullptr);
        return FALSE;
    }
    // The parent's site is the fallback; the ribbon's own site wins when it has one, so the popup
    // is made for the site of the ribbon that holds the group.
    CKitCommandBarSite* pSite = m_pParent != nullptr ? m_pParent->GetSite() : nullptr;
    CKitRibbonBar* pRibbon = GetRibbonBar();
    if (pRibbon != nullptr && pRibbon->GetSite() != nullptr)
        pSite = pRibbon->GetSite();
    // A fresh popup every time: the group may have changed since.
    SetCommandBar(CreateRibbonGroupPopupToolBar(pSite, pGroup, pRibbon));
    if (m_pCommandBar != nullptr)
        m_pCommandBar->SetCustomizable(FALSE);
    return CKitControlPopup::SetPopupOpen(TRUE);
}

void CKitRibbonGroupControlPopup::OnMnemonicKey()
{
    // The popup bar is made only as the popup opens (SetPopupOpen), so the
    // popup control's own mnemonic, which opens an existing bar, would run
    // the button instead: open it through the bar.
    if (m_pParent != nullptr && GetEnabled() != 0) {
        m_pParent->SetPopupedIndex(m_nIndex, TRUE);
        return;
    }
    // Reached by a button without a parent bar or one that is disabled; the base class decides
    // what the key does then.
    CKitControlPopup::OnMnemonicKey();
}

// The clone starts without a group and Copy gives it the id alone, so a clone can outlive the
// group it was taken from.
CKitControl* CKitRibbonGroupControlPopup::Clone(BOOL bRecursive)
{
    auto* pClone = new CKitRibbonGroupControlPopup();
    pClone->Copy(this, bRecursive);
    return pClone;
}

// ---- the option button ----

IMPLEMENT_KIT_CONTROL(CKitRibbonGroupOption, CKitControlButton)

CKitRibbonGroupOption::CKitRibbonGroupOption()
{
    m_dwFlags = 0x10;
}

// The ribbon look needs both a group and a ribbon painter. GetSize makes the same test; if the two
// differed, the button would be measured in one look and drawn in the other.
void CKitRibbonGroupOption::Draw(CDC* pDC)
{
    CKitRibbonPaintManager* pRibbon = RibbonPaintManagerOf(m_pParent);
    if (m_pRibbonGroup != nullptr && pRibbon != nullptr)
        pRibbon->DrawGroupOptionButton(pDC, this, TRUE);
    else
        CKitControlButton::Draw(pDC);
}

CSize CKitRibbonGroupOption::GetSize(CDC* pDC)
{
    CKitRibbonPaintManager* pRibbon = RibbonPaintManagerOf(m_pParent);
    if (m_pRibbonGroup != nullptr && pRibbon != nullptr)
        return pRibbon->DrawGroupOptionButton(pDC, this, FALSE);
    return CKitControlButton::GetSize(pDC);
}

CKitControl* CKitRibbonGroupOption::Clone(BOOL bRecursive)
{
    auto* pClone = new CKitRibbonGroupOption();
    pClone->Copy(this, bRecursive);
    return pClone;
}

// ---- the group ----

IMPLEMENT_KIT_CONTROL(CKitRibbonGroup, CCmdTarget)

CKitRibbonGroup::CKitRibbonGroup()
    : m_bControlsCentering(FALSE), m_bControlsGrouping(FALSE), m_nIndex(-1), m_pGroups(nullptr),
      m_pHostBar(nullptr), m_pRibbonBar(nullptr), m_nId(-1), m_nIconId(-1), m_pControlGroupOption(nullptr),
      m_pControlGroupPopup(nullptr), m_bReduced(FALSE), m_bShowOptionButton(FALSE), m_bVisible(TRUE),
      m_nAllowReduceLevel(4), m_nRowMode(2), m_bAlignEditLabels(TRUE)
{
    // The group makes both buttons and keeps a reference to each for its whole life, whether or
    // not they stand on a bar. Code here can therefore use the two pointers without a null check.
    m_pControlGroupOption = new CKitRibbonGroupOption();
    m_pControlGroupPopup = new CKitRibbonGroupControlPopup(this);
}

// Gives back the group's own references to its two buttons. The popup button is cut loose from the
// group first, because another holder may keep it alive after this.
CKitRibbonGroup::~CKitRibbonGroup()
{
    // Whoever still holds the button (a tip, a popup) finds no group, nor
    // the closed popup that showed it.
    m_pControlGroupPopup->SetGroup(nullptr);
    // A popup that is still open keeps its bar here; taking the bar away in the middle of its
    // tracking is avoided.
    if (!m_pControlGroupPopup->IsPopupOpen())
        m_pControlGroupPopup->SetCommandBar(nullptr);
    m_pControlGroupOption->InternalRelease();
    m_pControlGroupPopup->InternalRelease();
}

CKitControl* CKitRibbonGroup::GetAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_arrControls[size_t(nIndex)] : nullptr;
}

CKitRibbonTab* CKitRibbonGroup::GetParentTab() const
{
    return m_pGroups != nullptr ? m_pGroups->GetParentTab() : nullptr;
}

// Stores plain pointers and takes no reference. It has to run before OnAdded, which puts the
// buttons on the host bar and asks the parent tab whether the group shows.
void CKitRibbonGroup::SetHost(CKitRibbonGroups* pGroups, CKitRibbonBar* pRibbon, CKitCommandBar* pHost)
{
    m_pGroups = pGroups;
    m_pRibbonBar = pRibbon;
    m_pHostBar = pHost;
}

void CKitRibbonGroup::SetCaption(LPCTSTR lpszCaption)
{
    m_strCaption = lpszCaption;
    // The collapsed group's button has a caption of its own, so both are set together or the
    // collapsed group would keep its old name.
    m_pControlGroupPopup->SetCaption(lpszCaption);
}

// Updates the hide flags first and then asks for a later layout, which leaves out hidden groups.
// Setting the value the group already has costs no layout.
void CKitRibbonGroup::SetVisible(BOOL bVisible)
{
    if (m_bVisible == bVisible)
        return;
    m_bVisible = bVisible;
    if (m_pRibbonBar != nullptr)
        m_pRibbonBar->UpdateGroupHideFlags();
    if (m_pHostBar != nullptr)
        m_pHostBar->DelayLayout();
}

// Puts a control both into the host bar's collection and into the group's own list, in matching
// order. Needs a host bar and a position from 0 to GetCount().
void CKitRibbonGroup::AddToHost(CKitControl* pControl, int nPosition)
{
    CKitControls* pControls = m_pHostBar->GetControls();
    // Without the option button in the collection, the end of the collection stands in for its
    // place.
    const int nOption = m_pControlGroupOption->GetControls() == pControls ? m_pControlGroupOption->GetIndex()
                                                                           : pControls->GetCount();
    // The group's controls stand together just before its option button.
    const int nBefore = nOption - (GetCount() - nPosition);
    // With the option button at 5 and three controls at 2, 3 and 4, position 1 gives 5 - (3 - 1) =
    // 3, just before the group's second control. The position equal to the count gives 5, right
    // before the option button.
    pControls->InsertAt(pControl, std::clamp(nBefore, 0, pControls->GetCount()));
    pControl->SetRibbonGroup(this);
    m_arrControls.insert(m_arrControls.begin() + nPosition, pControl);
    // The group's own reference, beside the one the collection holds; RemoveControl gives it back.
    pControl->InternalAddRef();
    // A control added while another tab is selected must start hidden, or it would show among the
    // active tab's controls.
    if (!IsVisible())
        pControl->SetHideFlags(pControl->GetHideFlags() | KIT_RIBBON_HIDE_OTHERTAB);
}

// Inserts a copy, made from the control's runtime class, and returns it; the control passed in
// stays as it was and with its owner. The index is clamped, so -1 means the front and not the end.
// Null without a host bar or when the class cannot create an object.
CKitControl* CKitRibbonGroup::InsertControl(CKitControl* pControl, int nIndex)
{
    if (m_pHostBar == nullptr || pControl == nullptr)
        return nullptr;
    nIndex = std::clamp(nIndex, 0, GetCount());
    auto* pNew = static_cast<CKitControl*>(pControl->GetRuntimeClass()->CreateObject());
    if (pNew == nullptr)
        return nullptr;
    pNew->Copy(pControl, TRUE);
    AddToHost(pNew, nIndex);
    return pNew;
}

CKitControl* CKitRibbonGroup::Add(int controlType, int nId, LPCTSTR lpszCaption)
{
    if (m_pHostBar == nullptr)
        return nullptr;
    CKitControls* pControls = m_pHostBar->GetControls();
    // The host bar's collection knows how to make a control from its type, so the control is
    // created there first, at the end of the bar.
    CKitControl* pControl = pControls->Add(controlType, nId, nullptr, -1, FALSE);
    if (pControl == nullptr)
        return nullptr;
    // Move it from the end to the group's place.
    pControl->InternalAddRef();
    // Remove lets go of the collection's reference, so the one added just before is what keeps the
    // control alive until AddToHost has placed it again.
    pControls->Remove(pControl);
    AddToHost(pControl, GetCount());
    if (lpszCaption != nullptr)
        pControl->SetCaption(lpszCaption);
    return pControl;
}

// Undoes AddToHost; a control of another group is ignored. The last release may delete the
// control, so a caller that goes on using it needs its own reference.
void CKitRibbonGroup::RemoveControl(CKitControl* pControl)
{
    auto it = std::find(m_arrControls.begin(), m_arrControls.end(), pControl);
    if (it == m_arrControls.end())
        return;
    m_arrControls.erase(it);
    pControl->SetRibbonGroup(nullptr);
    if (pControl->GetControls() != nullptr)
        pControl->GetControls()->Remove(pControl);
    pControl->InternalRelease();
}

void CKitRibbonGroup::RemoveAll()
{
    // RemoveControl erases the entry from the list, which is what ends this loop. Going from the
    // back means no remaining entries have to move up.
    while (!m_arrControls.empty())
        RemoveControl(m_arrControls.back());
}

// The position within the group, which is not the control's index on the host bar; -1 for a
// control of another group.
int CKitRibbonGroup::GetControlPosition(CKitControl* pControl) const
{
    auto it = std::find(m_arrControls.begin(), m_arrControls.end(), pControl);
    return it == m_arrControls.end() ? -1 : int(it - m_arrControls.begin());
}

// On the ribbon a group shows only while its tab is the selected one. On another host, such as a
// group popup, the tab does not matter and the group's own flag decides.
BOOL CKitRibbonGroup::IsVisible() const
{
    if (m_pHostBar != nullptr && m_pHostBar->IsRibbonBar()) {
        CKitRibbonTab* pTab = GetParentTab();
        return m_bVisible && pTab != nullptr && pTab->IsSelectedTab();
    }
    return m_bVisible;
}

CRect CKitRibbonGroup::GetCaptionRect() const
{
    CKitRibbonPaintManager* pRibbon = RibbonPaintManagerOf(m_pHostBar);
    const int nCaption = pRibbon != nullptr ? pRibbon->GetGroupCaptionHeight() : 17;
    // The caption is the strip at the bottom of the group: with a bottom of 90 and a height of 17
    // it runs from 73 to 90.
    return CRect(m_rcGroup.left, m_rcGroup.bottom - nCaption, m_rcGroup.right, m_rcGroup.bottom);
}

BOOL CKitRibbonGroup::IsHotGroup() const
{
    CKitRibbonScrollableBar* pScrollable = GetRibbonScrollableBar(m_pHostBar);
    return pScrollable != nullptr && pScrollable->GetHighlightedGroup() == this;
}

// Puts the two buttons on the host bar, the option button first, since AddToHost places controls
// in front of it. The id must be set by now if the buttons are to share an action.
void CKitRibbonGroup::OnAdded()
{
    if (m_pHostBar == nullptr)
        return;
    CKitControls* pControls = m_pHostBar->GetControls();
    pControls->Add(m_pControlGroupOption);
    // The collection holds one reference and the group keeps another, so removing the button from
    // the bar in OnRemoved does not delete it.
    m_pControlGroupOption->InternalAddRef();
    m_pControlGroupOption->SetRibbonGroup(this);
    m_pControlGroupOption->SetId(m_nId);
    pControls->Add(m_pControlGroupPopup);
    m_pControlGroupPopup->InternalAddRef();
    m_pControlGroupPopup->SetRibbonGroup(this);
    m_pControlGroupPopup->SetCaption(m_strCaption);
    m_pControlGroupPopup->SetTooltip(L"");
    if (CKitCommandBarSite* pSite = m_pHostBar->GetSite()) {
        // Both buttons share the action with the group's id, made here if the site has none. Its
        // caption is filled in only when empty, so a caption set earlier by the application stays.
        if (pSite->GetActions() != nullptr && m_nId > 0) {
            CKitControlAction* pAction = pSite->FindAction(m_nId);
            if (pAction == nullptr)
                pAction = pSite->AddAction(m_nId);
            if (pAction != nullptr) {
                if (pAction->GetCaption().IsEmpty())
                    pAction->SetCaption(m_strCaption);
                m_pControlGroupOption->SetAction(pAction);
                m_pControlGroupPopup->SetAction(pAction);
            }
        }
    }
    // A group added to a tab that is not selected hides its buttons at once, as AddToHost does for
    // controls.
    if (!IsVisible()) {
        m_pControlGroupOption->SetHideFlags(m_pControlGroupOption->GetHideFlags() | KIT_RIBBON_HIDE_OTHERTAB);
        m_pControlGroupPopup->SetHideFlags(m_pControlGroupPopup->GetHideFlags() | KIT_RIBBON_HIDE_OTHERTAB);
    }
}

void CKitRibbonGroup::ClosePopupsShowingGroup()
{
    // An open popup of this group (its own button's, or a quick access
    // copy's) draws and names its tips through the group, its collection and
    // its tab, which may all go with it: it closes first. Closing one may
    // close others, so the list is taken again after each.
    CKitMouseManager* pMouse = CKitMouseManager::GetExistingInstance();
    for (BOOL bClosed = TRUE; pMouse != nullptr && bClosed;) {
        bClosed = FALSE;
        for (CKitCommandBar* pBar : pMouse->GetTrackedBars()) {
            auto* pPopup = dynamic_cast<CKitRibbonGroupPopupToolBar*>(pBar);
            if (pPopup == nullptr || pPopup->GetSourceGroup() != this)
                continue;
            CKitControl* pOwner = pPopup->GetOwnerControl();
            CKitCommandBar* pParent = pOwner != nullptr ? pOwner->GetParent() : nullptr;
            // The parent bar is told first, so that it no longer counts the owner as its open
            // item; that may already close the popup. It is closed directly only if it is still
            // tracked.
            if (pParent != nullptr && pParent->GetPopupedIndex() == pOwner->GetIndex())
                pParent->SetPopupedIndex(-1);
            if (pMouse->IsTrackedBar(pPopup))
                pPopup->SetTrackingMode(trackingOff, TRUE, FALSE);
            // Goes round again only if the popup really closed. One that stays tracked ends the
            // loop, which would otherwise find the same popup forever.
            bClosed = !pMouse->IsTrackedBar(pPopup);
            break;
        }
    }
}

// Undoes OnAdded while the group still has its host and tab. Popups close first because they draw
// through the group; then the controls go, then the buttons, and last the pointers that others
// hold to this group.
void CKitRibbonGroup::OnRemoved()
{
    ClosePopupsShowingGroup();
    RemoveAll();
    for (CKitControl* pButton : {static_cast<CKitControl*>(m_pControlGroupPopup),
             static_cast<CKitControl*>(m_pControlGroupOption)}) {
        pButton->SetRibbonGroup(nullptr);
        // The collection lets go of its reference; the group keeps its own.
        if (pButton->GetControls() != nullptr)
            pButton->GetControls()->Remove(pButton);
    }
    // The bar keeps a plain pointer to the group under the mouse, which must not outlast the
    // group.
    if (CKitRibbonScrollableBar* pScrollable = GetRibbonScrollableBar(m_pHostBar))
        if (pScrollable->m_pHighlightedGroup == this)
            pScrollable->m_pHighlightedGroup = nullptr;
    // A group that leaves its ribbon stops being the customize selection.
    CKitCommandBarSite* pSite = m_pHostBar != nullptr ? m_pHostBar->GetSite() : nullptr;
    if (pSite != nullptr && pSite->GetCustomizeSelectionTarget() == this)
        pSite->SetCustomizeSelectionTarget(nullptr);
}

// Places the frame and decides which of the two buttons shows. A collapsed group is nothing but
// its popup button, which takes the whole rectangle; the controls themselves are placed in
// EndLayout.
void CKitRibbonGroup::SetRect(CRect rc)
{
    m_rcGroup = rc;
    const DWORD dwPopup = m_pControlGroupPopup->GetHideFlags();
    if (m_bReduced) {
        m_pControlGroupPopup->SetHideFlags(dwPopup & ~KIT_RIBBON_HIDE_REDUCED);
        m_pControlGroupPopup->SetWrap(TRUE);
        m_pControlGroupPopup->SetRect(rc);
    } else {
        m_pControlGroupPopup->SetHideFlags(dwPopup | KIT_RIBBON_HIDE_REDUCED);
    }
    CKitRibbonPaintManager* pRibbon = RibbonPaintManagerOf(m_pHostBar);
    const int nCaption = pRibbon != nullptr ? pRibbon->GetGroupCaptionHeight() : 17;
    const DWORD dwOption = m_pControlGroupOption->GetHideFlags();
    if (IsOptionButtonShown()) {
        m_pControlGroupOption->SetHideFlags(dwOption & ~(HideFlagGeneric | KIT_RIBBON_HIDE_REDUCED));
        m_pControlGroupOption->SetWrap(TRUE);
        // The button sits in the right end of the caption. With a caption of 17 and a group ending
        // at 200, 90 it covers 182 to 197 across and 73 to 87 down.
        m_pControlGroupOption->SetRect(CRect(rc.right - nCaption - 1, rc.bottom - nCaption, rc.right - 3, rc.bottom - 3));
    } else {
        // The flag tells why the button is away: a group that wants the button hides it as
        // reduced, one that never asked for it hides it outright. Showing it clears both flags.
        m_pControlGroupOption->SetHideFlags(dwOption | (m_bShowOptionButton ? KIT_RIBBON_HIDE_REDUCED : HideFlagGeneric));
    }
}

// Takes over the source's settings, then copies its controls behind any this group already has.
// The reduced state and the row mode are left out, as the next layout pass works them out. Without
// a host bar only the settings are copied.
void CKitRibbonGroup::Copy(CKitRibbonGroup* pSource)
{
    m_nId = pSource->m_nId;
    m_nIconId = pSource->m_nIconId;
    m_bShowOptionButton = pSource->m_bShowOptionButton;
    m_strCaption = pSource->m_strCaption;
    m_bControlsGrouping = pSource->m_bControlsGrouping;
    m_bControlsCentering = pSource->m_bControlsCentering;
    m_bAlignEditLabels = pSource->m_bAlignEditLabels;
    m_bVisible = pSource->m_bVisible;
    m_nAllowReduceLevel = pSource->m_nAllowReduceLevel;
    if (m_pHostBar == nullptr)
        return;
    CKitControls* pControls = m_pHostBar->GetControls();
    for (CKitControl* pSourceControl : pSource->m_arrControls) {
        auto* pNew = static_cast<CKitControl*>(pSourceControl->GetRuntimeClass()->CreateObject());
        pNew->Copy(pSourceControl, TRUE);
        // The source may sit on a tab that is not selected. Its hidden state belongs to that place
        // and would leave the copy empty in a popup.
        pNew->SetHideFlags(pNew->GetHideFlags() & ~KIT_RIBBON_HIDE_OTHERTAB);
        // Looked up again for each control, because every insertion moves the option button one
        // place on; this keeps the source's order.
        const int nOption = m_pControlGroupOption->GetControls() == pControls ? m_pControlGroupOption->GetIndex()
                                                                               : pControls->GetCount();
        pControls->InsertAt(pNew, nOption);
        pNew->SetRibbonGroup(this);
        pNew->InternalAddRef();
        m_arrControls.push_back(pNew);
    }
    m_pControlGroupOption->Copy(pSource->m_pControlGroupOption, FALSE);
    m_pControlGroupOption->SetHideFlags(m_pControlGroupOption->GetHideFlags() & ~KIT_RIBBON_HIDE_OTHERTAB);
    m_pControlGroupPopup->Copy(pSource->m_pControlGroupPopup, FALSE);
    // Has to follow the popup button's Copy, which leaves it with an id and no pointer. This binds
    // it to the new group instead of one looked up on the ribbon.
    m_pControlGroupPopup->SetGroup(this);
    m_pControlGroupPopup->SetHideFlags(m_pControlGroupPopup->GetHideFlags() & ~KIT_RIBBON_HIDE_OTHERTAB);
}

// Paints the group's frame first and the controls over it. In a collapsed group the controls carry
// the reduced hide flag, so the loop passes over them and the popup button is what shows.
void CKitRibbonGroup::Draw(CDC* pDC, CRect rcClipBox)
{
    CKitRibbonPaintManager* pRibbon = RibbonPaintManagerOf(m_pHostBar);
    if (pRibbon == nullptr)
        return;
    pRibbon->DrawGroup(pDC, this);
    CKitPaintManager* pPaintManager = m_pHostBar->GetPaintManager();
    BOOL bFirst = TRUE;
    for (CKitControl* pControl : m_arrControls) {
        if (!pControl->IsVisible())
            continue;
        CRect rcIntersect;
        if (rcIntersect.IntersectRect(pControl->GetRect(), rcClipBox)) {
            // A separator stands between controls, so the first visible one gets none, and a group
            // with control grouping draws none.
            if (pControl->GetBeginGroup() && !bFirst && !m_bControlsGrouping)
                pPaintManager->DrawCommandBarSeparator(pDC, m_pHostBar, pControl, TRUE);
            pControl->Draw(pDC);
        }
        // Cleared even for a control outside the clip box; otherwise a partial repaint would lose
        // the separator of the control after it.
        bFirst = FALSE;
    }
    if (m_pControlGroupPopup->IsVisible())
        m_pControlGroupPopup->Draw(pDC);
    if (m_pControlGroupOption->IsVisible())
        m_pControlGroupOption->Draw(pDC);
}

// Sets the controls side by side at their own sizes, with no wrapping and no layout pass. Hidden
// controls take no room.
void CKitRibbonGroup::ArrangeInRow(CDC* pDC)
{
    CKitRibbonPaintManager* pRibbon = RibbonPaintManagerOf(m_pHostBar);
    int x = m_rcGroup.left + 4;
    const int y = m_rcGroup.top + (pRibbon != nullptr ? pRibbon->GetGroupCaptionHeight() : 17);
    for (CKitControl* pControl : m_arrControls) {
        if (!pControl->IsVisible())
            continue;
        const CSize size = pControl->GetSize(pDC);
        pControl->SetRect(CRect(x, y, x + size.cx, y + size.cy));
        x += size.cx;
    }
}

int CKitRibbonGroup::GetCaptionWidth(CDC* pDC)
{
    CKitRibbonPaintManager* pRibbon = RibbonPaintManagerOf(m_pHostBar);
    if (pRibbon == nullptr)
        return 0;
    CString strCaption = m_strCaption;
    // The ampersand marks a mnemonic and is not part of the visible text, so it must not add to
    // the width.
    strCaption.Remove(L'&');
    CKitFontDC font(pDC, pRibbon->GetGroupCaptionFont());
    int cx = pDC->GetTextExtent(strCaption).cx;
    // The option button takes its corner of the caption only where it is
    // drawn: a collapsed group shows none.
    if (IsOptionButtonShown())
        cx += pRibbon->GetGroupCaptionHeight();
    return cx;
}

// Gathers what the layout functions need to know about the group, fresh at each call. Without a
// ribbon or a painter the matching fields keep the defaults of GroupMetrics.
GroupMetrics CKitRibbonGroup::Metrics(CDC* pDC) const
{
    GroupMetrics m;
    CKitRibbonPaintManager* pRibbon = RibbonPaintManagerOf(m_pHostBar);
    if (m_pRibbonBar != nullptr)
        m.groupHeight = m_pRibbonBar->GetGroupHeight();
    if (pRibbon != nullptr) {
        m.captionHeight = pRibbon->GetGroupCaptionHeight();
        m.rowHeight = pRibbon->GetRibbonRowHeight();
    }
    if (m_pRibbonBar != nullptr)
        m.buttonHeight = m_pRibbonBar->GetButtonSize().cy;
    // The width the group takes once it is collapsed to its button.
    m.popupButtonWidth = m_pControlGroupPopup->GetSize(pDC).cx;
    m.grouping = m_bControlsGrouping != FALSE;
    m.centering = m_bControlsCentering != FALSE;
    m.allowedReductions = m_nAllowReduceLevel;
    return m;
}

// The function returned uses this group and the DC, so it is good only during the current pass.
// Its index counts the controls in m_arrLayoutControls, which leaves out hidden ones, and not
// those in m_arrControls.
ribbonlayout::Measure CKitRibbonGroup::Measurer(CDC* pDC)
{
    return [this, pDC](int nIndex, int /*style*/) {
        // The control already carries the style (its ribbon style was set).
        const CSize size = m_arrLayoutControls[size_t(nIndex)]->GetSize(pDC);
        return Extent{size.cx, size.cy};
    };
}

// Starts a pass: resets what the last one decided, picks a style for each control and records its
// size. The calls that follow are CalcWidth, Reduce as often as needed, Position and EndLayout.
// Needs a host bar.
void CKitRibbonGroup::BeginLayout(CDC* pDC)
{
    m_pLayout = std::make_unique<GroupLayout>();
    // Every pass starts from the unreduced group, whose caption keeps the
    // option button's corner: measured while the last pass's collapse still
    // stood, a group coming back from it would be that corner too narrow
    // until the next pass.
    m_pLayout->wasReduced = m_bReduced != FALSE;
    m_bReduced = FALSE;
    m_pLayout->captionWidth = GetCaptionWidth(pDC);
    m_arrLayoutControls.clear();
    CKitImageManager* pImages = m_pHostBar->GetImageManager();
    const int nLargeWidth = m_pHostBar->GetLargeIconSize().cx;
    for (CKitControl* pControl : m_arrControls) {
        // The reduced flag is disregarded here, so controls the last pass hid take part again;
        // otherwise a collapsed group could never open up.
        if (!pControl->IsVisible(KIT_RIBBON_HIDE_REDUCED))
            continue;
        // Takes away the style the last pass gave, so that GetStyle below answers the control's
        // own style, or 0 if it has none.
        pControl->SetContainerStyle(0);
        if (auto* pGallery = dynamic_cast<CKitControlGallery*>(pControl))
            pGallery->SetGroupWidth(0);
        // A style is chosen only for controls without one of their own. Galleries and groups with
        // control grouping keep what they have.
        if (!m_bControlsGrouping && pControl->GetType() != ControlTypeGallery && pControl->GetStyle() == 0) {
            // The icon id comes from the first that is positive: the control's icon id, its
            // action's icon id, the action's id, the control's id. With no icon ids set and an
            // action of id 120, the picture looked up is 120.
            int nIconId = pControl->GetIconId();
            if (nIconId <= 0 && pControl->GetAction() != nullptr)
                nIconId = pControl->GetAction()->GetIconId() > 0 ? pControl->GetAction()->GetIconId()
                                                                  : pControl->GetAction()->GetId();
            if (nIconId <= 0)
                nIconId = pControl->GetId();
            CKitImageManagerIcon* pIcon = pImages != nullptr ? pImages->GetImage(UINT(nIconId), nLargeWidth) : nullptr;
            // The image manager may answer with a picture of another size. With a large width of
            // 32, a picture 16 wide does not count as large and the caption goes beside it.
            const BOOL bLarge = pIcon != nullptr && pIcon->GetExtent().cx == nLargeWidth;
            pControl->SetContainerStyle(bLarge ? ButtonStyleIconAndCaptionBelow : ButtonStyleIconAndCaption);
        }
        Record r;
        // Measured after the style is set, since the size depends on it.
        const CSize size = pControl->GetSize(pDC);
        r.size = Extent{size.cx, size.cy};
        r.rect = ToBox(pControl->GetRect());
        r.beginGroup = pControl->GetBeginGroup() != FALSE;
        r.breakFlag = (pControl->GetFlags() & 0x80) != 0;
        r.columnBreak = r.beginGroup || r.breakFlag;
        r.style = pControl->GetStyle();
        r.measuredStyle = r.style;
        r.gallery = pControl->GetType() == ControlTypeGallery;
        m_pLayout->records.push_back(r);
        // Records and controls are added together, so one index serves both lists; Measurer,
        // Reduce and EndLayout rely on that.
        m_arrLayoutControls.push_back(pControl);
    }
    // Each pass starts again from row mode 2; Reduce may change it later in the pass.
    m_nRowMode = 2;
}

// Hands the group's current state to the layout and returns the width it needs. It can be called
// again after each reduction, and answers 0 outside a pass.
int CKitRibbonGroup::CalcWidth(CDC* pDC)
{
    if (!m_pLayout)
        return 0;
    m_pLayout->reduced = m_bReduced != FALSE;
    m_pLayout->rowMode = m_nRowMode;
    return ribbonlayout::CalcWidth(*m_pLayout, Metrics(pDC), Measurer(pDC));
}

// Asks the layout for one step down at the given level and carries the result over to the
// controls. TRUE means something really changed and the width is worth asking for again.
BOOL CKitRibbonGroup::Reduce(CDC* pDC, int nLevel, int nOverflow)
{
    if (!m_pLayout)
        return FALSE;
    m_pLayout->reduced = m_bReduced != FALSE;
    m_pLayout->rowMode = m_nRowMode;
    // Kept from before the step, since a style that changes and is then put back by the control
    // must count as no change.
    std::vector<int> stylesBefore;
    for (const Record& r : m_pLayout->records)
        stylesBefore.push_back(r.style);
    const int nCaptionWidthBefore = m_pLayout->captionWidth;
    if (!ribbonlayout::Reduce(*m_pLayout, Metrics(pDC), nLevel, nOverflow))
        return FALSE;
    // Compared before the members take the new values below; afterwards both sides would be equal
    // and a change would go unseen.
    const BOOL bStateChanged = m_bReduced != BOOL(m_pLayout->reduced) || m_nRowMode != m_pLayout->rowMode
        || m_pLayout->captionWidth != nCaptionWidthBefore;
    m_bReduced = m_pLayout->reduced;
    m_nRowMode = m_pLayout->rowMode;
    // The new styles become the controls' ribbon styles; a control with a
    // style of its own keeps it, and is measured as it is.
    BOOL bStyleChanged = FALSE;
    for (size_t i = 0; i < m_arrLayoutControls.size(); ++i) {
        Record& r = m_pLayout->records[i];
        CKitControl* pControl = m_arrLayoutControls[i];
        if (r.style != pControl->GetStyle()) {
            pControl->SetContainerStyle(r.style);
            // Reads back what the control accepted. If its own style won, the record returns to
            // that style and the layout measures the control as it will be drawn.
            r.style = pControl->GetStyle();
        }
        bStyleChanged = bStyleChanged || r.style != stylesBefore[i];
    }
    // A step that every control's own style undid changed nothing: answering
    // TRUE would have the row ask this group again, endlessly, and never
    // come to collapsing it.
    return bStateChanged || bStyleChanged;
}

// Works out the places of all records for the final width, but moves only the group's frame and
// buttons. The controls follow in EndLayout.
void CKitRibbonGroup::Position(CDC* pDC, int nWidth, int x, int y)
{
    if (!m_pLayout)
        return;
    const ribbonlayout::Box box = ribbonlayout::Position(*m_pLayout, Metrics(pDC), nWidth, x, y);
    SetRect(ToRect(box));
}

// Carries the finished records over to the controls and ends the pass. From then on CalcWidth,
// Reduce and Position do nothing until the next BeginLayout.
void CKitRibbonGroup::EndLayout(CDC* /*pDC*/)
{
    if (!m_pLayout)
        return;
    std::vector<Record>& records = m_pLayout->records;
    if (!m_bReduced && m_bAlignEditLabels && !m_bControlsGrouping)
        AlignEditLabels();
    for (size_t i = 0; i < m_arrLayoutControls.size(); ++i) {
        CKitControl* pControl = m_arrLayoutControls[i];
        const Record& r = records[i];
        const DWORD dwHide = pControl->GetHideFlags();
        pControl->SetHideFlags(r.hidden ? (dwHide | KIT_RIBBON_HIDE_REDUCED) : (dwHide & ~KIT_RIBBON_HIDE_REDUCED));
        pControl->SetRowRect(ToRect(r.rowRect));
        // A hidden control keeps its last rectangle, as its record has no place worth taking over.
        if (!r.hidden)
            pControl->SetRect(ToRect(r.rect));
        // The first control starts a row whatever its record says.
        pControl->SetWrap(i == 0 || r.wrap);
    }
    // Tells the ribbon about a group that was collapsed before this pass and is open again;
    // BeginLayout remembered the old state, because it clears m_bReduced.
    if (m_pLayout->wasReduced && !m_bReduced && m_pRibbonBar != nullptr)
        m_pRibbonBar->MarkGroupReducedChanged();
    m_pLayout.reset();
    m_arrLayoutControls.clear();
}

namespace {

// The label width of an edit or a combo box (-1 for any other control).
int LabelWidthOf(CKitControl* pControl)
{
    if (auto* pEdit = dynamic_cast<CKitControlEdit*>(pControl))
        return pEdit->GetLabelWidth();
    if (auto* pCombo = dynamic_cast<CKitControlComboBox*>(pControl))
        return pCombo->GetLabelWidth();
    return -1;
}

// Does nothing for a control that is neither an edit nor a combo box, so a whole column can be
// passed through it.
void SetLabelWidthOf(CKitControl* pControl, int nWidth)
{
    if (auto* pEdit = dynamic_cast<CKitControlEdit*>(pControl))
        pEdit->SetLabelWidth(nWidth);
    else if (auto* pCombo = dynamic_cast<CKitControlComboBox*>(pControl))
        pCombo->SetLabelWidth(nWidth);
}

}  // namespace

void CKitRibbonGroup::AlignEditLabels()
{
    // Edits and combo boxes stacked in one column (consecutive records with
    // equal left and right edges) share the widest label.
    const std::vector<Record>& records = m_pLayout->records;
    for (size_t i = 0; i < records.size();) {
        size_t end = i + 1;
        // A button with the same edges does not end the run, though it adds no label width. A
        // control that is wider or starts elsewhere does.
        while (end < records.size() && records[end].rect.left == records[i].rect.left
            && records[end].rect.right == records[i].rect.right)
            ++end;
        int nWidest = -1;
        for (size_t j = i; j < end; ++j)
            nWidest = std::max(nWidest, LabelWidthOf(m_arrLayoutControls[j]));
        // Labels of 40 and 62 in one column both become 62, so the fields start in line. A control
        // alone in its run keeps its label width, and a run without labels has a widest of -1 and
        // is skipped.
        for (size_t j = i; j < end && end - i > 1 && nWidest >= 0; ++j)
            SetLabelWidthOf(m_arrLayoutControls[j], nWidest);
        i = end;
    }
}

// One pair of id and code is answered here by redrawing the ribbon, and counts as handled even
// when the group has no ribbon. Everything else goes to the base class.
BOOL CKitRibbonGroup::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nCode == -2 && nID == 1) {
        if (m_pRibbonBar != nullptr)
            m_pRibbonBar->Redraw(nullptr, FALSE);
        return TRUE;
    }
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- the groups of a tab ----

CKitRibbonGroups::CKitRibbonGroups(CKitRibbonTab* pParentTab) : m_pParentTab(pParentTab), m_nGroupsScrollPos(0) {}

// Removes the groups while the collection and its parent tab pointer still stand, as OnRemoved may
// need both.
CKitRibbonGroups::~CKitRibbonGroups()
{
    RemoveAll();
}

CKitRibbonGroup* CKitRibbonGroups::GetAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_arrGroups[size_t(nIndex)] : nullptr;
}

// Restores the rule that a group's index is its position in the list; needed after an insertion,
// which moves the later groups up.
void CKitRibbonGroups::RefreshIndexes()
{
    for (size_t i = 0; i < m_arrGroups.size(); ++i)
        m_arrGroups[i]->m_nIndex = int(i);
}

// Takes over the caller's reference to the group, which RemoveAll releases, or makes an empty
// group when given null. The index is clamped, so -1 inserts at the front.
CKitRibbonGroup* CKitRibbonGroups::InsertAt(int nIndex, CKitRibbonGroup* pGroup)
{
    if (pGroup == nullptr)
        pGroup = new CKitRibbonGroup();
    nIndex = std::clamp(nIndex, 0, GetCount());
    pGroup->SetHost(this, m_pParentTab != nullptr ? m_pParentTab->GetRibbonBar() : nullptr,
        m_pParentTab != nullptr ? m_pParentTab->GetHostBar() : nullptr);
    m_arrGroups.insert(m_arrGroups.begin() + nIndex, pGroup);
    RefreshIndexes();
    // Comes last because it asks the group for its host bar and its tab, both of which are known
    // only after SetHost.
    pGroup->OnAdded();
    return pGroup;
}

CKitRibbonGroup* CKitRibbonGroups::Add(LPCTSTR lpszCaption, int nId)
{
    auto* pGroup = new CKitRibbonGroup();
    // Id and caption are set before the insertion: OnAdded looks up the action by the id and may
    // give it the caption.
    pGroup->SetId(nId);
    pGroup->m_strCaption = lpszCaption;
    pGroup->GetControlGroupPopup()->SetCaption(lpszCaption);
    return InsertAt(GetCount(), pGroup);
}

void CKitRibbonGroups::RemoveAll()
{
    for (CKitRibbonGroup* pGroup : m_arrGroups) {
        // Each group leaves its host bar before the collection's reference goes; released first,
        // it could be deleted with its buttons still on the bar.
        pGroup->OnRemoved();
        pGroup->InternalRelease();
    }
    m_arrGroups.clear();
}

CKitRibbonGroup* CKitRibbonGroups::HitTest(CPoint point) const
{
    // IsVisible also fails for the groups of a tab that is not selected, whose rectangles are left
    // over from an earlier layout.
    for (CKitRibbonGroup* pGroup : m_arrGroups)
        if (pGroup->IsVisible() && pGroup->GetRect().PtInRect(point))
            return pGroup;
    return nullptr;
}

// Replaces the groups with copies of the source's. The source must be another collection, since
// this one is emptied first.
void CKitRibbonGroups::Copy(CKitRibbonGroups* pSource)
{
    RemoveAll();
    for (CKitRibbonGroup* pSourceGroup : pSource->m_arrGroups) {
        auto* pGroup = static_cast<CKitRibbonGroup*>(pSourceGroup->GetRuntimeClass()->CreateObject());
        // Inserted before it is filled, because a group without a host bar copies its settings but
        // no controls.
        InsertAt(GetCount(), pGroup);
        pGroup->Copy(pSourceGroup);
    }
}

// Runs the layout pass for all groups of the tab together: begin, measure, reduce until the row
// fits or can go no further, place, end. Each stage is finished for every visible group before the
// next starts, since a group's place depends on the widths of the others.
void CKitRibbonGroups::LayoutGroups(CDC* pDC, int nWidth, CRect rcInsets)
{
    if (m_arrGroups.empty())
        return;
    const int nCount = GetCount();
    std::vector<int> widths(size_t(nCount), 0);
    std::vector<bool> visible(size_t(nCount), false);
    for (int i = 0; i < nCount; ++i) {
        // Visibility is noted once and used in every stage, so a group that began the pass is also
        // the one that ends it.
        visible[size_t(i)] = m_arrGroups[size_t(i)]->IsVisible() != FALSE;
        if (visible[size_t(i)])
            m_arrGroups[size_t(i)]->BeginLayout(pDC);
    }
    for (int i = 0; i < nCount; ++i)
        if (visible[size_t(i)])
            widths[size_t(i)] = m_arrGroups[size_t(i)]->CalcWidth(pDC);

    // Lets the row logic work with indexes alone; the functions refer to local variables here and
    // must not be kept beyond this call.
    ribbonlayout::GroupRow row;
    row.visible = [&](int i) { return bool(visible[size_t(i)]); };
    row.reduce = [&](int i, int level, int overflow) {
        return m_arrGroups[size_t(i)]->Reduce(pDC, level, overflow) != FALSE;
    };
    row.expand = [&](int i, int spare) { return m_arrGroups[size_t(i)]->Expand(pDC, spare) != FALSE; };
    row.calcWidth = [&](int i) { return m_arrGroups[size_t(i)]->CalcWidth(pDC); };
    // The groups share what the insets leave: a width of 800 with insets of 4 on each side gives
    // 792.
    ribbonlayout::ReduceGroups(row, widths, nWidth - (rcInsets.right + rcInsets.left));

    CKitCommandBar* pHost = m_pParentTab != nullptr ? m_pParentTab->GetHostBar() : nullptr;
    CKitRibbonPaintManager* pRibbon = RibbonPaintManagerOf(pHost);
    CKitRibbonScrollableBar* pScrollable = GetRibbonScrollableBar(pHost);
    // The scroll position asked for comes from the host bar, or is 0 for a host that cannot
    // scroll. The offset that comes back is the one kept for this tab.
    const ribbonlayout::GroupsPlacement placement = ribbonlayout::PlaceGroups(widths, visible, nWidth, rcInsets.left,
        rcInsets.right, pRibbon != nullptr ? pRibbon->GetGroupSpacing() : 2,
        pScrollable != nullptr ? pScrollable->m_nGroupsScrollPos : 0);
    m_nGroupsScrollPos = placement.scrollOffset;
    if (pScrollable != nullptr)
        pScrollable->UpdateScrollButtons(placement.leftScroll, placement.rightScroll);
    for (int i = 0; i < nCount; ++i)
        if (visible[size_t(i)])
            m_arrGroups[size_t(i)]->Position(pDC, widths[size_t(i)], placement.x[size_t(i)], rcInsets.top);
    // Runs for each group that had BeginLayout, and frees the records made there.
    for (int i = 0; i < nCount; ++i)
        if (visible[size_t(i)])
            m_arrGroups[size_t(i)]->EndLayout(pDC);
}
