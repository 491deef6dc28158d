// KitControlFields.cpp: the combo box kind (the edit kind is in
// KitControlEdit.cpp).
#include "toolkit/commandbars/KitControlFields.h"

IMPLEMENT_KIT_CONTROL(CKitControlComboBox, CKitControlEdit)

CKitControlComboBox::CKitControlComboBox() : m_nThumbWidth(0)
{
    m_controlType = ControlTypeComboBox;
}

void CKitControlComboBox::SetThumbWidth(int nWidth)
{
    if (m_nThumbWidth != nWidth) {
        m_nThumbWidth = nWidth;
        m_bDelayReposition = TRUE;
    }
}
