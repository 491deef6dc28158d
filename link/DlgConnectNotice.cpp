// DlgConnectNotice.cpp: the connection notice.
#include "link/DlgConnectNotice.h"

#include "res/connect_ids.h"

CDlgConnectNotice::CDlgConnectNotice(CWnd* pParent) : CDialog(IDD_CONNECT_NOTICE, pParent)
{
}
