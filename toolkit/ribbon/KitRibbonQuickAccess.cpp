// KitRibbonQuickAccess.cpp: the quick access bar — its collection mirrored
// into the ribbon's controls, the ribbon's collection, the customize and
// more buttons and their popups, the layout of the row with its overflow,
// and its keyboard tips and digit keys.
#include "toolkit/ribbon/KitRibbonQuickAccess.h"

#include <algorithm>

#include "platform/ui/DC.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitCommandBarsFrameHook.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlKinds.h"
#include "toolkit/commandbars/KitKeyboardTips.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/ribbon/KitRibbonControlTab.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/KitRibbonGroupScroll.h"
#include "toolkit/ribbon/KitRibbonTab.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"

// Keeps the quick-access collection and the ribbon's own controls in step, and lays out the row
// they form. A control added to the quick-access collection is also inserted into the ribbon's
// collection with a second reference, and removal from either one is passed on to the other.
// LayoutQuickAccess places the controls and marks those that do not fit with hide flag 0x02; the
// more popup is then filled with copies of the marked ones, so its content is that of the last
// layout. Entries of the customize menu add or remove a quick-access control and ask for a new
// layout. Keyboard tips and digit keys walk the same collection in its order.
IMPLEMENT_DYNCREATE(CKitRibbonQuickAccessControls, CKitControls)
IMPLEMENT_DYNCREATE(CKitRibbonControls, CKitControls)
IMPLEMENT_KIT_CONTROL(CKitRibbonBarControlQuickAccessPopup, CKitControlPopup)
KIT_IMPLEMENT_NESTED_CONTROL(CKitRibbonBar, CControlQuickAccessMorePopup, CKitControlPopup)
KIT_IMPLEMENT_NESTED_CONTROL(CKitRibbonBar, CControlQuickAccessCommand, CKitControlButton)
IMPLEMENT_DYNCREATE(CKitRibbonBarMorePopupToolBar, CKitPopupToolBar)

namespace {

// Hide flags of the row: 0x01 keeps the more button away until something
// overflows; 0x02 marks a control pushed out of the row.
const DWORD kHideGeneric = 0x01;
const DWORD kHidePushedOut = 0x02;
// Quick-access tips beyond "09" are not made.
const int kMaxQuickAccessTips = 18;

// Null for a null bar or one without a paint manager. Each caller has its own fallback: a row
// height of 22, no drawing, or the base class's fill.
CKitRibbonPaintManager* RibbonMetrics(const CKitCommandBar* pBar)
{
    CKitPaintManager* pPaintManager = pBar != nullptr ? pBar->GetPaintManager() : nullptr;
    return pPaintManager != nullptr ? pPaintManager->GetRibbonPaintManager() : nullptr;
}

// The customize button can sit on the ribbon or, as a copy, in the more popup, whose parent is not
// a ribbon. Both ways lead back to the same ribbon here; a bar of another kind gives null.
CKitRibbonBar* RibbonOf(CKitCommandBar* pBar)
{
    if (pBar == nullptr)
        return nullptr;
    if (pBar->IsRibbonBar())
        return static_cast<CKitRibbonBar*>(pBar);
    if (auto* pMore = dynamic_cast<CKitRibbonBarMorePopupToolBar*>(pBar))
        return pMore->GetRibbonBar();
    return nullptr;
}

// Both buttons are as wide as 13/22 of the ribbon's row height.
CSize QuickAccessButtonSize(const CKitCommandBar* pBar)
{
    CKitRibbonPaintManager* pRibbon = RibbonMetrics(pBar);
    const int nHeight = pRibbon != nullptr ? pRibbon->GetRibbonRowHeight() : 22;
    // The multiplication comes first because 13 / 22 is 0 in integers. A row height of 22 gives a
    // width of 13, and 30 gives 390 / 22 = 17.
    return CSize(nHeight * 13 / 22, nHeight);
}

// Changes only the given bits, so independent reasons for hiding can overlap: clearing 0x02 in
// 0x03 leaves 0x01, and the control stays hidden.
void SetHideFlag(CKitControl* pControl, DWORD dwFlag, BOOL bSet)
{
    const DWORD dwHide = pControl->GetHideFlags();
    pControl->SetHideFlags(bSet ? (dwHide | dwFlag) : (dwHide & ~dwFlag));
}

// Gives a popup control a fresh bar for each opening; the one before is
// released at that moment (SetCommandBar drops its reference).
BOOL OpenFreshPopup(CKitControlPopup* pControl, CKitPopupBar* pBar)
{
    // A popup with nothing to show would open as an empty box (a
    // quick-access bar without its menu resource and without candidates):
    // the button opens nothing then.
    if (pBar != nullptr && pBar->GetControls()->GetVisibleCount() == 0) {
        // The bar has not been handed to the control yet, so the reference it came with must be
        // dropped here.
        pBar->InternalRelease();
        pBar = nullptr;
    }
    // Done for null as well, so that the bar of the previous opening goes even when nothing opens
    // now.
    pControl->SetCommandBar(pBar);
    if (pBar == nullptr)
        return FALSE;
    pBar->SetCustomizable(FALSE);
    // The qualified call is essential: the SetPopupOpen overrides of both buttons come through
    // here, and a virtual call would lead back to them without end.
    return pControl->CKitControlPopup::SetPopupOpen(TRUE);
}

}  // namespace

// ---- the quick-access controls ----

CKitRibbonBar* CKitRibbonQuickAccessControls::GetRibbonBar() const
{
    return m_pParent != nullptr && m_pParent->IsRibbonBar() ? static_cast<CKitRibbonBar*>(m_pParent) : nullptr;
}

// IndexOf needs the control to be in this collection already. The system button, when there is
// one, comes before the quick-access controls in the ribbon, so position 2 here becomes 3 there.
// Without a ribbon as parent only the parent pointers are refreshed.
void CKitRibbonQuickAccessControls::OnControlAdded(CKitControl* pControl)
{
    CKitRibbonBar* pRibbon = GetRibbonBar();
    if (pRibbon != nullptr) {
        // The ribbon's controls hold their own reference.
        const int nIndex = IndexOf(pControl) + (pRibbon->m_pControlSystemButton != nullptr ? 1 : 0);
        pControl->InternalAddRef();
        pRibbon->GetControls()->InsertAt(pControl, nIndex);
    }
    RefreshIndexes();
}

void CKitRibbonQuickAccessControls::OnControlRemoved(CKitControl* pControl)
{
    // Out of the ribbon's controls too (that releases their reference).
    CKitRibbonBar* pRibbon = GetRibbonBar();
    // A control whose collection is not the ribbon's is left alone, as the ribbon holds no entry
    // to take out for it.
    if (pRibbon != nullptr && pControl->GetControls() == pRibbon->GetControls())
        pRibbon->GetControls()->Remove(pControl);
    RefreshIndexes();
}

// A control that is not in the list is ignored. CKitRibbonControls::OnControlRemoved relies on
// that, as it calls this for whatever control leaves the ribbon.
void CKitRibbonQuickAccessControls::Remove(CKitControl* pControl)
{
    const int nIndex = IndexOf(pControl);
    if (nIndex >= 0)
        RemoveAt(nIndex);
}

// Sets only the parent. Positions in this collection are not written into the controls, which is
// why IndexOf has to search.
void CKitRibbonQuickAccessControls::RefreshIndexes()
{
    // Index and collection are those of the ribbon's controls.
    for (CKitControl* pControl : m_arrControls)
        pControl->SetParent(m_pParent);
}

// The control's own GetIndex must not be used in place of this: it is the position among the
// ribbon's controls. Gives -1 when the control is absent.
int CKitRibbonQuickAccessControls::IndexOf(const CKitControl* pControl) const
{
    for (int i = GetCount() - 1; i >= 0; --i)
        if (m_arrControls[i] == pControl)
            return i;
    return -1;
}

// A match needs the same id, type and run-time class. Controls pushed out of the row still count,
// so the customize menu shows a candidate as checked even when its control is only in the more
// popup.
CKitControl* CKitRibbonQuickAccessControls::FindDuplicate(const CKitControl* pControl) const
{
    if (pControl == nullptr)
        return nullptr;
    for (CKitControl* pOther : m_arrControls) {
        if (pOther->GetId() == pControl->GetId() && pOther->IsVisible(kHidePushedOut)
            && pOther->GetType() == pControl->GetType() && pOther->GetRuntimeClass() == pControl->GetRuntimeClass())
            return pOther;
    }
    return nullptr;
}

// ---- the ribbon's controls ----

CKitRibbonControls::~CKitRibbonControls()
{
    // The protected controls leave with the collection.
    m_bReleasing = TRUE;
    // Emptied here and not left to the base destructor, where virtual calls no longer reach this
    // class's overrides. The flag has to be set first, since IsProtected answers FALSE only then.
    RemoveAll();
}

// Covers the parts the ribbon and its groups make for themselves: a group's option and popup
// buttons, the tab row, the scroll buttons and the two quick-access buttons. The last two are
// known by id alone, so another control given one of those ids is protected too.
BOOL CKitRibbonControls::IsProtected(CKitControl* pControl) const
{
    if (m_bReleasing || pControl == nullptr)
        return FALSE;
    CKitRibbonGroup* pGroup = pControl->GetRibbonGroup();
    if (pGroup != nullptr
        && (pControl == static_cast<CKitControl*>(pGroup->GetControlGroupOption())
            || pControl == static_cast<CKitControl*>(pGroup->GetControlGroupPopup())))
        return TRUE;
    const int nId = pControl->GetId();
    return dynamic_cast<CKitRibbonControlTab*>(pControl) != nullptr
        || dynamic_cast<CKitRibbonScrollableBar::CControlGroupsScroll*>(pControl) != nullptr
        || nId == KIT_ID_RIBBONQUICKACCESSCUSTOMIZE
        || nId == KIT_ID_RIBBONQUICKACCESSMORE;
}

// Leaves out what belongs to another owner or is built by the ribbon: temporary controls, group
// controls, the tab row, the scroll buttons, the system button and the quick-access controls.
// Without a ribbon as parent the last two cannot be told apart and are stored.
BOOL CKitRibbonControls::ShouldStore(CKitControl* pControl) const
{
    if (pControl->IsTemporary() || pControl->GetRibbonGroup() != nullptr
        || dynamic_cast<CKitRibbonControlTab*>(pControl) != nullptr
        || dynamic_cast<CKitRibbonScrollableBar::CControlGroupsScroll*>(pControl) != nullptr)
        return FALSE;
    CKitRibbonBar* pRibbon = m_pParent != nullptr && m_pParent->IsRibbonBar() ? static_cast<CKitRibbonBar*>(m_pParent)
                                                                             : nullptr;
    return pRibbon == nullptr
        || (pControl != pRibbon->m_pControlSystemButton && !pRibbon->IsQuickAccessControl(pControl));
}

void CKitRibbonControls::OnControlRemoved(CKitControl* pControl)
{
    if (CKitRibbonGroup* pGroup = pControl->GetRibbonGroup()) {
        // The group gives up its own reference; ours goes with the caller.
        // (The control has left our list: the group's removal from it finds
        // nothing more to do.)
        pControl->InternalAddRef();
        pGroup->RemoveControl(pControl);
        pControl->InternalRelease();
    }
    if (CKitRibbonBar* pRibbon = m_pParent != nullptr && m_pParent->IsRibbonBar()
            ? static_cast<CKitRibbonBar*>(m_pParent) : nullptr) {
        // Besides avoiding a stale pointer, this keeps the insert position right:
        // CKitRibbonQuickAccessControls::OnControlAdded adds 1 for as long as the pointer is set.
        if (pRibbon->m_pControlSystemButton == pControl)
            pRibbon->m_pControlSystemButton = nullptr;
        if (pRibbon->GetQuickAccessControls() != nullptr)
            pRibbon->GetQuickAccessControls()->Remove(pControl);
    }
    CKitControls::OnControlRemoved(pControl);
}

// The source must be another collection, as this one is emptied before the source is read. The
// source's ShouldStore decides what is cloned, not this object's. A null source just leaves the
// collection empty.
void CKitRibbonControls::Copy(CKitControls* pSource, BOOL bRecursive)
{
    RemoveAll();
    if (pSource == nullptr)
        return;
    for (int i = 0; i < pSource->GetCount(); ++i) {
        CKitControl* pControl = pSource->GetAt(i);
        if (pSource->ShouldStore(pControl))
            AddClone(pControl, -1, bRecursive);
    }
}

// ---- the customize and more buttons ----

CKitRibbonBarControlQuickAccessPopup::CKitRibbonBarControlQuickAccessPopup()
{
    m_dwFlags = 0x18;
}

CSize CKitRibbonBarControlQuickAccessPopup::GetSize(CDC* /*pDC*/)
{
    return QuickAccessButtonSize(m_pParent);
}

void CKitRibbonBarControlQuickAccessPopup::Draw(CDC* pDC)
{
    if (CKitRibbonPaintManager* pRibbon = RibbonMetrics(m_pParent))
        pRibbon->DrawQuickAccessCustomizeButton(pDC, this);
}

// Each opening builds its menu anew, so the check marks follow the present quick-access controls.
// Without a ribbon the old bar is still dropped and the result is FALSE.
BOOL CKitRibbonBarControlQuickAccessPopup::SetPopupOpen(BOOL bOpen)
{
    if (!bOpen)
        return CKitControlPopup::SetPopupOpen(FALSE);
    CKitRibbonBar* pRibbon = RibbonOf(m_pParent);
    if (pRibbon == nullptr)
        return OpenFreshPopup(this, nullptr);
    // The ribbon's quick-access menu; without that menu resource the
    // button opens nothing (no other menu stands in for it).
    return OpenFreshPopup(this, pRibbon->CreateControlContextMenu(this));
}

CKitControl* CKitRibbonBarControlQuickAccessPopup::Clone(BOOL bRecursive)
{
    auto* pClone = new CKitRibbonBarControlQuickAccessPopup();
    pClone->Copy(this, bRecursive);
    return pClone;
}

CKitRibbonBar::CControlQuickAccessMorePopup::CControlQuickAccessMorePopup()
{
    m_dwFlags = 0x18;
}

CSize CKitRibbonBar::CControlQuickAccessMorePopup::GetSize(CDC* /*pDC*/)
{
    return QuickAccessButtonSize(m_pParent);
}

void CKitRibbonBar::CControlQuickAccessMorePopup::Draw(CDC* pDC)
{
    if (CKitRibbonPaintManager* pRibbon = RibbonMetrics(m_pParent))
        pRibbon->DrawQuickAccessMoreButton(pDC, this);
}

// The popup is filled at the moment of opening, from the hide flags the last layout left.
BOOL CKitRibbonBar::CControlQuickAccessMorePopup::SetPopupOpen(BOOL bOpen)
{
    if (!bOpen)
        return CKitControlPopup::SetPopupOpen(FALSE);
    CKitRibbonBar* pRibbon = RibbonOf(m_pParent);
    return OpenFreshPopup(this, pRibbon != nullptr ? pRibbon->CreateQuickAccessMorePopup() : nullptr);
}

// ---- the customize menu's entries ----

void CKitRibbonBar::CControlQuickAccessCommand::Init(CKitRibbonQuickAccessControls* pQuickAccess,
    CKitControl* pCandidate, CKitControl* pLinked)
{
    // pLinked is the quick-access control already standing for the candidate, or null. It decides
    // both the check mark and whether OnExecute removes or adds.
    m_pQuickAccess = pQuickAccess;
    m_pCandidate = pCandidate;
    m_pLinked = pLinked;
    SetCaption(pCandidate->GetCaption());
    SetChecked(pLinked != nullptr ? 1 : 0);
}

void CKitRibbonBar::CControlQuickAccessCommand::OnExecute()
{
    CKitControlButton::OnExecute();
    if (m_pQuickAccess == nullptr || m_pCandidate == nullptr)
        return;
    CKitRibbonBar* pRibbon = m_pQuickAccess->GetRibbonBar();
    if (m_pLinked != nullptr) {
        m_pQuickAccess->Remove(m_pLinked);
        // The removal may have destroyed the control, so the pointer is dropped at once.
        m_pLinked = nullptr;
    } else if (CKitControl* pCopy = m_pQuickAccess->AddClone(m_pCandidate, -1, TRUE)) {
        SetHideFlag(pCopy, 0x10, FALSE);
    }
    if (pRibbon != nullptr)
        pRibbon->Relayout();
}

// ---- the more popup ----

CKitRibbonBarMorePopupToolBar::CKitRibbonBarMorePopupToolBar(CKitRibbonBar* pRibbon) : m_pRibbonBar(pRibbon)
{
    SetBordersValue(CRect(3, 3, 3, 3));
    m_bHoverPopup = FALSE;
}

void CKitRibbonBarMorePopupToolBar::FillCommandBar(CDC* pDC)
{
    if (CKitRibbonPaintManager* pRibbon = RibbonMetrics(this))
        pRibbon->FillMorePopupToolBar(pDC, this);
    else
        CKitPopupToolBar::FillCommandBar(pDC);
}

// The ribbon's sizes are used so that copies in the popup match the controls in the row.
CSize CKitRibbonBarMorePopupToolBar::GetButtonSize() const
{
    return m_pRibbonBar != nullptr ? m_pRibbonBar->GetButtonSize() : CKitPopupToolBar::GetButtonSize();
}

CSize CKitRibbonBarMorePopupToolBar::GetIconSize() const
{
    return m_pRibbonBar != nullptr ? m_pRibbonBar->GetIconSize() : CKitPopupToolBar::GetIconSize();
}

// ---- the ribbon's side ----

BOOL CKitRibbonBar::IsQuickAccessControl(CKitControl* pControl) const
{
    // The two buttons count as quick-access controls although they are not in the collection. A
    // control that belongs to a group does not count.
    if (pControl == nullptr || pControl->GetRibbonGroup() != nullptr)
        return FALSE;
    return pControl == m_pControlQuickAccessPopup || pControl == m_pControlQuickAccessMore
        || (m_pQuickAccessControls != nullptr && m_pQuickAccessControls->IndexOf(pControl) >= 0);
}

// The originals stay in the ribbon, hidden, and the popup gets clones. A clone's pushed-out flag
// is cleared, or it would be hidden in the popup too. The customize button is always copied last,
// because an overflowing row pushes out the original.
CKitPopupToolBar* CKitRibbonBar::CreateQuickAccessMorePopup()
{
    auto* pPopup = new CKitRibbonBarMorePopupToolBar(this);
    pPopup->SetSite(GetSite());
    for (int i = 0; i < m_pQuickAccessControls->GetCount(); ++i) {
        CKitControl* pControl = m_pQuickAccessControls->GetAt(i);
        if ((pControl->GetHideFlags() & kHidePushedOut) == 0)
            continue;
        if (CKitControl* pCopy = pPopup->GetControls()->AddClone(pControl, -1, TRUE))
            SetHideFlag(pCopy, kHidePushedOut, FALSE);
    }
    if (CKitControl* pCopy = pPopup->GetControls()->AddClone(m_pControlQuickAccessPopup, -1, TRUE))
        SetHideFlag(pCopy, kHidePushedOut, FALSE);
    pPopup->SetMRUWidth(300);
    return pPopup;
}

// Adds the two placeholders that FillQuickAccessCandidates looks up by id, so this popup is filled
// by the same code as another menu holding them.
CKitPopupToolBar* CKitRibbonBar::CreateQuickAccessCustomizePopup()
{
    CKitPopupToolBar* pPopup = CreatePopupToolBarObject(GetSite());
    CKitControls* pControls = pPopup->GetControls();
    pControls->Add(ControlTypeButton, KIT_ID_RIBBONQUICKACCESSLISTHEADER, nullptr, -1, TRUE);
    pControls->Add(ControlTypeButton, KIT_ID_RIBBONQUICKACCESSLIST, nullptr, -1, TRUE);
    FillQuickAccessCandidates(pPopup);
    return pPopup;
}

// Works on a bar that may hold a header item and a slot item, found by id; either may be missing.
// With customization disallowed or no candidate set, both end up hidden and no entries are added.
void CKitRibbonBar::FillQuickAccessCandidates(CKitCommandBar* pPopup)
{
    CKitControls* pControls = pPopup->GetControls();
    CKitOriginalControls* pCandidates = m_pQuickAccessControls->GetOriginalControls();
    const BOOL bList = m_bAllowQuickAccessCustomization && pCandidates != nullptr;
    // The header becomes a label, shown only with the list below it.
    if (CKitControl* pItem = pControls->FindById(KIT_ID_RIBBONQUICKACCESSLISTHEADER)) {
        // Position, caption and separator are read before the removal, after which the item may no
        // longer exist. The label takes over all three.
        const int nIndex = pItem->GetIndex();
        const CString strCaption = pItem->GetCaption();
        const BOOL bBeginGroup = pItem->GetBeginGroup();
        pControls->Remove(pItem);
        if (CKitControl* pHeader = pControls->Add(ControlTypeLabel, KIT_ID_RIBBONQUICKACCESSLISTHEADER, nullptr,
                nIndex, TRUE)) {
            pHeader->SetCaption(strCaption);
            pHeader->SetBeginGroup(bBeginGroup);
            pHeader->SetFlags(pHeader->GetFlags() | 0x02 | 0x08);
            pHeader->SetDefaultItem(TRUE);
            SetHideFlag(pHeader, kHideGeneric, !bList);
        }
    }
    // The candidates in the set's order in the slot's place; the hidden
    // slot follows them.
    CKitControl* pSlot = pControls->FindById(KIT_ID_RIBBONQUICKACCESSLIST);
    if (pSlot == nullptr)
        return;
    // Replaces the whole set of hide flags, unlike SetHideFlag. The slot stays in the menu as the
    // marker for where entries go.
    pSlot->SetHideFlags(kHideGeneric);
    pSlot->SetFlags(pSlot->GetFlags() | 0x08);
    if (!bList)
        return;
    for (int i = 0; i < pCandidates->GetCount(); ++i) {
        CKitControl* pCandidate = pCandidates->GetAt(i);
        auto* pEntry = new CControlQuickAccessCommand();
        // Inserting at the slot's current index moves the slot one further, so reading the index
        // afresh keeps the order: with the slot at 4, three candidates land at 4, 5 and 6, and the
        // slot ends at 7.
        pControls->Add(pEntry, 0, nullptr, pSlot->GetIndex(), TRUE);
        pEntry->Init(m_pQuickAccessControls, pCandidate, m_pQuickAccessControls->FindDuplicate(pCandidate));
        pEntry->SetFlags(pEntry->GetFlags() | 0x08);
        // The slot is hidden, so its separator passes to the first entry.
        if (i == 0 && pSlot->GetBeginGroup())
            pEntry->SetBeginGroup(TRUE);
    }
}

// Places the row and returns where the tab row may go on: past the last item when the row shares
// the tab row, otherwise x unchanged. Hide flags are rewritten on each call, so a wider ribbon
// brings pushed-out controls back.
int CKitRibbonBar::LayoutQuickAccess(CDC* pDC, int nWidth, int x)
{
    const BOOL bCaption = IsCaptionShown();
    const BOOL bBelow = m_bShowQuickAccess && m_bShowQuickAccessBelow;
    // With no caption the bar sits in the tab row after its left controls.
    const BOOL bInTabRow = m_bShowQuickAccess && !m_bShowQuickAccessBelow && !bCaption;
    // The right edge is only provisional; it is pulled in to the last item at the end.
    if (bInTabRow)
        m_rcQuickAccess.SetRect(x + 5, m_rcTabControl.top, nWidth, m_rcTabControl.bottom);
    const BOOL bAboveOutside = !bBelow && !bInTabRow;
    CKitCommandBarsFrameHook* pHook = GetFrameHook();
    // The right edge the controls may not cross. At a width of 800 it is 785 below the groups, 685
    // with DWM on, and 710 otherwise if the caption is 30 high.
    const int nLimit = bBelow ? nWidth - 15
        : pHook != nullptr && pHook->IsDwmEnabled() ? nWidth - 115
                                                    : nWidth - 3 * GetCaptionHeight();

    std::vector<CKitControl*> items;
    for (int i = 0; i < GetControlCount(); ++i)
        if (IsQuickAccessControl(GetControl(i)))
            items.push_back(GetControl(i));

    // Above the groups and outside the tab row the items sit lower: 1 pixel
    // beside a tab-like system button, else 2 (the two buttons not at all).
    const BOOL bRoundOrNoButton = m_pControlSystemButton == nullptr || IsSystemButtonAutomatic();
    // The more button starts hidden and is shown by the first control that overflows. It must come
    // after that control in the ribbon's order, or its turn in the loop would pass while it is
    // still hidden.
    SetHideFlag(m_pControlQuickAccessMore, kHideGeneric, TRUE);
    int xRun = m_rcQuickAccess.left;
    BOOL bOverflow = FALSE;
    BOOL bControlBefore = FALSE;
    for (CKitControl* pControl : items) {
        const BOOL bButton = pControl == m_pControlQuickAccessPopup || pControl == m_pControlQuickAccessMore;
        // With the row switched off, or neither caption nor tabs to hold it, everything is pushed
        // out. Otherwise, after the first overflow each later item but the more button goes too,
        // even one narrow enough to fit, so the order is kept.
        if (!m_bShowQuickAccess || (!bCaption && !m_bTabsVisible))
            SetHideFlag(pControl, kHidePushedOut, TRUE);
        else
            SetHideFlag(pControl, kHidePushedOut, pControl != m_pControlQuickAccessMore && bOverflow);
        // This precedes the visibility test on purpose: when the customize button is pushed out,
        // the more button takes its place and still gets the 12 pixel gap.
        if (pControl == m_pControlQuickAccessPopup && bControlBefore && bAboveOutside && bRoundOrNoButton)
            xRun += 12;
        if (!pControl->IsVisible())
            continue;
        const CSize size = pControl->GetSize(pDC);
        // The added 1 rounds an odd remainder up: a control 22 high in a row of 27 starts 3 pixels
        // down, not 2.
        int y = m_rcQuickAccess.top + (m_rcQuickAccess.Height() - size.cy + 1) / 2;
        if (bAboveOutside && !bRoundOrNoButton)
            y += 1;
        else if (bAboveOutside && !bButton)
            y += 2;
        const int xLeft = xRun + (pControl->GetBeginGroup() && !bButton ? 6 : 0);
        // The two buttons are not held to the limit. A control 23 wide that begins a group at xRun
        // 680 would end at 680 + 6 + 23 = 709, so a limit of 700 pushes it out. xRun does not move
        // for it.
        if (!bButton && xLeft + size.cx > nLimit) {
            // Pushed out: it waits in the more button's popup.
            bOverflow = TRUE;
            SetHideFlag(pControl, kHidePushedOut, TRUE);
            SetHideFlag(m_pControlQuickAccessMore, kHideGeneric, FALSE);
            continue;
        }
        pControl->SetRect(CRect(xLeft, y, xLeft + size.cx, y + size.cy));
        pControl->SetRowRect(m_rcQuickAccess);
        // Outside the tab row the buttons do not advance xRun, so the row's rectangle ends at the
        // last control and they stand beyond it. In the tab row they must count, since the tabs
        // start at xRun.
        if (!bButton || bInTabRow)
            xRun = xLeft + size.cx;
        if (!bButton)
            bControlBefore = TRUE;
    }
    // Below the groups the rectangle keeps the width it was given.
    if (!bBelow)
        m_rcQuickAccess.right = xRun;
    return bInTabRow ? xRun : x;
}

// The tallest control plus 4 pixels, but at least the button height plus 4: buttons of 22 give 26,
// and one control of 30 raises that to 34. Without a paint manager or controls the minimum is
// returned.
int CKitRibbonBar::MeasureQuickAccessHeight()
{
    int nHeight = GetButtonSize().cy + 4;
    CKitPaintManager* pPaintManager = GetPaintManager();
    if (pPaintManager == nullptr || m_pQuickAccessControls->GetCount() == 0)
        return nHeight;
    // Before the ribbon has a window the screen's device context serves for measuring.
    CClientDC dc(GetSafeHwnd() != nullptr ? this : nullptr);
    CKitFontDC font(&dc, pPaintManager->GetCommandBarFont(this));
    for (int i = 0; i < m_pQuickAccessControls->GetCount(); ++i) {
        CKitControl* pControl = m_pQuickAccessControls->GetAt(i);
        // Pushed out or not, a control keeps the row as high as it needs.
        if (pControl->IsVisible(kHidePushedOut))
            nHeight = std::max<int>(nHeight, pControl->GetSize(&dc).cy + 4);
    }
    return nHeight;
}

BOOL CKitRibbonBar::PreviewQuickAccessDigit(UINT chAccel)
{
    // The n-th quick-access control, counting those pushed out as well.
    int nLeft = static_cast<int>(chAccel - '1');
    for (int i = 0; i < m_pQuickAccessControls->GetCount(); ++i) {
        CKitControl* pControl = m_pQuickAccessControls->GetAt(i);
        if (!pControl->IsVisible(kHidePushedOut))
            continue;
        if (nLeft-- > 0)
            continue;
        // A disabled control ends the search before tracking or tips are touched; the digit does
        // not slide on to the next control.
        if (!pControl->GetEnabled())
            return FALSE;
        // As its tip chosen: the ribbon stands at the group level, so that
        // Escape brings the tabs' tips back.
        if (CKitCommandBarSite* pSite = GetSite()) {
            // Other tracking is closed before the ribbon starts its own below; the other way
            // round, this call would end the new tracking as well.
            pSite->CloseAllTracking();
            pSite->ShowKeyboardCues(TRUE);
            pSite->SetKeyboardTipLevel(this, 2);
        }
        SetTrackingMode(trackingOn, FALSE, TRUE);
        SetHotIndex(pControl->GetIndex(), TRUE);
        pControl->OnMnemonicKey();
        return TRUE;
    }
    return FALSE;
}

// Numbers the controls standing in the row; pushed-out ones get no tip. A disabled control still
// uses up a number, so the numbers after it do not shift when it is enabled.
void CKitRibbonBar::CreateQuickAccessKeyboardTips()
{
    CKitCommandBarSite* pSite = GetSite();
    if (pSite == nullptr)
        return;
    int nTip = 0;
    for (int i = 0; i < m_pQuickAccessControls->GetCount() && nTip < kMaxQuickAccessTips; ++i) {
        CKitControl* pControl = m_pQuickAccessControls->GetAt(i);
        if (!pControl->IsVisible())
            continue;
        ++nTip;
        CString strTip;
        // The first nine tips read "1" to "9". From the tenth on a zero leads and the count
        // restarts: 10 becomes "01" and 18 becomes "09".
        strTip.Format(nTip <= 9 ? L"%i" : L"0%i", nTip <= 9 ? nTip : nTip - 9);
        const CRect rc = pControl->GetRect();
        auto* pTip = new CKitCommandBarKeyboardTip(pSite, pControl, pControl->GetCaption(), rc.CenterPoint().x,
            rc.bottom - 11, CKitCommandBarKeyboardTip::alignCentreX, pControl->GetEnabled() != 0);
        pTip->SetTipText(strTip);
        pSite->AddKeyboardTip(pTip);
    }
}
