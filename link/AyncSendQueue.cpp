// AyncSendQueue.cpp: CAyncSendQueue and its worker thread.
#include "link/AyncSendQueue.h"

#include "link/CommunicateManagerCore.h"

#include <windows.h>

#include <chrono>

CAyncSendQueue::CAyncSendQueue() : m_worker([this] { SendLoop(); })
{
}

CAyncSendQueue::~CAyncSendQueue()
{
    m_stop = true;
    if (m_worker.joinable())
        m_worker.join();
}

void CAyncSendQueue::Push(std::vector<char> frame)
{
    std::lock_guard<std::mutex> hold(m_pushLock);
    while (!m_ring.push(frame))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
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
