// DlgShellMode.cpp: the batch dialog.
#include "external/DlgShellMode.h"

#include "app/LanguageText.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/CommonDialogs.h"

namespace {

// Connects the batch dialog's controls to the shared batch job and to one worker thread. Browsing
// fills the job's list, and the start button hands a copy of that list to a new worker. Stopping
// only clears the job's running flag, which the worker polls, so the thread may outlive the click.
// A counted run that reaches its end reports back through WM_BATCH_FINISHED.
constexpr int kBrowseButton = 506;
constexpr int kPathEdit = 1424;
constexpr int kPathLabel = 1425;

} // namespace

BEGIN_MESSAGE_MAP(CDlgShellMode, CDialog)
    ON_BN_CLICKED(kBrowseButton, OnBrowse)
    ON_MESSAGE(WM_BATCH_FINISHED, OnBatchFinished)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgShellMode::CDlgShellMode(CWnd* pParent) : CDialog(IDD, pParent)
{
    SetBatchJob(std::make_shared<CShellBatchJob>());
}

CDlgShellMode::~CDlgShellMode()
{
    // Closing the handle does not end the thread; a worker still running continues on the job it
    // shares.
    if (m_hWorker)
        ::CloseHandle(m_hWorker);
}

BOOL CDlgShellMode::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(GetLanguageText("DlgShellMode", "strFilebatch"));
    SetDlgItemText(kPathLabel, GetLanguageText("DlgShellMode", "strBatchprocessing"));
    SetDlgItemText(IDOK, GetLanguageText("DlgShellMode", "strStartExecute"));
    SetDlgItemText(IDCANCEL, GetLanguageText("DlgShellMode", "strEndExecute"));
    return TRUE;
}

void CDlgShellMode::OnOK()
{
    // The base OnOK is not called, so the Enter key or the button leaves the dialog open.
    OnStartStop();
}

void CDlgShellMode::OnBrowse()
{
    CString path;
    if (m_chooseFileName) {
        if (!m_chooseFileName(path))
            return;
    } else {
        CFileDialog dialog(TRUE, L".txt", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, L"(*.txt)|*.txt||", this);
        if (dialog.DoModal() != IDOK)
            return;
        path = dialog.GetPathName();
    }
    SetDlgItemText(kPathEdit, path);
    std::shared_ptr<CShellBatchJob> job = GetBatchJob();
    if (!job)
        return;
    // The worker runs on its own copy of the list, so a file read during a
    // run changes only the next run.
    CString error;
    // Entries are appended, so choosing a second file adds its commands after those of the first.
    if (!job->ReadFile(path, &error))
        AfxMessageBox(error, MB_ICONEXCLAMATION);
    job->m_hDialog = GetSafeHwnd();
}

void CDlgShellMode::SetStartText(bool running)
{
    SetDlgItemText(IDOK, GetLanguageText("DlgShellMode", running ? "strEndExecute" : "strStartExecute"));
}

bool CDlgShellMode::WorkerStillRuns() const
{
    // A zero time-out only polls the thread, so the user interface never blocks here.
    return m_hWorker && ::WaitForSingleObject(m_hWorker, 0) == WAIT_TIMEOUT;
}

void CDlgShellMode::OnStartStop()
{
    std::shared_ptr<CShellBatchJob> job = GetBatchJob();
    if (!job)
        return;
    if (job->IsRunning()) {
        SetStartText(false);
        job->SetRunning(false);
        return;
    }
    // One worker per job: a stopped worker finishes the pass under way
    // first; until it has ended, Start does nothing.
    if (WorkerStillRuns()) {
        ::MessageBeep(MB_OK);
        return;
    }
    SetStartText(true);
    // The flag must be set before the thread is created, because a worker that finds it clear
    // returns without sending anything.
    job->SetRunning(true);
    job->m_hDialog = GetSafeHwnd();
    auto* run = new ShellBatchRun{job, job->m_commands, job->m_loopCount, GetSafeHwnd()};
    if (m_hWorker)
        ::CloseHandle(m_hWorker);
    m_hWorker = ::CreateThread(
        nullptr, 0, [](LPVOID parameter) -> DWORD { return ShellBatchThread(parameter); }, run, 0, &m_workerId);
    // The worker owns and frees the run once started; without a thread it is freed here, and the
    // flag and button text go back.
    if (!m_hWorker) {
        delete run;
        job->SetRunning(false);
        SetStartText(false);
    }
}

LRESULT CDlgShellMode::OnBatchFinished(WPARAM, LPARAM)
{
    // The worker waits in SendMessage until this returns and so still counts as running, which
    // keeps its finish from clearing the flag of a later run.
    SetStartText(false);
    if (std::shared_ptr<CShellBatchJob> job = GetBatchJob())
        job->SetRunning(false);
    return 0;
}

void CDlgShellMode::OnDestroy()
{
    // Clearing the flag lets an endless run stop after its current entry; the dialog does not wait
    // for it.
    if (std::shared_ptr<CShellBatchJob> job = GetBatchJob())
        job->SetRunning(false);
    CDialog::OnDestroy();
}
