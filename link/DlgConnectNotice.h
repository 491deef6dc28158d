// DlgConnectNotice.h: CDlgConnectNotice, the "Notice" shown when the
// start-up connection failed: OK leads to the connection dialog, Cancel to
// demo mode without a processor. Its texts come from its template.
#pragma once

#include "platform/ui/Dialog.h"

class CDlgConnectNotice : public CDialog {
public:
    explicit CDlgConnectNotice(CWnd* pParent = nullptr);
};
