/*
 * Checks that an action handed to the dispatcher from a pool thread runs on the main thread, and
 * that the masking mode decides whether its exception reaches the awaiting caller or the log.
 * CallFromThePool runs on the pool and writes to a shared Outcome, while the test thread acts as
 * the main thread and pumps its queue until done is set.
 */
#include "platform/mvvm/MainThreadDispatcher.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/MainThread.h"
#include "platform/async/TaskPool.h"
#include "platform/base/RecordingLoggerFactory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tavlo::mvvm {
namespace {

// Shared by the test, the coroutine and the action, so a late write still has a valid target after
// the test stops waiting. The two thread ids are not atomic; they are read once done is seen true,
// which orders those reads after the writes.
struct Outcome {
    std::atomic<bool> done = false;
    std::atomic<bool> threw = false;
    std::thread::id actionThread;
    std::thread::id callerThread;
};

async::Task<void> CallFromThePool(std::shared_ptr<MainThreadDispatcher> dispatcher,
                                  std::shared_ptr<Outcome> outcome, bool fail,
                                  ExceptionMasking masking)
{
    outcome->callerThread = std::this_thread::get_id();
    std::function<void()> action = [outcome, fail] {
        outcome->actionThread = std::this_thread::get_id();
        if (fail)
            throw std::runtime_error("action failed");
    };
    try {
        co_await dispatcher->ExecuteOnMainThreadAsync(std::move(action), masking);
    } catch (const std::runtime_error&) {
        outcome->threw = true;
    }
    // Set last, since the test reads the other fields as soon as it sees this flag.
    outcome->done = true;
}

struct DispatchCase {
    bool fail;
    ExceptionMasking masking;
    bool expectThrown;
    bool expectLogged;
};

class MainThreadDispatcherTest : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(MainThreadDispatcherTest, RunsTheActionOnTheMainThreadFromThePool)
{
    auto logs = std::make_shared<base::RecordingLoggerFactory>();
    auto dispatcher = std::make_shared<MainThreadDispatcher>(logs);
    auto outcome = std::make_shared<Outcome>();
    async::FireAndForget(async::TaskPool::Instance().GetExecutor(),
                         CallFromThePool(dispatcher, outcome, GetParam().fail, GetParam().masking));
    // The action can run only while this thread pumps. The bound of 200 rounds of 10 ms, about two
    // seconds, turns a lost action into a failed assertion instead of a hang.
    for (int i = 0; i < 200 && !outcome->done; ++i)
        async::MainThread::Instance().RunOneFor(std::chrono::milliseconds(10));
    ASSERT_TRUE(outcome->done);
    EXPECT_NE(outcome->callerThread, std::this_thread::get_id());
    EXPECT_EQ(outcome->actionThread, std::this_thread::get_id());
    EXPECT_EQ(outcome->threw, GetParam().expectThrown);
    EXPECT_EQ(logs->Contains("action failed"), GetParam().expectLogged);
}

// A failing action shows up in one place: Mask logs it and the await returns normally, Propagate
// throws it to the caller and logs nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainThreadDispatcherTest,
    ::testing::Values(DispatchCase{false, ExceptionMasking::Mask, false, false},
                      DispatchCase{true, ExceptionMasking::Mask, false, true},
                      DispatchCase{true, ExceptionMasking::Propagate, true, false}));

TEST(MainThreadDispatcherStaticTest, TheTestThreadIsTheMainThreadAndAWorkerIsNot)
{
    EXPECT_TRUE(MainThreadDispatcher::IsMainThread());
    // Starts as true, so the final check passes only if the worker really stored false.
    std::atomic<bool> onWorker = true;
    std::thread worker([&] { onWorker = MainThreadDispatcher::IsMainThread(); });
    worker.join();
    EXPECT_FALSE(onWorker);
}

} // namespace
} // namespace tavlo::mvvm
