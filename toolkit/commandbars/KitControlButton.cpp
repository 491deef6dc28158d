// KitControlButton.cpp: the button and custom control kinds.
#include "toolkit/commandbars/KitControlButton.h"

#include "toolkit/commandbars/KitCommandBar.h"

IMPLEMENT_DYNCREATE(CKitControlButton, CKitControl)
IMPLEMENT_DYNCREATE(CKitControlCustom, CKitControlButton)

CKitControlButton::CKitControlButton()
{
    m_controlType = ControlTypeButton;
}

void CKitControlButton::OnClick(BOOL bKeyboard, CPoint pt)
{
    if (GetEnabled() == 0)
        return;
    if (IsCustomizeMode()) {
        if (m_pParent != nullptr) {
            m_pParent->SetPopupedIndex(-1);
            m_pParent->ClearHot();
        }
        OnCustomizeMouseDown(pt);
        return;
    }
    // In a menu a mouse press does nothing: the command runs on release.
    if (bKeyboard)
        OnExecute();
}

void CKitControlButton::OnLButtonUp(CPoint /*point*/)
{
    if (GetEnabled() != 0 && m_pParent != nullptr &&
        (m_pParent->GetType() == barTypePopup || m_pParent->GetPosition() == barPopup))
        OnExecute();
}

CKitControl* CKitControlButton::Clone(BOOL bRecursive)
{
    return CKitControl::Clone(bRecursive);
}

CKitControl* CKitControlCustom::Clone(BOOL bRecursive)
{
    return CKitControl::Clone(bRecursive);
}
