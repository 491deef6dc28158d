// AboutDlg.h: CAboutDlg (dialog 100), the about box — the program's name
// and build time, and the ways to the device information list, the current
// device's folder, the update log and the read-out of every wall input's
// run state into the run-state log.
#pragma once

#include "platform/core/CString.h"
#include "platform/ui/Dialog.h"

#include <windows.h>

#include <functional>

class CAboutDlg : public CDialogEx {
public:
    enum { IDD = 100 };

    explicit CAboutDlg(CWnd* pParent = nullptr);

    // The shell call of the folder and update-log buttons: ShellExecuteW
    // unless a test puts another in.
    using ShellExecuteCall = std::function<HINSTANCE(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, int show)>;
    static ShellExecuteCall shellExecute;

    // The build text of the running program file's last write time in local
    // time; empty when the time cannot be read.
    static CString BuildText();

protected:
    BOOL OnInitDialog() override;

    afx_msg void OnDeviceInfo();
    afx_msg void OnOpenConfigFile();
    afx_msg void OnUpdateLog();
    afx_msg void OnReadRunState();
    DECLARE_MESSAGE_MAP()

private:
    void Shell(LPCWSTR verb, LPCWSTR file, LPCWSTR parameters);
};
