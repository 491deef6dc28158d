// plan_delay_queue_test.cpp: the plan runner's queue of delayed commands —
// it holds 100000 records, keeps their order, runs the oldest to make room
// when full (nothing lost), and queuing allocates nothing.
#include "scenes/SystemPlanDialog.h"
#include "tests/support/freed_memory_trap.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

CPlanCommdInfo Record(int id)
{
    CPlanCommdInfo record;
    record.m_planID = id;
    record.m_delayTime = 1;
    return record;
}

TEST(PlanDelayQueue, HoldsItsCapacityInOrderAndRunsTheOldestToMakeRoom)
{
    // Some 15 MB: on the heap, as inside the runner.
    auto queue = std::make_unique<CSystemPlanDialog::DelayQueue>();
    constexpr int kCapacity = 100000;
    std::vector<int> ran;
    auto run = [&](const CPlanCommdInfo& record) { ran.push_back(record.m_planID); };
    for (int i = 0; i < kCapacity; ++i)
        queue->Push(Record(i), run);
    EXPECT_TRUE(ran.empty());
    // Full: the next record first makes room by running the oldest.
    queue->Push(Record(kCapacity), run);
    queue->Push(Record(kCapacity + 1), run);
    EXPECT_EQ((std::vector<int>{0, 1}), ran);
    while (queue->RunOldest(run)) {
    }
    ASSERT_EQ(static_cast<size_t>(kCapacity + 2), ran.size());
    for (int i = 0; i < kCapacity + 2; ++i)
        ASSERT_EQ(i, ran[static_cast<size_t>(i)]);
    EXPECT_TRUE(queue->Empty());

    // Emptied for the next run: what was queued is dropped, not run.
    queue->Push(Record(7), run);
    queue->Clear();
    EXPECT_TRUE(queue->Empty());
    EXPECT_FALSE(queue->RunOldest(run));
}

TEST(PlanDelayQueue, QueuingAllocatesNothing)
{
    auto queue = std::make_unique<CSystemPlanDialog::DelayQueue>();
    const CPlanCommdInfo record = Record(3);  // empty texts: a copy allocates nothing
    long ran = 0;
    auto run = [&](const CPlanCommdInfo&) { ++ran; };
    const unsigned long long before = testsupport::AllocationCount();
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 50000; ++i)
            queue->Push(record, run);
        while (queue->RunOldest(run)) {
        }
    }
    const unsigned long long made = testsupport::AllocationCount() - before;
    EXPECT_EQ(150000, ran);
    EXPECT_EQ(0u, made);
}

} // namespace
