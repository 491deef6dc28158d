// FrameDialogs.h: the main window's two small dialogs — CDlgTimerSet (the
// auto-refresh interval, at least 10 seconds, kept in "sys.ini") and
// CMatrixOutputNewNameDlg (a new output name of at most 8 characters).
#pragma once

#include "platform/core/CString.h"
#include "platform/ui/Dialog.h"

class CDlgTimerSet : public CDialog {
    DECLARE_DYNAMIC(CDlgTimerSet)
public:
    explicit CDlgTimerSet(CWnd* pParent = nullptr);

    int m_nInterval;  // seconds, bound to the edit

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};

class CMatrixOutputNewNameDlg : public CDialogEx {
    DECLARE_DYNAMIC(CMatrixOutputNewNameDlg)
public:
    static constexpr int kMaxNameLength = 8;

    explicit CMatrixOutputNewNameDlg(CWnd* pParent = nullptr);

    CString m_strName;  // set before the dialog runs, read after OK

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};
