// DlgRtspUrl.h: CDlgRtspUrl, the prompt for an IP input's RTSP address,
// shown at the context menu's point, and CDlgInputPassWordAndUserName, the
// login prompt that composes the address with a user name and password and
// writes it to the port.
#pragma once

#include "platform/core/CString.h"
#include "platform/ui/Dialog.h"

class CDlgRtspUrl : public CDialog {
    DECLARE_DYNAMIC(CDlgRtspUrl)
public:
    explicit CDlgRtspUrl(CWnd* pParent = nullptr);

    POINT m_showPoint;   // screen point of the top-left corner; (-1, -1): the platform's placement
    CString m_rtspUrl;   // shown on opening, the entered text after OK

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    DECLARE_MESSAGE_MAP()
};

class CDlgInputPassWordAndUserName : public CDialog {
    DECLARE_DYNAMIC(CDlgInputPassWordAndUserName)
public:
    CDlgInputPassWordAndUserName(int portIndex, const CString& address, CWnd* pParent = nullptr);

    int m_portIndex;     // index in the wall input-port manager
    CString m_address;   // the address text the processor refused

protected:
    void OnOK() override;
    DECLARE_MESSAGE_MAP()
};
