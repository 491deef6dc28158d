// KitControlFields.cpp: the edit, combo box and gallery kinds.
#include "toolkit/commandbars/KitControlFields.h"

IMPLEMENT_DYNCREATE(CKitControlEdit, CKitControl)
IMPLEMENT_DYNCREATE(CKitControlComboBox, CKitControlEdit)
IMPLEMENT_DYNCREATE(CKitControlGallery, CKitControl)

CKitControlEdit::CKitControlEdit() : m_bShowLabel(FALSE), m_nLabelWidth(0), m_bDelayReposition(FALSE)
{
    m_controlType = ControlTypeEdit;
    m_nWidth = 100;
}

void CKitControlEdit::SetLabelWidth(int nWidth)
{
    if (m_nLabelWidth != nWidth) {
        m_nLabelWidth = nWidth;
        m_bDelayReposition = TRUE;
    }
}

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

CKitControlGallery::CKitControlGallery()
{
    m_controlType = ControlTypeGallery;
}
