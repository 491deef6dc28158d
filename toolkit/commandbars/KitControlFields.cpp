// KitControlFields.cpp: the gallery kind (the edit kind is in
// KitControlEdit.cpp, the combo box in KitControlCombo.cpp).
#include "toolkit/commandbars/KitControlFields.h"

IMPLEMENT_KIT_CONTROL(CKitControlGallery, CKitControl)

CKitControlGallery::CKitControlGallery()
{
    m_controlType = ControlTypeGallery;
}
