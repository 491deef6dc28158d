// FrameWorkers.cpp: the main window's worker threads and their stop.
#include "mainframe/FrameWorkers.h"

#include "platform/core/Sync.h"

#include <memory>

namespace {

DWORD WINAPI WorkerThread(LPVOID parameter)
{
    // Takes over the heap copy made in Start and frees it when the thread function returns.
    std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(parameter));
    (*body)();
    return 0;
}

} // namespace

// Manual reset: once set, the event stays set, so it wakes every pausing worker and keeps refusing
// starts.
CFrameWorkers::CFrameWorkers() : m_stop(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

CFrameWorkers::~CFrameWorkers()
{
    // The workers wait on m_stop, so they must have ended before it is closed.
    StopAll();
    if (m_stop)
        ::CloseHandle(m_stop);
}

bool CFrameWorkers::Start(std::function<void()> body)
{
    // Held from the stop check to the push_back, so StopAll cannot slip between them and miss a
    // new thread.
    std::lock_guard<std::mutex> hold(m_lock);
    if (Stopping())
        return false;
    ForgetEnded();
    auto* parameter = new std::function<void()>(std::move(body));
    HANDLE thread = ::CreateThread(nullptr, 0, WorkerThread, parameter, 0, nullptr);
    if (!thread) {
        // No thread took the copy over, so it is still owned here.
        delete parameter;
        return false;
    }
    m_threads.push_back(thread);
    return true;
}

bool CFrameWorkers::Pause(DWORD ms) const
{
    return ::WaitForSingleObject(m_stop, ms) == WAIT_TIMEOUT;
}

bool CFrameWorkers::Stopping() const
{
    return ::WaitForSingleObject(m_stop, 0) == WAIT_OBJECT_0;
}

void CFrameWorkers::StopAll()
{
    std::vector<HANDLE> threads;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        ::SetEvent(m_stop);
        // Moving the handles out lets the wait run without the lock, which a worker calling Start
        // needs. A second StopAll finds an empty list.
        threads.swap(m_threads);
    }
    for (HANDLE thread : threads) {
        // A thread may be inside a SendMessage to a window of this thread:
        // answer such calls until it ends.
        WaitAnsweringSentMessages(thread);
        ::CloseHandle(thread);
    }
}

int CFrameWorkers::Running()
{
    std::lock_guard<std::mutex> hold(m_lock);
    ForgetEnded();
    return static_cast<int>(m_threads.size());
}

// The caller must hold m_lock.
void CFrameWorkers::ForgetEnded()
{
    for (auto it = m_threads.begin(); it != m_threads.end();) {
        if (::WaitForSingleObject(*it, 0) == WAIT_OBJECT_0) {
            ::CloseHandle(*it);
            it = m_threads.erase(it);
        } else {
            ++it;
        }
    }
}
