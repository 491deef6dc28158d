// KitControlPopup.cpp: the popup control kinds — opening and closing their
// bar from selection, clicks, hovering and access keys, split buttons, the
// owner's shadow, copies and comparison (neither goes round a cycle of
// popups and bars).
#include "toolkit/commandbars/KitControlPopup.h"

#include "toolkit/commandbars/KitBarLinks.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/KitShadowManager.h"
#include "toolkit/commandbars/themes/PaintManager.h"

IMPLEMENT_KIT_CONTROL(CKitControlPopup, CKitControlButton)

namespace {
// The bar's hover timer (opening a popup after the pointer rests).
const UINT_PTR kHoverTimer = 112223;
// Enabled states of a split button: its arrow part, or its face, disabled.
const int kArrowDisabled = 4;
const int kFaceDisabled = 5;
} // namespace

CKitControlPopup::CKitControlPopup() : m_bPopup(FALSE), m_pCommandBar(nullptr), m_bShowShadow(TRUE)
{
    m_controlType = ControlTypePopup;
}

CKitControlPopup* CKitControlPopup::CreateControlPopup(int controlType)
{
    auto* pPopup = static_cast<CKitControlPopup*>(RUNTIME_CLASS(CKitControlPopup)->CreateObject());
    pPopup->m_controlType = controlType;
    return pPopup;
}

CKitControlPopup::~CKitControlPopup()
{
    SetCommandBar(nullptr);
}

void CKitControlPopup::SetCommandBar(CKitCommandBar* pBar)
{
    if (m_pCommandBar == pBar)
        return;
    CKitCommandBar* pOld = m_pCommandBar;
    m_pCommandBar = pBar;
    if (pBar != nullptr && pBar->GetSite() == nullptr && m_pParent != nullptr)
        pBar->SetSite(m_pParent->GetSite());
    if (pOld != nullptr) {
        // The popup opens another bar than before: a link check under way
        // answers from the graph as it was, so it walks again.
        CKitBarLinkPass::Changed();
        pOld->InternalRelease();
    }
}

void CKitControlPopup::SetParent(CKitCommandBar* pParent)
{
    CKitControl::SetParent(pParent);
    if (m_pCommandBar != nullptr && pParent != nullptr && m_pCommandBar->GetSite() == nullptr)
        m_pCommandBar->SetSite(pParent->GetSite());
}

void CKitControlPopup::Copy(CKitControl* pControl, BOOL bRecursive)
{
    CKitControl::Copy(pControl, bRecursive);
    if (pControl->IsKindOf(RUNTIME_CLASS(CKitControlPopup)))
        m_nPendingBarId = static_cast<CKitControlPopup*>(pControl)->m_nPendingBarId;
    CKitCommandBar* pSourceBar = pControl->GetCommandBar();
    if (pSourceBar == nullptr)
        return;
    if (bRecursive) {
        // A bar the deep copy is already inside is linked, not copied again.
        CKitBarWalkStep step(pSourceBar);
        if (step.IsEntered()) {
            SetCommandBar(pSourceBar->Clone(TRUE));
            return;
        }
    }
    pSourceBar->InternalAddRef();
    SetCommandBar(pSourceBar);
}

CKitControl* CKitControlPopup::Clone(BOOL bRecursive)
{
    return CKitControl::Clone(bRecursive);
}

BOOL CKitControlPopup::IsEqual(CKitControl* pOther) const
{
    if (!CKitControl::IsEqual(pOther) || !pOther->IsKindOf(RUNTIME_CLASS(CKitControlPopup)))
        return FALSE;
    CKitCommandBar* pOtherBar = pOther->GetCommandBar();
    if (m_pCommandBar == nullptr || pOtherBar == nullptr || m_pCommandBar == pOtherBar)
        return TRUE;
    // Bars the comparison is already inside are being compared further up.
    CKitBarWalkStep step(m_pCommandBar);
    CKitBarWalkStep otherStep(pOtherBar);
    if (!step.IsEntered() || !otherStep.IsEntered())
        return TRUE;
    return m_pCommandBar->GetControls()->Compare(pOtherBar->GetControls());
}

// ---- opening and closing ----

BOOL CKitControlPopup::SetPopupOpen(BOOL bOpen)
{
    if (m_pCommandBar == nullptr || GetEnabled() == kArrowDisabled || m_pParent == nullptr ||
        m_pParent->GetSafeHwnd() == nullptr)
        return FALSE;
    m_bPopup = bOpen;
    if (!bOpen) {
        // The site hears of the closing and may remove this item from its
        // bar: it lives until the closing ends (with no parent then).
        InternalAddRef();
        m_pCommandBar->SetTrackingMode(trackingOff, TRUE, FALSE);
        DelayLayout();
        RedrawParent(TRUE);
        InternalRelease();
        return TRUE;
    }
    RedrawParent(FALSE);
    CWnd* pSiteWindow = m_pParent->GetSiteWindow();
    if (pSiteWindow != nullptr && pSiteWindow->GetSafeHwnd() != nullptr)
        pSiteWindow->UpdateWindow();
    m_pParent->UpdateWindow();
    if (m_pCommandBar->IsTrackingMode())
        return TRUE;
    // Opened from the keyboard, the popup's first control is hot at once.
    const BOOL bSelectFirst = m_nSelected == 2 || m_nSelected == 3;
    if (!m_pCommandBar->Popup(this, bSelectFirst))
        return FALSE;
    OnPopupShown();
    return TRUE;
}

void CKitControlPopup::AdjustExcludeRect(CRect& rc, BOOL bVertical)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    if (pPaintManager != nullptr)
        pPaintManager->AdjustExcludeRect(rc, this, bVertical);
}

void CKitControlPopup::OnPopupShown()
{
    if (m_pCommandBar == nullptr || m_pParent == nullptr || m_pParent->GetPosition() == barPopup)
        return;
    if (m_controlType != ControlTypePopup && m_controlType != ControlTypeButtonPopup &&
        m_controlType != ControlTypeSplitButtonPopup)
        return;
    if (m_pParent->GetPosition() == barFloating && m_pParent->GetType() == barTypePopup)
        return;
    if (!m_pCommandBar->IsKindOf(RUNTIME_CLASS(CKitPopupBar)) ||
        !static_cast<CKitPopupBar*>(m_pCommandBar)->IsShowShadow() || !m_bShowShadow || IsCustomizeMode())
        return;
    CKitPaintManager* pPaintManager = GetPaintManager();
    CKitShadowManager* pShadows = pPaintManager != nullptr ? pPaintManager->GetShadowManager() : nullptr;
    if (pShadows == nullptr || m_pParent->GetSafeHwnd() == nullptr)
        return;
    CRect rc = GetRect();
    m_pParent->ClientToScreen(&rc);
    pShadows->SetControlShadow(rc, m_pCommandBar);
}

// ---- selection, clicks and keys ----

BOOL CKitControlPopup::OnSetSelected(int bSelected)
{
    if (!CKitControl::OnSetSelected(bSelected))
        return FALSE;
    if (m_pParent == nullptr)
        return TRUE;
    const BOOL bEnabled = GetEnabled() != 0;
    const BOOL bPopupParent = m_pParent->IsPopupBar();
    if (m_controlType == ControlTypeSplitButtonPopup && !bPopupParent && bSelected == 1 && bEnabled &&
        m_pParent->GetSafeHwnd() != nullptr) {
        // Which part is hot follows the pointer.
        CPoint point;
        ::GetCursorPos(&point);
        m_pParent->ScreenToClient(&point);
        if (GetRect().PtInRect(point))
            OnMouseMove(point);
    }
    const BOOL bDropped = m_pParent->GetTrackingMode() == trackingPopupsDropped;
    if (m_controlType != ControlTypePopup && !bPopupParent) {
        if (bEnabled && (bSelected == 2 || bSelected == 3) && bDropped)
            m_pParent->SetPopupedIndex(m_nIndex, TRUE);
    } else if (bEnabled && bSelected != 0 && bDropped && !bPopupParent) {
        m_pParent->SetPopupedIndex(m_nIndex, bSelected >= 2);
    }
    if (bSelected == 0 && m_bPopup && !bPopupParent)
        m_pParent->SetPopupedIndex(-1);
    return TRUE;
}

void CKitControlPopup::OnClick(BOOL bKeyboard, CPoint pt)
{
    if (GetEnabled() == 0 || m_pParent == nullptr)
        return;
    CKitCommandBarSite* pSite = m_pParent->GetSite();
    const BOOL bCustomize = IsCustomizeMode();
    if (bCustomize && pSite != nullptr)
        pSite->SetCustomizeSelection(this);
    if (m_bPopup && !m_pParent->IsPopupBar()) {
        // A second click on an open menu-bar item closes the menu.
        m_pParent->SetTrackingMode(trackingOff, FALSE, FALSE);
        return;
    }
    if (!bCustomize && m_controlType == ControlTypeSplitButtonPopup) {
        if (bKeyboard) {
            if (GetEnabled() == kFaceDisabled)
                m_pParent->SetPopupedIndex(m_nIndex, FALSE);
            else
                OnExecute();
            return;
        }
        CKitPaintManager* pPaintManager = GetPaintManager();
        const CRect rcFace = pPaintManager != nullptr ? pPaintManager->GetSplitButtonCommandRect(this) : GetRect();
        if (rcFace.PtInRect(pt)) {
            // In a menu the face runs its command on release; on other bars
            // it is pressed and tracked like a button.
            if (m_pParent->IsPopupBar()) {
                if (m_pParent->GetSafeHwnd() != nullptr)
                    m_pParent->KillTimer(kHoverTimer);
            } else if (GetEnabled() != kFaceDisabled) {
                PressAndTrack(rcFace);
            }
            return;
        }
        if (GetEnabled() == kArrowDisabled)
            return;
    }
    if (!bCustomize || m_pCommandBar == nullptr || m_pCommandBar->IsCustomizable()) {
        m_pParent->SetPopupedIndex(m_nIndex, FALSE);
        if (m_pParent->GetPopupedIndex() != m_nIndex)
            return;
    }
    if (bCustomize)
        OnCustomizeMouseDown(pt);
}

void CKitControlPopup::OnLButtonUp(CPoint point)
{
    if (m_pCommandBar == nullptr) {
        CKitControlButton::OnLButtonUp(point);
        return;
    }
    if (m_controlType != ControlTypeSplitButtonPopup || GetEnabled() == 0 || GetEnabled() == kFaceDisabled ||
        m_pParent == nullptr || !m_pParent->IsPopupBar())
        return;
    // Only a release on the face runs the command: the face ends where the
    // part drawn as the arrow begins (in a menu wider than a tool bar's
    // arrow), and a press there has already opened the popup.
    CKitPaintManager* pPaintManager = GetPaintManager();
    const CRect rcFace = pPaintManager != nullptr ? pPaintManager->GetSplitButtonCommandRect(this) : GetRect();
    if (point.x < rcFace.right)
        OnExecute();
}

BOOL CKitControlPopup::OnLButtonDblClk(CPoint point)
{
    const BOOL bPopupBar = m_pCommandBar != nullptr && m_pCommandBar->IsPopupBar();
    if (!bPopupBar || (m_controlType != ControlTypePopup && m_controlType != ControlTypeButtonPopup))
        return CKitControl::OnLButtonDblClk(point);
    if (!m_bPopup) {
        OnClick(FALSE, point);
        return FALSE;
    }
    for (int i = 0; i < m_pCommandBar->GetControlCount(); ++i) {
        CKitControl* pControl = m_pCommandBar->GetControl(i);
        if (pControl->IsVisible(0) && pControl->IsDefaultItem()) {
            pControl->OnExecute();
            return TRUE;
        }
    }
    // No default item: the double-click shows the rarely used items.
    auto* pPopupBar = dynamic_cast<CKitPopupBar*>(m_pCommandBar);
    if (pPopupBar != nullptr && pPopupBar->HasHiddenControls() && !pPopupBar->IsExpanded()) {
        pPopupBar->ExpandPopup();
        return TRUE;
    }
    return FALSE;
}

void CKitControlPopup::OnMouseMove(CPoint point)
{
    if (m_controlType != ControlTypeSplitButtonPopup || GetEnabled() == 0 || m_pCommandBar == nullptr ||
        m_nSelected == 0)
        return;
    CKitPaintManager* pPaintManager = GetPaintManager();
    const CRect rcFace = pPaintManager != nullptr ? pPaintManager->GetSplitButtonCommandRect(this) : GetRect();
    // Selection 4: the face is hot; 5: the arrow part.
    const int nSelected = rcFace.PtInRect(point) ? 4 : 5;
    if (nSelected != m_nSelected) {
        m_nSelected = nSelected;
        RedrawParent(FALSE);
    }
}

void CKitControlPopup::OnMouseHover()
{
    if (m_pCommandBar != nullptr && m_pParent != nullptr && GetEnabled() != 0 &&
        (m_pParent->GetTrackingMode() == trackingPopupsDropped || m_pParent->IsPopupBar())) {
        m_pParent->SetPopupedIndex(m_nIndex, FALSE);
        return;
    }
    CKitControl::OnMouseHover();
}

void CKitControlPopup::OnMnemonicKey()
{
    if (m_pCommandBar != nullptr && m_pParent != nullptr) {
        m_pParent->SetPopupedIndex(m_nIndex, TRUE);
        return;
    }
    CKitControlButton::OnMnemonicKey();
}

void CKitControlPopup::OnCustomizeDragOver(CKitControl* pDataObject, CPoint point, DWORD* pdwEffect)
{
    if (m_pCommandBar == nullptr || !m_pCommandBar->IsCustomizable() || m_pParent == nullptr) {
        CKitControl::OnCustomizeDragOver(pDataObject, point, pdwEffect);
        return;
    }
    // A popup dragged over a control that opens the same bar (itself, or
    // through nested popups) must not open it: it would drop into itself.
    CKitCommandBar* pDragged = pDataObject != nullptr ? pDataObject->GetCommandBar() : nullptr;
    BOOL bShared = FALSE;
    for (CKitCommandBar* pBar = m_pCommandBar; pBar != nullptr && pDragged != nullptr && !bShared;
         pBar = pBar->GetParentCommandBar())
        bShared = pBar == pDragged;
    if (bShared) {
        m_pParent->SetPopupedIndex(-1);
        m_pParent->ClearHot();
        return;
    }
    m_pParent->SetPopupedIndex(m_nIndex, FALSE);
}

BOOL CKitControlPopup::IsCustomizeDragOverAvail(CKitCommandBar* pCommandBar, CPoint /*point*/, DWORD* /*pdwEffect*/)
{
    // A popup cannot be dropped into itself or into one of its own popups.
    for (CKitCommandBar* pBar = pCommandBar; pBar != nullptr; pBar = pBar->GetParentCommandBar()) {
        if (pBar == m_pCommandBar)
            return FALSE;
    }
    return TRUE;
}
