// VolumeSetDlg.h: CVolumeSetDlg, the volume of one port (0 to 100) on a
// slider — read from the processor when the dialog opens ("RADV"), written
// when the operator presses OK ("WADV") — and CVideoProDlg, the colour-space
// conversion of one input, sent at once by its "set" button ("WICS").
#pragma once

#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SliderCtrl.h"
#include "platform/ui/Static.h"

#include <string>

class CVolumeSetDlg : public CDialogEx {
    DECLARE_DYNAMIC(CVolumeSetDlg)
public:
    // address: the port's address text, such as "2Y".
    CVolumeSetDlg(const std::string& address, CWnd* pParent = nullptr);

    // The last volume read or written; the caller reads it after the dialog
    // closes. -1 while nothing was read (the read at opening failed).
    int m_nVolume = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSliderReleased(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    std::string m_address;
    CSliderCtrl m_slider;
    CStatic m_value;
};

class CVideoProDlg : public CDialog {
    DECLARE_DYNAMIC(CVideoProDlg)
public:
    explicit CVideoProDlg(CWnd* pParent = nullptr);

    int m_nPortNumber = 0;   // the input's port number, set before the dialog runs
    int m_nSignalType = 0;   // set by the opener; the dialog does not use it

    // The colour-space code of a list position (a position outside the
    // seven entries is sent unchanged).
    static int ColorSpaceCode(int position);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnSet();
    DECLARE_MESSAGE_MAP()

private:
    CComboBox m_list;
};
