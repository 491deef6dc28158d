// SliderCtrl.cpp: CSliderCtrl creation, tool tips and position checking.
#include "platform/ui/SliderCtrl.h"

#include "platform/ui/CommonControls.h"
#include "platform/ui/ToolTipCtrl.h"

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    AfxInitCommonControls(ICC_BAR_CLASSES);
    return CWnd::Create(TRACKBAR_CLASSW, nullptr, dwStyle, rect, pParentWnd, nID);
}

CToolTipCtrl* CSliderCtrl::GetToolTips() const
{
    return static_cast<CToolTipCtrl*>(CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(TBM_GETTOOLTIPS))));
}

void CSliderCtrl::SetToolTips(CToolTipCtrl* pWndTip)
{
    SendMessage(TBM_SETTOOLTIPS, reinterpret_cast<WPARAM>(pWndTip->GetSafeHwnd()));
}

void CSliderCtrl::VerifyPos()
{
    // Puts the thumb back inside the range when it lies outside.
    int pos = GetPos();
    int low = GetRangeMin();
    int high = GetRangeMax();
    if (pos < low)
        SetPos(low);
    else if (pos > high)
        SetPos(high);
}
