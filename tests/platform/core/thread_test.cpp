// Tests of the worker-thread starter: suspended start and resume, the thread's
// own object, priorities, AfxEndThread and self-deleting thread objects.
#include "platform/core/Thread.h"

#include "platform/core/ScopedHandle.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

struct Probe {
    std::atomic<int> runs{0};
    CWinThread* seenThread = nullptr;
};

UINT __cdecl RecordingProc(LPVOID pParam)
{
    auto* probe = static_cast<Probe*>(pParam);
    probe->seenThread = AfxGetThread();
    ++probe->runs;
    return 42;
}

// Waits for the thread and answers its exit code; the object must not be
// auto-deleting.
DWORD JoinThread(CWinThread* pThread)
{
    EXPECT_EQ(::WaitForSingleObject(pThread->m_hThread, 10000), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    EXPECT_TRUE(::GetExitCodeThread(pThread->m_hThread, &exitCode));
    return exitCode;
}

TEST(AfxBeginThreadTest, SuspendedThreadRunsOnlyAfterResume)
{
    Probe probe;
    CWinThread* pThread = AfxBeginThread(&RecordingProc, &probe, THREAD_PRIORITY_BELOW_NORMAL,
                                         0, CREATE_SUSPENDED);
    ASSERT_NE(pThread, nullptr);
    EXPECT_NE(pThread->m_hThread, nullptr);
    EXPECT_NE(pThread->m_nThreadID, 0u);
    EXPECT_EQ(static_cast<HANDLE>(*pThread), pThread->m_hThread);
    EXPECT_EQ(pThread->GetThreadPriority(), THREAD_PRIORITY_BELOW_NORMAL);

    pThread->m_bAutoDelete = FALSE;
    ::Sleep(50);
    EXPECT_EQ(probe.runs, 0) << "a suspended thread must not run";

    EXPECT_EQ(pThread->ResumeThread(), 1u) << "previous suspend count";
    EXPECT_EQ(JoinThread(pThread), 42u);
    EXPECT_EQ(probe.runs, 1);
    EXPECT_EQ(probe.seenThread, pThread) << "AfxGetThread inside the thread";
    delete pThread;
}

TEST(AfxBeginThreadTest, MainThreadHasNoThreadObjectOfItsOwn)
{
    EXPECT_EQ(AfxGetThread(), nullptr);
    CWinThread registered;
    AfxSetThread(&registered);
    EXPECT_EQ(AfxGetThread(), &registered);
    AfxSetThread(nullptr);
}

UINT __cdecl EndingProc(LPVOID pParam)
{
    auto* probe = static_cast<Probe*>(pParam);
    AfxEndThread(7, FALSE);
    ++probe->runs;  // never reached
    return 0;
}

TEST(AfxBeginThreadTest, AfxEndThreadEndsWithItsExitCode)
{
    Probe probe;
    CWinThread* pThread = AfxBeginThread(&EndingProc, &probe, THREAD_PRIORITY_NORMAL, 0,
                                         CREATE_SUSPENDED);
    ASSERT_NE(pThread, nullptr);
    pThread->m_bAutoDelete = FALSE;
    pThread->ResumeThread();
    EXPECT_EQ(JoinThread(pThread), 7u);
    EXPECT_EQ(probe.runs, 0);
    delete pThread;
}

// A thread object that signals its destruction.
class CSignallingThread : public CWinThread {
public:
    CSignallingThread(AFX_THREADPROC pfn, LPVOID pParam, HANDLE hDeleted)
        : CWinThread(pfn, pParam), m_hDeleted(hDeleted) {}
    ~CSignallingThread() override { ::SetEvent(m_hDeleted); }
    HANDLE m_hDeleted;
};

TEST(CWinThreadTest, AutoDeletingObjectIsDeletedWhenItsThreadEnds)
{
    Probe probe;
    CScopedHandle deleted(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    auto* pThread = new CSignallingThread(&RecordingProc, &probe, deleted.Get());
    ASSERT_TRUE(pThread->m_bAutoDelete);
    // A handle of our own, taken before the thread can run and delete its
    // object: the test ends only when the thread has. A thread still in its
    // exit when the process ends is cut off by Wine at any point, and can
    // leave a lock held that the process's own exit then waits for.
    ASSERT_TRUE(pThread->CreateThread(CREATE_SUSPENDED));
    HANDLE hThread = nullptr;
    ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), pThread->m_hThread, ::GetCurrentProcess(),
                                  &hThread, SYNCHRONIZE, FALSE, 0));
    CScopedHandle thread(hThread);
    pThread->ResumeThread();
    EXPECT_EQ(::WaitForSingleObject(deleted.Get(), 10000), WAIT_OBJECT_0);
    EXPECT_EQ(::WaitForSingleObject(thread.Get(), 10000), WAIT_OBJECT_0);
    EXPECT_EQ(probe.runs, 1);
}

// Without a thread function the thread runs its message loop until WM_QUIT,
// whose code becomes the exit code.
class CLoopThread : public CWinThread {
public:
    BOOL InitInstance() override
    {
        ::SetEvent(m_hStarted);
        return TRUE;
    }
    CScopedHandle m_started{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    HANDLE m_hStarted = m_started.Get();
};

TEST(CWinThreadTest, MessageLoopEndsWithTheQuitCode)
{
    CLoopThread thread;
    thread.m_bAutoDelete = FALSE;
    ASSERT_TRUE(thread.CreateThread());
    ASSERT_EQ(::WaitForSingleObject(thread.m_hStarted, 10000), WAIT_OBJECT_0);
    // The queue exists once the thread calls GetMessage; retry until posted.
    for (int attempt = 0; attempt < 200 && !thread.PostThreadMessage(WM_QUIT, 5, 0); ++attempt)
        ::Sleep(5);
    EXPECT_EQ(JoinThread(&thread), 5u);
}

} // namespace
