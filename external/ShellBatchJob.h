// ShellBatchJob.h: CShellBatchJob, a batch command file read into a list of
// commands, pauses and a loop count, with the running flag its worker checks;
// ShellBatchThread, the worker that sends the list over the device link and
// logs every exchange; and the one job the main window holds at a time.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/Sync.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

// Sent (not posted) by the worker to the batch dialog once, after the last
// pass of a counted run; wParam 0, lParam 0.
constexpr UINT WM_BATCH_FINISHED = 0x41C;

// The characters of a batch file line that are read; the rest is skipped.
constexpr size_t kMaxBatchLineLength = 8192;

class CShellBatchJob {
public:
    CShellBatchJob() = default;
    CShellBatchJob(const CShellBatchJob&) = delete;
    CShellBatchJob& operator=(const CShellBatchJob&) = delete;

    // Reads a batch file line by line, appending to the list (the loop count
    // changes only at a "loop" line). False, with the file error filled in,
    // when the file cannot be opened.
    bool ReadFile(LPCWSTR path, CString* error = nullptr);
    void ReadLine(const std::wstring& line);

    // The job's lock around the running flag.
    void Lock() { m_lock.Lock(); }
    void Unlock() { m_lock.Unlock(); }
    bool IsRunning();
    void SetRunning(bool running);

    std::vector<std::wstring> m_commands;  // commands and "delay..." entries, file order
    int m_loopCount = 0;                   // -1: endless
    HWND m_hDialog = nullptr;              // receives WM_BATCH_FINISHED

private:
    int m_running = 0;  // under m_lock
    CCriticalSection m_lock;
};

// What a worker is given: the job (kept alive while the worker runs, also
// after a new dialog replaced it) and its own copy of the list and count
// taken at the start, so reading a file during a run changes nothing in it.
struct ShellBatchRun {
    std::shared_ptr<CShellBatchJob> job;
    std::vector<std::wstring> commands;
    int loopCount = 0;
    HWND dialog = nullptr;
};

// The worker's thread procedure; takes ownership of a ShellBatchRun made
// with new. Returns 0.
UINT ShellBatchThread(LPVOID parameter);

// Runs one entry: a pause, or a command exchanged on the open link (serial
// before network) and logged with its reply.
void RunBatchEntry(const std::wstring& entry);

// The main window's batch job: null until the first batch dialog is built.
std::shared_ptr<CShellBatchJob> GetBatchJob();
// Replaces it (a running worker keeps the old job alive until it ends).
void SetBatchJob(std::shared_ptr<CShellBatchJob> job);
