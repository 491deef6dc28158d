// KitControlKinds.cpp: labels, check boxes, radio buttons and the list
// placeholders.
#include "toolkit/commandbars/KitControlKinds.h"

IMPLEMENT_DYNCREATE(CKitControlLabel, CKitControl)
IMPLEMENT_DYNCREATE(CKitControlCheckBox, CKitControlButton)
IMPLEMENT_DYNCREATE(CKitControlRadioButton, CKitControlCheckBox)
IMPLEMENT_DYNCREATE(CKitControlWindowList, CKitControlButton)
IMPLEMENT_DYNCREATE(CKitControlWorkspaceActions, CKitControlButton)
IMPLEMENT_DYNCREATE(CKitControlRecentFileList, CKitControlButton)
IMPLEMENT_DYNCREATE(CKitControlToolbars, CKitControlButton)
IMPLEMENT_DYNCREATE(CKitControlOleItems, CKitControlButton)

CKitControlLabel::CKitControlLabel()
{
    m_controlType = ControlTypeLabel;
    m_dwFlags = ControlFlagSkipFocus | ControlFlagManualUpdate | ControlFlagNoMovable;
}

CKitControlCheckBox::CKitControlCheckBox()
{
    m_controlType = ControlTypeCheckBox;
}

CKitControlRadioButton::CKitControlRadioButton()
{
    m_controlType = ControlTypeRadioButton;
}
