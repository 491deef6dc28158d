// KitControlButton.cpp: the button and custom control kinds.
#include "toolkit/commandbars/KitControlButton.h"

IMPLEMENT_DYNCREATE(CKitControlButton, CKitControl)
IMPLEMENT_DYNCREATE(CKitControlCustom, CKitControlButton)

CKitControlButton::CKitControlButton()
{
    m_controlType = ControlTypeButton;
}

CKitControl* CKitControlButton::Clone(BOOL bRecursive)
{
    return CKitControl::Clone(bRecursive);
}

CKitControl* CKitControlCustom::Clone(BOOL bRecursive)
{
    return CKitControl::Clone(bRecursive);
}
