// DlgWndSnapSet.h: CDlgWndSnapSet, the modal dialog in which the operator
// sets the snap distance of each of the three snap options ("SnapMinDistance"
// in "sys.ini"); the splice settings dialog opens it.
#pragma once

#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"

class CDlgWndSnapSet : public CDialog {
    DECLARE_DYNAMIC(CDlgWndSnapSet)
public:
    static constexpr UINT IDD = 495;
    explicit CDlgWndSnapSet(CWnd* parent = nullptr);

    // The distances as read when the dialog opened: windows, grid lines, both.
    int distances[3] = {};
    CComboBox optionCombo;  // 1467
    CEdit distanceEdit;     // 1468

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Apply: the edit's value written for the selected option; the dialog stays.
    void OnOK() override;
    afx_msg void OnSelectOption();
    DECLARE_MESSAGE_MAP()

private:
    void ShowDistance(int option);
};
