// PlanDelayQueue.h: the plan runner's queue of delayed commands — a fixed
// lock-free single-producer, single-consumer ring held inside its owner, so
// queuing allocates nothing. The runner fills and empties it on one thread:
// while the ring is full, the oldest record is run first to make room, so
// nothing is lost and the order stays. No Windows header.
#pragma once

#include <boost/lockfree/spsc_queue.hpp>

#include <cstddef>

template <class Record, std::size_t Capacity>
class PlanDelayQueue {
public:
    static constexpr std::size_t kCapacity = Capacity;

    void Clear()
    {
        m_ring.consume_all([](const Record&) {});
    }

    // Queues a copy of "record"; while the ring is full, hands the oldest
    // queued record to "run" first.
    template <class Run>
    void Push(const Record& record, Run&& run)
    {
        while (!m_ring.push(record))
            RunOldest(run);
    }

    // Takes the oldest record out and hands it to "run"; false when empty.
    template <class Run>
    bool RunOldest(Run&& run)
    {
        Record record;
        if (!m_ring.pop(record))
            return false;
        run(record);
        return true;
    }

    bool Empty() const { return m_ring.read_available() == 0; }

private:
    // Room for Capacity records (the ring keeps one slot more).
    boost::lockfree::spsc_queue<Record, boost::lockfree::capacity<Capacity>> m_ring;
};
