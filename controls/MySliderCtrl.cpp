// MySliderCtrl.cpp: CMySliderCtrl and CItemResize (see MySliderCtrl.h).
#include "controls/MySliderCtrl.h"

IMPLEMENT_DYNAMIC(CMySliderCtrl, CSliderCtrl)

BEGIN_MESSAGE_MAP(CMySliderCtrl, CSliderCtrl)
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void CMySliderCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Sent, not posted: the parent reads the position before the release
    // reaches the track bar.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_SLIDER_RELEASED, reinterpret_cast<WPARAM>(this), 0);
    CSliderCtrl::OnLButtonUp(nFlags, point);
}

CItemResize::~CItemResize()
{
    delete[] m_pItems;
}
