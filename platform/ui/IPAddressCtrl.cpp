// IPAddressCtrl.cpp: CIPAddressCtrl creation and reading the four fields.
#include "platform/ui/IPAddressCtrl.h"

#include "platform/ui/CommonControls.h"

IMPLEMENT_DYNAMIC(CIPAddressCtrl, CWnd)

BOOL CIPAddressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    AfxInitCommonControls(ICC_INTERNET_CLASSES);
    return CWnd::Create(WC_IPADDRESSW, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CIPAddressCtrl::GetAddress(BYTE& nField0, BYTE& nField1, BYTE& nField2, BYTE& nField3) const
{
    DWORD address = 0;
    int filled = GetAddress(address);
    nField0 = BYTE(FIRST_IPADDRESS(address));
    nField1 = BYTE(SECOND_IPADDRESS(address));
    nField2 = BYTE(THIRD_IPADDRESS(address));
    nField3 = BYTE(FOURTH_IPADDRESS(address));
    return filled;
}
