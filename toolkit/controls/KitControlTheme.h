// KitControlTheme.h: CKitControlTheme, the reference-counted base of the
// toolkit's control themes (button and header themes), and the private
// message by which a control is told to change its theme.
#pragma once

#include "platform/core/CmdTarget.h"

// wParam = the new theme id; the control answers 0.
#define WM_SETCONTROLTHEME 0x274B

class CKitControlTheme : public CCmdTarget {
public:
    CKitControlTheme() : m_nThemeId(0) {}
    int GetThemeId() const { return m_nThemeId; }

protected:
    int m_nThemeId;
};
