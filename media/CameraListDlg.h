// CameraListDlg.h: CCameraListDlg, the camera chooser of an IP input port —
// a double-click on a stored camera writes its address, with its login put
// in, to the port ("WIIP").
#pragma once

#include "controls/CellListCtrlGroups.h"
#include "platform/ui/Dialog.h"

class CCameraListDlg : public CDialog {
    DECLARE_DYNAMIC(CCameraListDlg)
public:
    explicit CCameraListDlg(CWnd* pParent = nullptr);

    // The port's index in the wall input-port manager.
    void SetInputPort(int index) { m_inputPort = index; }

    CCellListCtrl& GetList() { return m_list; }

    int m_inputPort = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter and Esc do nothing; the close box cancels.
    afx_msg void OnIgnoreCommand();
    afx_msg void OnClose();
    afx_msg void OnCameraDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    CCellListCtrlGroups m_list;
};
