/*
 * Drives an asynchronous lock through free, contended, timed-out, cancelled and failing use, then
 * checks what state it is left in. SyncWait runs a coroutine to its end, so the assertions after
 * it see the finished scenario. Tests that need a waiter first take the lock with TryAcquire, so
 * that the following wait finds it held. WaitAsync answers true when the lock was taken and false
 * on timeout, and a true answer must be paired with one Release.
 */
#include "platform/async/AsyncLock.h"

#include "platform/async/Delay.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/RunOn.h"
#include "platform/async/SyncWait.h"
#include "platform/async/WhenAll.h"

#include <gtest/gtest.h>

#include <atomic>

namespace tavlo::async {
namespace {

using base::TimeSpan;

TEST(AsyncLockTest, FreeLockIsTakenAtOnceAndReleased)
{
    AsyncLock lock;
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_TRUE(SyncWait(lock.WaitAsync(TimeSpan::FromSeconds(1))));
    EXPECT_TRUE(lock.IsHeld());
    lock.Release();
    EXPECT_FALSE(lock.IsHeld());
    // Releasing a lock that nobody holds is a usage error and throws rather than passing silently.
    EXPECT_THROW(lock.Release(), std::logic_error);
}

TEST(AsyncLockTest, ContendedWorkersNeverOverlap)
{
    AsyncLock lock;
    std::atomic<int> inside = 0;
    // High-water mark of workers between acquire and release; one overlap raises it to 2 for good,
    // even if `inside` has dropped again since.
    std::atomic<int> maxInside = 0;
    std::atomic<int> done = 0;
    auto worker = [&]() -> Task<void> {
        for (int i = 0; i < 50; ++i) {
            const bool got = co_await lock.WaitAsync(TimeSpan::FromSeconds(30));
            EXPECT_TRUE(got);
            const int now = ++inside;
            int seen = maxInside.load();
            // A failed exchange reloads `seen`, so the loop ends once the stored maximum is at
            // least `now`, whichever worker stored it.
            while (now > seen && !maxInside.compare_exchange_weak(seen, now)) {
            }
            std::function<void()> work = [] {};
            co_await RunOnPool(std::move(work)); // hop threads while holding the lock
            --inside;
            lock.Release();
        }
        ++done;
    };
    std::vector<Task<void>> workers;
    for (int i = 0; i < 8; ++i)
        workers.push_back(worker());
    SyncWait(WhenAll(std::move(workers)));
    EXPECT_EQ(done.load(), 8);
    EXPECT_EQ(maxInside.load(), 1);
    EXPECT_FALSE(lock.IsHeld());
}

TEST(AsyncLockTest, TimedOutWaiterDoesNotGetOrReleaseTheLock)
{
    AsyncLock lock;
    ASSERT_TRUE(lock.TryAcquire());
    EXPECT_FALSE(SyncWait(lock.WaitAsync(TimeSpan::FromMilliseconds(20))));
    EXPECT_TRUE(lock.IsHeld());
    // A zero timeout only tries.
    EXPECT_FALSE(SyncWait(lock.WaitAsync(TimeSpan(0))));
    // The holder's release frees the lock: the timed-out waiter is not handed it.
    lock.Release();
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_TRUE(lock.TryAcquire());
    lock.Release();
}

TEST(AsyncLockTest, CancelledWaiterThrowsAndLeavesTheQueue)
{
    AsyncLock lock;
    ASSERT_TRUE(lock.TryAcquire());
    CancellationTokenSource source;
    auto waitThenCancel = [&]() -> Task<void> {
        auto canceller = [&]() -> Task<void> {
            co_await Delay(TimeSpan::FromMilliseconds(10));
            source.request_stop();
        };
        // Started before the wait, so the stop arrives about 10 ms in. The 30-second timeout is
        // far off, which leaves the token as the cause of the exception.
        FireAndForget(canceller());
        co_await lock.WaitAsync(TimeSpan::FromSeconds(30), source.get_token());
    };
    EXPECT_THROW(SyncWait(waitThenCancel()), OperationCanceledError);
    lock.Release();
    EXPECT_FALSE(lock.IsHeld());
    // An already-cancelled token fails at once, even on a free lock.
    EXPECT_THROW(SyncWait(lock.WaitAsync(TimeSpan::FromSeconds(1), source.get_token())),
                 OperationCanceledError);
}

TEST(AsyncLockTest, ReleaserFreesTheLockWhenTheHolderFails)
{
    AsyncLock lock;
    auto failing = [&]() -> Task<void> {
        // The guard lives in the coroutine's frame, so unwinding from the throw below destroys it
        // and frees the lock without an explicit Release.
        auto held = co_await lock.LockAsync(TimeSpan::FromSeconds(1));
        EXPECT_TRUE(held.has_value());
        throw std::runtime_error("boom");
    };
    EXPECT_THROW(SyncWait(failing()), std::runtime_error);
    EXPECT_FALSE(lock.IsHeld());
}

TEST(AsyncLockTest, WaitersAreServedInOrder)
{
    AsyncLock lock;
    ASSERT_TRUE(lock.TryAcquire());
    std::vector<int> order;
    auto waiter = [&](int id) -> Task<void> {
        co_await lock.WaitAsync(TimeSpan::FromSeconds(10));
        // Appending needs no further synchronization, because a waiter touches `order` only while
        // it holds the lock.
        order.push_back(id);
        lock.Release();
    };
    auto releaseLater = [&]() -> Task<void> {
        co_await Delay(TimeSpan::FromMilliseconds(5));
        lock.Release();
    };
    std::vector<Task<void>> tasks;
    for (int i = 0; i < 4; ++i)
        tasks.push_back(waiter(i));
    // Added last and delayed by 5 ms, so that the four waiters are queued before the first
    // release; each waiter's own Release then lets the next one in.
    tasks.push_back(releaseLater());
    SyncWait(WhenAll(std::move(tasks)));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

} // namespace
} // namespace tavlo::async
