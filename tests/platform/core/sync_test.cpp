// Tests of the synchronisation objects: event reset modes, scoped locks,
// mutual exclusion across threads, semaphore counts.
#include "platform/core/Sync.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Checks events, mutexes, semaphores and critical sections, both directly and through the
// CSingleLock guard. A Lock with a timeout of 0 asks for the object without waiting, but a
// successful one also takes it: it resets an auto-reset event or uses up a semaphore count, so the
// order of the checks matters. Results from other threads are read after a join.
TEST(CEventTest, AutoResetReleasesOneWaitAndResets)
{
    CEvent event;  // not signalled, auto reset
    EXPECT_FALSE(event.Lock(0));
    ASSERT_TRUE(event.SetEvent());
    EXPECT_TRUE(event.Lock(0));
    EXPECT_FALSE(event.Lock(0)) << "the first wait must have reset it";
}

TEST(CEventTest, ManualResetStaysSignalledUntilReset)
{
    CEvent event(TRUE, TRUE);  // signalled, manual reset
    EXPECT_TRUE(event.Lock(0));
    EXPECT_TRUE(event.Lock(0));
    ASSERT_TRUE(event.ResetEvent());
    EXPECT_FALSE(event.Lock(0));
}

TEST(CEventTest, WakesAWaitingThread)
{
    // ready tells the test that the waiter is running. go resets by itself but stays signalled
    // until one wait takes it, so it may be set before the waiter reaches its Lock.
    CEvent ready(FALSE, TRUE);
    CEvent go;
    bool woke = false;
    std::thread waiter([&] {
        ready.SetEvent();
        woke = go.Lock(5000) != FALSE;
    });
    ASSERT_TRUE(ready.Lock(5000));
    go.SetEvent();
    waiter.join();
    EXPECT_TRUE(woke);
}

TEST(CEventTest, NamedEventsShareOneKernelObject)
{
    // Equal names lead to the same kernel object, so setting it through one CEvent is seen through
    // the other.
    CEvent first(FALSE, TRUE, L"OrvantaSyncTestEvent");
    CEvent second(FALSE, TRUE, L"OrvantaSyncTestEvent");
    first.SetEvent();
    EXPECT_TRUE(second.Lock(0));
}

TEST(CSingleLockTest, LocksOnRequestAndReleasesOnScopeEnd)
{
    CMutex mutex;
    {
        CSingleLock lock(&mutex);
        EXPECT_FALSE(lock.IsLocked());
        EXPECT_TRUE(lock.Lock());
        EXPECT_TRUE(lock.IsLocked());
        // Another thread cannot take the mutex while we hold it.
        BOOL otherGot = TRUE;
        // A Windows mutex lets its owner take it again, so the probe has to run on another thread.
        std::thread([&] { otherGot = mutex.Lock(0); }).join();
        EXPECT_FALSE(otherGot);
    }
    BOOL otherGot = FALSE;
    std::thread([&] {
        otherGot = mutex.Lock(0);
        // A mutex belongs to the thread that took it, so the same thread gives it back.
        if (otherGot)
            mutex.Unlock();
    }).join();
    EXPECT_TRUE(otherGot) << "the lock's destructor must release the mutex";
}

TEST(CSingleLockTest, InitialLockAndExplicitUnlock)
{
    CSemaphore semaphore(1, 1);
    CSingleLock lock(&semaphore, TRUE);
    EXPECT_TRUE(lock.IsLocked());
    // A semaphore has no owner, so even the thread holding the count is refused.
    EXPECT_FALSE(semaphore.Lock(0)) << "the only count is held";
    EXPECT_TRUE(lock.Unlock());
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_TRUE(lock.Unlock()) << "unlocking what is not held is harmless";
    EXPECT_TRUE(semaphore.Lock(0));
    semaphore.Unlock();
}

TEST(CSingleLockTest, TimesOutOnAnUnsignalledEvent)
{
    CEvent event;
    CSingleLock lock(&event);
    EXPECT_FALSE(lock.Lock(10));
    EXPECT_FALSE(lock.IsLocked());
}

TEST(CCriticalSectionTest, ExcludesConcurrentIncrements)
{
    CCriticalSection section;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; ++i) {
                CSingleLock lock(&section, TRUE);
                // Reading, yielding and writing are separate steps to give other threads a chance
                // to cut in; without the lock, increments would be lost and the total could fall
                // short of 4 * 5000.
                long value = counter;
                std::this_thread::yield();
                counter = value + 1;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 20000);
}

TEST(CSemaphoreTest, CountsAndReportsThePreviousCount)
{
    // Starts at 2 with a maximum of 3, so two waits succeed and the third fails.
    CSemaphore semaphore(2, 3);
    EXPECT_TRUE(semaphore.Lock(0));
    EXPECT_TRUE(semaphore.Lock(0));
    EXPECT_FALSE(semaphore.Lock(0));
    LONG previous = -1;
    // Releasing 3 from a count of 0 reaches the maximum exactly; one more would make 4 and is
    // refused.
    EXPECT_TRUE(semaphore.Unlock(3, &previous));
    EXPECT_EQ(previous, 0);
    EXPECT_FALSE(semaphore.Unlock()) << "beyond the maximum count";
}

} // namespace
