// KitControlPopup.cpp: the popup control kind and the bar it owns.
#include "toolkit/commandbars/KitControlPopup.h"

#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitControls.h"

IMPLEMENT_KIT_CONTROL(CKitControlPopup, CKitControl)

CKitControlPopup::CKitControlPopup() : m_pCommandBar(nullptr)
{
    m_controlType = ControlTypePopup;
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
    if (pOld != nullptr)
        pOld->InternalRelease();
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
    if (bRecursive && pSourceBar != nullptr)
        SetCommandBar(pSourceBar->Clone(TRUE));
    else if (pSourceBar != nullptr) {
        pSourceBar->InternalAddRef();
        SetCommandBar(pSourceBar);
    }
}

CKitControl* CKitControlPopup::Clone(BOOL bRecursive)
{
    return CKitControl::Clone(bRecursive);
}
