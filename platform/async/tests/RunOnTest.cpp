/*
 * Checks how coroutines move between the main thread and the pool, and how they combine, wait and
 * get cancelled. SyncWait runs each flow from the test's thread, which acts as the main thread.
 * Work passed to RunOnPool executes elsewhere, and its result or exception comes back to the
 * awaiting coroutine on the main thread. The later tests cover WhenAll, Delay and linked
 * cancellation, which build on the same tasks.
 */
#include "platform/async/RunOn.h"

#include "platform/async/Delay.h"
#include "platform/async/MainThread.h"
#include "platform/async/SyncWait.h"
#include "platform/async/WhenAll.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tavlo::async {
namespace {

using base::TimeSpan;

TEST(RunOnTest, PoolWorkRunsOffTheMainThreadAndResumesOnIt)
{
    auto flow = []() -> Task<std::pair<bool, bool>> {
        // Taken before the first suspension, so it names the thread that runs the flow; the work
        // compares its own id with this one.
        const auto callerThread = std::this_thread::get_id();
        auto work = [callerThread] { return std::this_thread::get_id() != callerThread; };
        const bool offMain = co_await RunOnPool(std::move(work));
        co_return std::pair{offMain, MainThread::Instance().IsCurrent()};
    };
    const auto [offMain, backOnMain] = SyncWait(flow());
    EXPECT_TRUE(offMain);
    EXPECT_TRUE(backOnMain);
}

TEST(RunOnTest, ExceptionsCrossBackToTheCaller)
{
    auto flow = []() -> Task<int> {
        // The return type is spelled out because a lambda that only throws would be deduced to
        // return void, and the awaited value could not be an int.
        auto work = []() -> int { throw std::invalid_argument("bad input"); };
        const int value = co_await RunOnPool(std::move(work));
        co_return value;
    };
    EXPECT_THROW(SyncWait(flow()), std::invalid_argument);
}

TEST(RunOnTest, RunOnMainFromThePool)
{
    auto flow = []() -> Task<bool> {
        auto onMain = [] { return MainThread::Instance().IsCurrent(); };
        auto fromPool = [&onMain]() -> bool { return !MainThread::Instance().IsCurrent(); };
        const bool wasOff = co_await RunOnPool(std::move(fromPool));
        const bool wasOn = co_await RunOnMain(std::move(onMain));
        co_return wasOff&& wasOn;
    };
    EXPECT_TRUE(SyncWait(flow()));
}

// A host asleep in its own event wait learns that a coroutine came back from the pool: the
// resumption reaches the loop from the pool's thread and wakes it, as Post does.
TEST(RunOnTest, ResumingFromThePoolWakesTheHost)
{
    // Atomic because the hook may run on a pool thread while the test's thread runs the loop.
    std::atomic<int> wakes{0};
    std::atomic<int> wakesOnMain{0};
    MainThread::Instance().SetWakeHook([&] {
        ++wakes;
        if (MainThread::Instance().IsCurrent())
            ++wakesOnMain;
    });
    auto flow = []() -> Task<void> {
        auto work = [] {};
        co_await RunOnPool(std::move(work));
    };
    SyncWait(flow());
    // The hook refers to the two local counters, so it must be removed before they go out of
    // scope.
    MainThread::Instance().SetWakeHook(nullptr);
    EXPECT_GE(wakes.load(), 1) << "the resumption from the pool did not wake the host";
    EXPECT_EQ(wakesOnMain.load(), 0) << "work the loop gives itself needs no wake";
}

TEST(WhenAllTest, CollectsResultsInOrderAndRethrowsTheFirstFailure)
{
    // With delays of 15, 1 and 5 ms the values finish as 2, 3, 1, yet the result must be 1, 2, 3:
    // the order of the tasks, not of their completion.
    auto value = [](int v, int ms) -> Task<int> {
        co_await Delay(TimeSpan::FromMilliseconds(ms));
        co_return v;
    };
    std::vector<Task<int>> tasks;
    tasks.push_back(value(1, 15));
    tasks.push_back(value(2, 1));
    tasks.push_back(value(3, 5));
    EXPECT_EQ(SyncWait(WhenAll(std::move(tasks))), (std::vector<int>{1, 2, 3}));

    int finished = 0;
    auto ok = [&]() -> Task<void> {
        co_await Delay(TimeSpan::FromMilliseconds(5));
        ++finished;
    };
    auto bad = []() -> Task<void> {
        throw std::runtime_error("one failed");
        // Keeps the lambda a coroutine, so the exception is stored in the task instead of escaping
        // while the vector is filled.
        co_return;
    };
    std::vector<Task<void>> mixed;
    mixed.push_back(ok());
    // The failing task sits between two good ones and fails at once, while they still have 5 ms to
    // wait.
    mixed.push_back(bad());
    mixed.push_back(ok());
    EXPECT_THROW(SyncWait(WhenAll(std::move(mixed))), std::runtime_error);
    EXPECT_EQ(finished, 2); // the others still ran to their end
    // With no task to finish last, an empty set must complete by itself; otherwise this line would
    // hang.
    SyncWait(WhenAll(std::vector<Task<void>>{}));
}

TEST(DelayTest, CancellationEndsTheWaitEarly)
{
    CancellationTokenSource source;
    source.request_stop();
    EXPECT_THROW(SyncWait(Delay(TimeSpan::FromSeconds(60), source.get_token())),
                 OperationCanceledError);

    CancellationTokenSource later;
    auto flow = [&]() -> Task<void> {
        // The stop may come before or after the delay begins, and both cases must end in the
        // exception well before 60 seconds.
        std::thread canceller([&] { later.request_stop(); });
        canceller.detach();
        co_await Delay(TimeSpan::FromSeconds(60), later.get_token());
    };
    EXPECT_THROW(SyncWait(flow()), OperationCanceledError);
}

TEST(LinkedCancellationTest, AnyLinkedTokenCancels)
{
    CancellationTokenSource a, b;
    LinkedCancellationSource linked({a.get_token(), b.get_token()});
    EXPECT_FALSE(linked.IsCancellationRequested());
    // Cancelling the second source alone is enough, and the linked token shows it immediately.
    b.request_stop();
    EXPECT_TRUE(linked.Token().stop_requested());
}

} // namespace
} // namespace tavlo::async
