// FrameWorkers.h: CFrameWorkers, the main window's worker threads — started
// with the plain thread call, each ending by itself — and the one stop that
// the window's end gives them: pauses wake at once, and the window waits
// for every thread before its members go, answering the calls the threads
// send it meanwhile.
#pragma once

#include <windows.h>

#include <functional>
#include <mutex>
#include <vector>

class CFrameWorkers {
public:
    CFrameWorkers();
    ~CFrameWorkers();
    CFrameWorkers(const CFrameWorkers&) = delete;
    CFrameWorkers& operator=(const CFrameWorkers&) = delete;

    // Runs "body" on a new thread; false when no thread could be made.
    bool Start(std::function<void()> body);
    // Waits "ms" on the calling worker; false when the stop came first.
    bool Pause(DWORD ms) const;
    bool Stopping() const;
    // Tells every thread to stop and waits for each (sent messages are
    // answered while waiting, so a thread that sends to this thread's
    // windows does not hang the wait). Further starts are refused.
    void StopAll();
    // Threads that still run (tests wait for them to end).
    int Running();

private:
    void ForgetEnded();

    HANDLE m_stop;
    std::mutex m_lock;
    std::vector<HANDLE> m_threads;
};
