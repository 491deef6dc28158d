// ThirdPartyDeviceDlg.h: CThirdPartyDeviceDlg, the external device dialog —
// the device list in an editable grid, add (checked), update and delete
// from the fields below it; the whole list is written back to its file
// after every change and when the dialog is closed.
#pragma once

#include "app/DlgLanSet.h"
#include "controls/CellListCtrlGroups.h"
#include "platform/ui/Dialog.h"

class CThirdPartyDeviceDlg : public CDialog, public CDlgLanSet {
    DECLARE_DYNAMIC(CThirdPartyDeviceDlg)
public:
    CThirdPartyDeviceDlg();

    BOOL OnInitDialog() override;
    void RefreshDeviceList();
    void SaveDeviceList();
    void ApplyLanguageTexts();

    CCellListCtrlGroups& GetGrid() { return m_grid; }

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnAddDevice();
    afx_msg void OnDeleteDevice();
    afx_msg void OnUpdateDevice();
    afx_msg void OnClickDeviceList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    // The connection text of the radio buttons: "1", "2" or "3".
    CString SelectedWay() const;
    CString IpText() const;
    void SetRow(int row, const CString& name, const CString& way, const CString& ip, const CString& port,
                const CString& com, const CString& baud);

    CCellListCtrlGroups m_grid;
};
