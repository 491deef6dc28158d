// DlgShellMode.h: CDlgShellMode (dialog 505), the batch dialog — chooses a
// batch command file into the main window's batch job, and starts and stops
// the worker that runs it.
#pragma once

#include "external/ShellBatchJob.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Dialog.h"

class CDlgShellMode : public CDialog {
public:
    enum { IDD = 505 };

    // Gives the main window a new, empty batch job (the old one lives on
    // while a worker still runs it).
    explicit CDlgShellMode(CWnd* pParent = nullptr);
    ~CDlgShellMode() override;

    // Where "..." takes the batch file's name from instead of the system's
    // open-file dialog (set before DoModal; empty: the system dialog).
    void SetFileNameChooser(FileNameChooser chooser) { m_chooseFileName = std::move(chooser); }

    // The worker last started (tests wait for it); null before the first.
    HANDLE GetWorkerHandle() const { return m_hWorker; }

protected:
    BOOL OnInitDialog() override;
    // Button 1 is the start and stop button, not the dialog's OK.
    void OnOK() override;

    afx_msg void OnBrowse();
    afx_msg void OnStartStop();
    afx_msg LRESULT OnBatchFinished(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void SetStartText(bool running);
    bool WorkerStillRuns() const;

    HANDLE m_hWorker = nullptr;
    DWORD m_workerId = 0;
    FileNameChooser m_chooseFileName;
};
