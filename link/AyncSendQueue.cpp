// AyncSendQueue.cpp: CAyncSendQueue and its worker thread.
#include "link/AyncSendQueue.h"

#include "link/CommunicateManagerCore.h"

#include <windows.h>

#include <chrono>

// Passes frames from any number of pushing threads to one worker, which sends them in order and
// ignores the replies. The push lock makes the producers look like one to the ring and also covers
// restarting and stopping the worker. The static pointer lets a shutdown reach the queue without
// creating it.
std::atomic<CAyncSendQueue*> CAyncSendQueue::s_made{nullptr};

CAyncSendQueue::CAyncSendQueue() : m_worker([this] { SendLoop(); })
{
    s_made.store(this);
}

CAyncSendQueue::~CAyncSendQueue()
{
    s_made.store(nullptr);
    m_stop = true;
    if (m_worker.joinable())
        m_worker.join();
}

void CAyncSendQueue::Push(std::vector<char> frame)
{
    std::lock_guard<std::mutex> hold(m_pushLock);
    if (!m_worker.joinable())
        m_worker = std::thread([this] { SendLoop(); });
    // The lock stays held during the wait, so other producers and Stop wait behind this push.
    while (!m_ring.push(frame))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void CAyncSendQueue::Stop()
{
    std::lock_guard<std::mutex> hold(m_pushLock);
    m_stop = true;
    if (m_worker.joinable())
        m_worker.join();
    // The worker is gone: this thread is the ring's one consumer now.
    m_ring.consume_all([](const std::vector<char>&) {});
    // Cleared only after the join; otherwise a worker started by the next Push would end at once.
    m_stop = false;
}

void CAyncSendQueue::StopIfMade()
{
    if (CAyncSendQueue* queue = s_made.load())
        queue->Stop();
}

std::string CAyncSendQueue::TraceText(const std::vector<char>& frame)
{
    std::string trace(frame.begin(), frame.end());
    trace += '\n';
    return trace;
}

void CAyncSendQueue::SendLoop()
{
    while (!m_stop.load()) {
        std::vector<char> frame;
        while (!m_stop.load() && m_ring.pop(frame)) {
            OutputDebugStringA(TraceText(frame).c_str());
            GetCommunicateCore()->SendRawString(frame.data(), static_cast<int>(frame.size()));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
