// VisualStudio6Theme.h: CKitVisualStudio6Theme, the default look with a
// double gripper on docked bars.
#pragma once

#include "toolkit/commandbars/themes/DefaultTheme.h"

class CKitVisualStudio6Theme : public CKitDefaultTheme {
public:
    CSize DrawFloatingBarCaption(CDC* pDC, CKitCommandBar* pBar, BOOL bDraw) override;
};
