// ShellBatchJob.cpp: reading batch files, the batch worker and the job slot.
#include "external/ShellBatchJob.h"

#include "app/LogManager.h"
#include "app/ManagerAccessors.h"
#include "external/BatchFileGrammar.h"
#include "link/CommunicateManagerCore.h"
#include "link/LinkLock.h"
#include "platform/core/Conversions.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"

#include <cstring>
#include <cwchar>
#include <mutex>
#include <vector>

namespace {

std::mutex g_jobSlotLock;
std::shared_ptr<CShellBatchJob> g_batchJob;

constexpr int kReplyBufferSize = 2048;

} // namespace

bool CShellBatchJob::ReadFile(LPCWSTR path, CString* error)
{
    CStdioFile file;
    CFileException exception;
    if (!file.Open(path, CFile::modeRead | CFile::typeText, &exception)) {
        if (error) {
            wchar_t text[512] = {};
            exception.GetErrorMessage(text, 512);
            *error = text;
        }
        return false;
    }
    // A line is read up to kMaxBatchLineLength characters and the rest of it
    // skipped: one 50 MB line once cost 9 s and 400 MB, and no command a
    // processor takes comes near the cap.
    std::vector<wchar_t> buffer(kMaxBatchLineLength + 2);
    while (file.ReadString(buffer.data(), static_cast<UINT>(buffer.size())) != nullptr) {
        std::wstring line(buffer.data());
        bool ended = !line.empty() && line.back() == L'\n';
        if (ended)
            line.pop_back();
        while (!ended && line.size() > kMaxBatchLineLength && file.ReadString(buffer.data(), static_cast<UINT>(buffer.size())) != nullptr) {
            size_t length = std::wcslen(buffer.data());
            ended = length > 0 && buffer[length - 1] == L'\n';
        }
        if (line.size() > kMaxBatchLineLength)
            line.resize(kMaxBatchLineLength);
        ReadLine(line);
    }
    file.Close();
    return true;
}

void CShellBatchJob::ReadLine(const std::wstring& line)
{
    batchfile::ReadLine(line, m_commands, m_loopCount);
}

bool CShellBatchJob::IsRunning()
{
    Lock();
    bool running = m_running != 0;
    Unlock();
    return running;
}

void CShellBatchJob::SetRunning(bool running)
{
    Lock();
    m_running = running ? 1 : 0;
    Unlock();
}

void RunBatchEntry(const std::wstring& entry)
{
    if (batchfile::IsDelayEntry(entry)) {
        ::Sleep(static_cast<DWORD>(batchfile::DelayMilliseconds(entry)));
        return;
    }
    std::string request = AfxWideToAnsi(entry.c_str(), static_cast<int>(entry.size()));
    char reply[kReplyBufferSize];
    std::memset(reply, 0, sizeof(reply));
    CCommunicateCore* manager = GetCommunicateCore();
    // A line with "<" and no ">" after it is an empty command: an exchange
    // of no bytes only runs into the receive time-out, which drops the
    // link for every later command, so nothing is exchanged for it.
    if (!request.empty()) {
        CLinkTransaction hold(manager->GetLinkLock());
        // One byte is kept for the terminating zero the log reads up to.
        if (manager->GetSerialLink().IsOpen())
            manager->GetSerialLink().Transact(request.data(), static_cast<int>(request.size()), reply,
                                              kReplyBufferSize - 1);
        else if (manager->GetNetworkLink().IsOpen())
            manager->GetNetworkLink().ExchangeBytes(request.data(), static_cast<int>(request.size()), reply,
                                                    kReplyBufferSize - 1);
    }
    GetLogManager()->WriteLog(request.c_str(), static_cast<int>(request.size()));
    GetLogManager()->WriteLog(reply, static_cast<int>(std::strlen(reply)));
}

UINT ShellBatchThread(LPVOID parameter)
{
    std::unique_ptr<ShellBatchRun> run(static_cast<ShellBatchRun*>(parameter));
    CShellBatchJob& job = *run->job;
    const int passes = batchfile::PassCount(run->loopCount);
    if (passes == batchfile::kEndless) {
        for (;;) {
            if (!job.IsRunning())
                return 0;
            if (run->commands.empty())
                ::Sleep(1);  // nothing to send: wait for the stop without spinning
            for (const std::wstring& entry : run->commands) {
                if (!job.IsRunning())
                    return 0;
                RunBatchEntry(entry);
            }
        }
    }
    for (int pass = 0; pass < passes; ++pass) {
        if (!job.IsRunning())
            return 0;
        for (const std::wstring& entry : run->commands)
            RunBatchEntry(entry);
    }
    if (run->dialog)
        ::SendMessageW(run->dialog, WM_BATCH_FINISHED, 0, 0);
    return 0;
}

std::shared_ptr<CShellBatchJob> GetBatchJob()
{
    std::lock_guard<std::mutex> hold(g_jobSlotLock);
    return g_batchJob;
}

void SetBatchJob(std::shared_ptr<CShellBatchJob> job)
{
    std::lock_guard<std::mutex> hold(g_jobSlotLock);
    g_batchJob = std::move(job);
}
