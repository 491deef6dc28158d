// KitRibbonBarSystem.cpp: the ribbon's system button — kept at index 0 of the
// bar's controls and placed at the start of the tab row (a tab-like button)
// or straddling the caption and the tab row (the round button) — and the
// backstage view it may open: while that view is open the ribbon answers
// its controls as disabled, all but the system button and caption buttons.
#include <algorithm>

#include "platform/ui/DC.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/ribbon/KitRibbonBackstageView.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/KitRibbonSystemButton.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"

namespace {

int IndexIn(const CKitControls* pControls, const CKitControl* pControl)
{
    const bool bIn = pControl != nullptr && pControl->GetControls() == pControls &&
        pControls->GetAt(pControl->GetIndex()) == pControl;
    return bIn ? pControl->GetIndex() : -1;
}

bool IsCaptionButton(const CKitControl* pControl)
{
    return pControl->GetId() >= 0xF020 && pControl->GetId() <= 0xF120;
}

} // namespace

CKitControl* CKitRibbonBar::GetSystemButton()
{
    // A system button added to the controls directly is taken as the
    // ribbon's own, and one that left the controls is forgotten.
    if (m_pControlSystemButton != nullptr && IndexIn(m_pControls, m_pControlSystemButton) == -1)
        m_pControlSystemButton = nullptr;
    if (m_pControlSystemButton == nullptr) {
        for (int i = 0; i < GetControlCount(); ++i) {
            if (GetControl(i)->IsKindOf(RUNTIME_CLASS(CKitRibbonControlSystemButton))) {
                m_pControlSystemButton = GetControl(i);
                break;
            }
        }
    }
    if (m_pControlSystemButton != nullptr && IndexIn(m_pControls, m_pControlSystemButton) != 0) {
        CKitControl* pButton = m_pControlSystemButton;
        pButton->InternalAddRef();
        m_pControls->Remove(pButton);
        m_pControls->InsertAt(pButton, 0);
    }
    return m_pControlSystemButton;
}

CKitControl* CKitRibbonBar::SetSystemButton(CKitControl* pButton)
{
    if (m_pControlSystemButton != nullptr && m_pControlSystemButton != pButton &&
        IndexIn(m_pControls, m_pControlSystemButton) != -1)
        m_pControls->Remove(m_pControlSystemButton);
    m_pControlSystemButton = nullptr;
    if (pButton != nullptr) {
        if (IndexIn(m_pControls, pButton) == -1)
            m_pControls->InsertAt(pButton, 0);
        m_pControlSystemButton = pButton;
        GetSystemButton();
    }
    DelayLayout();
    return pButton;
}

CKitRibbonControlSystemButton* CKitRibbonBar::AddSystemButton(int nId)
{
    auto* pButton = new CKitRibbonControlSystemButton();
    m_pControls->Add(pButton, nId, nullptr, 0, FALSE);
    SetSystemButton(pButton);
    return pButton;
}

BOOL CKitRibbonBar::IsBackstageOpen() const
{
    CKitControl* pButton = m_pControlSystemButton;
    if (pButton == nullptr || !pButton->IsPopupOpen())
        return FALSE;
    CKitCommandBar* pPopup = pButton->GetCommandBar();
    return pPopup != nullptr && pPopup->IsKindOf(RUNTIME_CLASS(CKitRibbonBackstageView)) &&
        pPopup->GetSafeHwnd() != nullptr && pPopup->IsTrackingMode();
}

int CKitRibbonBar::GetEnabledOverride(const CKitControl* pControl) const
{
    if (!IsBackstageOpen() || pControl == m_pControlSystemButton || IsCaptionButton(pControl))
        return -1;
    // The quick-access buttons and the groups' popup buttons carry flag 0x08
    // too, but lead into the ribbon: they are disabled with it.
    const bool bRibbonButton = pControl->GetId() == 9603 || pControl->GetId() == 9611 ||
        pControl->IsKindOf(RUNTIME_CLASS(CKitRibbonGroupControlPopup));
    if ((pControl->GetFlags() & 0x08) != 0 && !bRibbonButton)
        return -1;
    return FALSE;
}

BOOL CKitRibbonBar::IsSystemButtonAutomatic() const
{
    return m_pControlSystemButton != nullptr && m_pControlSystemButton->GetStyle() == ButtonStyleAutomatic;
}

int CKitRibbonBar::GetQuickAccessLeft() const
{
    if (m_pControlSystemButton == nullptr || !IsSystemButtonAutomatic())
        return ::GetSystemMetrics(SM_CXSMICON) + 10;
    return GetTabRowHeight() + m_nQuickAccessHeight - 3;
}

int CKitRibbonBar::LayoutSystemButton(CDC* pDC, int x0)
{
    CKitControl* pButton = GetSystemButton();
    if (pButton == nullptr)
        return 2;
    const BOOL bCaption = IsCaptionShown();
    const DWORD dwHide = pButton->GetHideFlags();
    pButton->SetHideFlags(!bCaption && !m_bTabsVisible ? (dwHide | HideFlagWrap) : (dwHide & ~HideFlagWrap));
    const CSize size = pButton->GetSize(pDC);
    CRect rc;
    int x;
    if (!IsSystemButtonAutomatic()) {
        CKitRibbonPaintManager* pRibbon = GetRibbonPaintManager();
        const CRect rcMargin = pRibbon != nullptr ? pRibbon->GetFileButtonMargin() : CRect(0, 0, 0, 0);
        rc.SetRect(rcMargin.left, m_rcTabControl.top + rcMargin.top, rcMargin.left + size.cx, m_rcTabControl.bottom);
        x = rc.right + rcMargin.right + 3;
    } else if (!bCaption) {
        const int y = m_rcTabControl.top + (m_rcTabControl.Height() - size.cy) / 2;
        rc.SetRect(0, y, size.cx, y + size.cy);
        x = rc.right;
    } else if (m_bTabsVisible) {
        // The round button straddles the caption and the tab row.
        const int y = m_rcCaption.top + GetCaptionBorder() - 1;
        rc.SetRect(0, y, x0, y + x0 - 1);
        x = rc.right;
    } else {
        const int y = m_rcCaption.top + (m_rcCaption.Height() - size.cy) / 2;
        rc.SetRect(0, y, size.cx, y + size.cy);
        if (m_bShowQuickAccess && !m_bShowQuickAccessBelow)
            m_rcQuickAccess.left = size.cx + 15;
        x = rc.right;
    }
    pButton->SetRect(rc);
    pButton->SetRowRect(rc);
    pButton->SetWrap(FALSE);
    return x;
}
