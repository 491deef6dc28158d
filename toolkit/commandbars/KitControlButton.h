// KitControlButton.h: CKitControlButton, the plain command button, and
// CKitControlCustom, a control that hosts a window of its own. A button runs
// its command at once from the keyboard and on release in menus; the press
// loop of tool-bar buttons and the window hosting are not built yet.
#pragma once

#include "toolkit/commandbars/KitControl.h"

class CKitControlButton : public CKitControl {
    DECLARE_DYNCREATE(CKitControlButton)
public:
    CKitControlButton();
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    void OnLButtonUp(CPoint point) override;
    CKitControl* Clone(BOOL bRecursive = FALSE) override;
};

class CKitControlCustom : public CKitControlButton {
    DECLARE_DYNCREATE(CKitControlCustom)
public:
    CKitControlCustom() = default;
    CKitControl* Clone(BOOL bRecursive = FALSE) override;
};
