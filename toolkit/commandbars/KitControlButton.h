// KitControlButton.h: CKitControlButton, the plain command button, and
// CKitControlCustom, a control that hosts a window of its own. Their press
// loop and window hosting come with tracking; here they are the kinds the
// collections create.
#pragma once

#include "toolkit/commandbars/KitControl.h"

class CKitControlButton : public CKitControl {
    DECLARE_DYNCREATE(CKitControlButton)
public:
    CKitControlButton();
    CKitControl* Clone(BOOL bRecursive = FALSE) override;
};

class CKitControlCustom : public CKitControlButton {
    DECLARE_DYNCREATE(CKitControlCustom)
public:
    CKitControlCustom() = default;
    CKitControl* Clone(BOOL bRecursive = FALSE) override;
};
