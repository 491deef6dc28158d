// KitRibbonKeyboardTips.cpp: the ribbon's keyboard tips. Level 1 names the
// quick-access controls (digits), the tabs and the system button (or, with
// no tabs, the bar's free controls); choosing a tab selects it and shows
// level 2, the selected tab's group controls, placed by where they sit in
// their group (KitRibbonGroupScroll.cpp). A tip whose control is hidden in a collapsed group opens that
// group's popup and goes on to the same control there (on the ribbon and in
// a minimized ribbon's tab popup alike). Escape steps back
// from level 2 to level 1 (the command bar's Escape handling).
#include "platform/ui/DC.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitKeyboardTips.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonControlTab.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/KitRibbonGroupPopup.h"
#include "toolkit/ribbon/KitRibbonTab.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"

namespace {
using Tip = CKitCommandBarKeyboardTip;
const DWORD kNoKeyboardTipFlag = 0x02;
} // namespace

void CKitRibbonBar::CreateKeyboardTips()
{
    CKitCommandBarSite* pSite = GetSite();
    if (pSite == nullptr)
        return;
    CKitControl* pSystemButton = GetSystemButton();
    if (pSite->GetKeyboardTipLevel(this) >= 2) {
        // The selected tab's group controls (KitRibbonGroupScroll.cpp).
        if (AreGroupsShown())
            CreateGroupKeyboardTips(GetSelectedTab());
        return;
    }

    CreateQuickAccessKeyboardTips();
    if (m_bTabsVisible && GetTabCount() > 0) {
        for (int i = 0; i < GetTabCount(); ++i) {
            CKitRibbonTab* pTab = GetTab(i);
            if (!pTab->IsVisible() || !pTab->IsEnabled() || pTab->GetCaption().IsEmpty())
                continue;
            const CRect rc = pTab->GetRect();
            auto* pTip = new Tip(pSite, pTab, pTab->GetCaption(), rc.CenterPoint().x, rc.bottom - 9,
                Tip::alignCentreX, TRUE);
            if (!pTab->GetKeyboardTip().IsEmpty())
                pTip->SetTipText(pTab->GetKeyboardTip());
            pSite->AddKeyboardTip(pTip);
        }
    }
    if (pSystemButton != nullptr && pSystemButton->IsVisible()) {
        const CRect rc = pSystemButton->GetRect();
        auto* pTip = new Tip(pSite, pSystemButton, pSystemButton->GetCaption(), rc.CenterPoint().x,
            rc.CenterPoint().y, Tip::alignCentreX | Tip::alignCentreY, pSystemButton->GetEnabled() != 0);
        if (!pSystemButton->GetKeyboardTip().IsEmpty())
            pTip->SetTipText(pSystemButton->GetKeyboardTip());
        pSite->AddKeyboardTip(pTip);
    }
    if (GetTabCount() > 0)
        return;
    for (int i = 0; i < GetControlCount(); ++i) {
        CKitControl* pControl = GetControl(i);
        if (pControl == pSystemButton || pControl == m_pControlTab || pControl->GetRibbonGroup() != nullptr ||
            IsQuickAccessControl(pControl) || !pControl->IsVisible() || pControl->GetCaption().IsEmpty() ||
            (pControl->GetFlags() & kNoKeyboardTipFlag) != 0 || pControl->GetType() == ControlTypeGallery)
            continue;
        const CRect rc = pControl->GetRect();
        auto* pTip = new Tip(pSite, pControl, pControl->GetCaption(), rc.left + 12, rc.bottom - 11, 0,
            pControl->GetEnabled() != 0);
        if (!pControl->GetKeyboardTip().IsEmpty())
            pTip->SetTipText(pControl->GetKeyboardTip());
        pSite->AddKeyboardTip(pTip);
    }
}

void CKitRibbonBar::SelectTabByKeyboard(CKitRibbonTab* pTab)
{
    m_pControlTab->SetSelectedItem(pTab);
    SetTrackingMode(trackingOn, FALSE, TRUE);
    SetHotIndex(m_pControlTab->GetIndex(), TRUE);
    m_pControlTab->SetFocused(TRUE);
    if (CKitCommandBarSite* pSite = GetSite(); pSite != nullptr && !m_bMinimized && GetSelectedTab() == pTab) {
        // The groups of the newly selected tab are laid out before their
        // tips are placed.
        if (GetSafeHwnd() != nullptr)
            Relayout();
        pSite->ShowKeyboardTips(this, 2);
    }
    m_pControlTab->ShowTabPopup(TRUE);
}

void CKitRibbonBar::OnKeyboardTipChosen(CKitCommandBarKeyboardTip* pTip)
{
    CCmdTarget* pOwner = pTip->GetOwner();
    if (auto* pTab = dynamic_cast<CKitRibbonTab*>(pOwner)) {
        SelectTabByKeyboard(pTab);
        return;
    }
    if (!ChooseCollapsedGroupKeyboardTip(pTip))
        CKitMenuBar::OnKeyboardTipChosen(pTip);
}

BOOL CKitRibbonScrollableBar::ChooseCollapsedGroupKeyboardTip(CKitCommandBarKeyboardTip* pTip)
{
    auto* pControl = dynamic_cast<CKitControl*>(pTip->GetOwner());
    CKitRibbonGroup* pGroup = pControl != nullptr ? pControl->GetRibbonGroup() : nullptr;
    CKitCommandBar* pBar = m_pOwnerBar;
    if (pBar == nullptr || pControl == nullptr || pGroup == nullptr || pTip->IsTipVisible() ||
        pControl->GetHideFlags() != KIT_RIBBON_HIDE_REDUCED)
        return FALSE;
    // The control is hidden in its collapsed group: open the group's popup
    // and go on to the same control there.
    CKitControl* pPopupButton = pGroup->GetControlGroupPopup();
    if (pPopupButton == nullptr)
        return TRUE;
    pBar->EnsureControlVisible(pPopupButton);
    pBar->SetTrackingMode(trackingOn, FALSE, TRUE);
    pBar->SetHotIndex(pPopupButton->GetIndex(), TRUE);
    // Opened through the bar: the button makes its popup only when opening.
    pBar->SetPopupedIndex(pPopupButton->GetIndex(), TRUE);
    auto* pPopup = dynamic_cast<CKitRibbonGroupPopupToolBar*>(pPopupButton->GetCommandBar());
    if (!pPopupButton->IsPopupOpen() || pPopup == nullptr || pPopup->GetGroup() == nullptr)
        return TRUE;
    if (CKitCommandBarSite* pSite = pBar->GetSite())
        pSite->ShowKeyboardTips(pPopup, 1);
    const int nPosition = pGroup->GetControlPosition(pControl);
    if (CKitControl* pCopy = pPopup->GetGroup()->GetAt(nPosition))
        pCopy->OnMnemonicKey();
    return TRUE;
}
