// StreamAddressHost.cpp: CStreamAddressHost (see StreamAddressHost.h).
#include "media/StreamAddressHost.h"

#include "media/DlgRtspUrl.h"

bool CStreamAddressHost::RunStreamAddressDialog(const CString& address, int x, int y, CString& entered)
{
    CDlgRtspUrl dialog;
    dialog.m_showPoint = POINT{x, y};
    dialog.m_rtspUrl = address;
    if (dialog.DoModal() != IDOK)
        return false;
    entered = dialog.m_rtspUrl;
    return true;
}

void CStreamAddressHost::RunStreamLoginDialog(int index, const CString& address)
{
    CDlgInputPassWordAndUserName dialog(index, address, nullptr);
    dialog.DoModal();
}
