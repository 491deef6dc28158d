// SpinButtonCtrl.cpp: CSpinButtonCtrl creation.
#include "platform/ui/SpinButtonCtrl.h"

#include "platform/ui/CommonControls.h"

// Creates the up-down window after requesting its class; buddy, range and position are left to
// later calls.
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    AfxInitCommonControls(ICC_UPDOWN_CLASS);
    return CWnd::Create(UPDOWN_CLASSW, nullptr, dwStyle, rect, pParentWnd, nID);
}
