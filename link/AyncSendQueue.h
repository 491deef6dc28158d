// AyncSendQueue.h: CAyncSendQueue, the frames that go to the device without
// anyone waiting for their reply (subtitle texts, background uploads): kept
// in order and sent one after the other by the queue's own worker thread.
// The ring of a million frames is allocated when the queue is first used,
// not carried in the program file (24 MB of it, read at every start).
// The shutdown stops the worker before it deletes the communication manager
// the worker sends through.
#pragma once

#include "link/ManagerFactory.h"

#include <boost/lockfree/spsc_queue.hpp>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CAyncSendQueue : public ManagerFactory<CAyncSendQueue> {
public:
    static constexpr size_t kCapacity = 1000000;

    CAyncSendQueue();   // starts the worker
    virtual ~CAyncSendQueue();  // stops and joins it; frames still queued are dropped
    CAyncSendQueue(const CAyncSendQueue&) = delete;
    CAyncSendQueue& operator=(const CAyncSendQueue&) = delete;

    // Appends a frame (its bytes, no terminating zero); returns once it is
    // queued. Any number of threads may push; while the ring is full the
    // producer waits (sleeping) for room. After Stop, the first push starts
    // a worker again.
    void Push(std::vector<char> frame);

    // Stops the worker and waits for it: the exchange it is in ends first,
    // the frames still queued are dropped.
    void Stop();
    // Stops the queue's worker if the queue was ever made (makes none).
    static void StopIfMade();

    // The worker's body: sends every queued frame with SendRawString of the
    // communication manager and drops the reply; looks again every 10 ms
    // while the ring is empty; ends when the queue is stopped.
    void SendLoop();

    // What the worker writes to the debugger output for a frame: its bytes
    // as characters and a line feed.
    static std::string TraceText(const std::vector<char>& frame);

private:
    // The ring is single-producer: producers take this lock to push. The
    // worker is started and stopped under it too.
    std::mutex m_pushLock;
    boost::lockfree::spsc_queue<std::vector<char>> m_ring{kCapacity};
    std::atomic<bool> m_stop{false};
    std::thread m_worker;
    static std::atomic<CAyncSendQueue*> s_made;
};
