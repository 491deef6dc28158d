// ConnectConfigDlg.h: CConnectConfigDlg, the modal "Communication
// configuration" dialog — connect by network (TCP or UDP) or serial port,
// check the device, search the network, read and write the processor's
// network settings and its serial baud rate.
#pragma once

#include "platform/ui/Dialog.h"
#include "platform/ui/IPAddressCtrl.h"
#include "platform/ui/ToolTipCtrl.h"
#include "toolkit/controls/KitButton.h"
#include "toolkit/controls/KitComboBox.h"
#include "toolkit/controls/KitListCtrl.h"

#include <string>

// The kind text of a device type code (the top byte of "RDFN"); the UDP
// search also knows 0xB8. Empty for an unknown code.
CString DeviceKindText(int typeCode, bool udpSearch);

// What the dialog asks of the main window, the wall view, the scene
// managers and the login; the main window registers them all. An unset
// entry does nothing, except the user level, which is then read from the
// current user (0, everything shown, before anybody logged in).
struct ConnectDialogNeighbours {
    void (*prepareForDeviceChange)() = nullptr;      // wall 1, sync flag, record previews stopped
    bool (*setStatusText)(const CString&) = nullptr;  // false: no status element
    void (*afterStatusChange)() = nullptr;           // status bar layout, switch page redraw
    void (*reloadForDevice)() = nullptr;             // scene managers reload, ribbon layout
    void (*fixWorkMode)(int mode) = nullptr;         // view's work mode := mode, then the mode switch
    void (*rebuildDeviceRibbon)() = nullptr;
    void (*runLoopSerialDialog)() = nullptr;
    int (*userLevel)() = nullptr;
};
void SetConnectDialogNeighbours(const ConnectDialogNeighbours& neighbours);

class CConnectConfigDlg : public CDialog {
public:
    explicit CConnectConfigDlg(CWnd* pParent = nullptr);

    BOOL CheckDevice();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    int m_nLinkKind;      // 0 network, 1 serial port
    int m_nProtocol;      // 0 TCP, 1 UDP
    int m_bAdvancedShown;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnConnect();
    afx_msg void OnSearch();
    afx_msg void OnScanAddresses();
    afx_msg void OnResultDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnAdvanced();
    afx_msg void OnDetect();
    afx_msg void OnUpdateNetwork();
    afx_msg void OnApplyBaud();
    afx_msg void OnLoopSerial();
    afx_msg void OnLinkKindChanged();
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void ApplyTexts();
    void ToggleAdvanced();
    void ConnectDevice();
    void DisconnectDevice();
    bool ReadNetworkFields(int (&values)[18]);
    int SelectedPortNumber();
    // The texts by their keys in this dialog's section; the caption may be null.
    void ShowBox(UINT type, const char* textKey, const char* captionKey);
    void ShowNotConnected();

    CIPAddressCtrl m_address;
    CIPAddressCtrl m_netIp, m_netMask, m_netGateway;
    CKitComboBox m_ports;
    CComboBox m_baudRates;
    CKitButton m_connect;
    CKitListCtrl m_results;
    CToolTipCtrl m_tooltip;
};
