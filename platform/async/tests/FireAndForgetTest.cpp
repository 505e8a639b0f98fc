/*
 * Checks how a task that nobody awaits reports its end: a failure becomes one Error line, a
 * cancellation one Debug line, and success leaves no line. Each test hands a coroutine and a
 * recording logger to FireAndForget, then pumps the main loop before reading the log. Without that
 * pumping, work queued for the main thread would not have run yet.
 */
#include "platform/async/FireAndForget.h"

#include "platform/async/Cancellation.h"
#include "platform/async/MainThread.h"
#include "platform/async/RunOn.h"
#include "platform/async/SyncWait.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

namespace tavlo::async {
namespace {

using tavlo::testing::RunMainUntilIdle;

TEST(FireAndForgetTest, FailureIsLoggedAndTheProcessGoesOn)
{
    base::RecordingLoggerFactory logs;
    auto failing = []() -> Task<void> {
        throw std::runtime_error("disk on fire");
        // Unreachable, but it makes the lambda a coroutine. Without it the exception would leave
        // the call itself, before FireAndForget had a task to watch.
        co_return;
    };
    FireAndForget(failing(), logs.CreateLogger("test"));
    RunMainUntilIdle();
    EXPECT_TRUE(logs.Contains("disk on fire"));
    ASSERT_EQ(logs.Lines().size(), 1u);
    EXPECT_EQ(logs.Lines()[0].level, base::LogLevel::Error);
}

TEST(FireAndForgetTest, FailureOnThePoolIsContainedToo)
{
    base::RecordingLoggerFactory logs;
    auto failing = []() -> Task<void> {
        std::function<void()> work = [] { throw std::logic_error("pool failure"); };
        co_await RunOnPool(std::move(work));
    };
    FireAndForget(failing(), logs.CreateLogger("test"));
    // The failure surfaces on the main thread after the pool work threw.
    SyncWait([]() -> Task<void> { co_return; }());
    // The pool finishes at its own pace, so one idle check could come too early. The loop allows
    // 200 turns of 10 ms, about two seconds, and stops once the line appears.
    for (int i = 0; i < 200 && !logs.Contains("pool failure"); ++i)
        MainThread::Instance().RunOneFor(std::chrono::milliseconds(10));
    EXPECT_TRUE(logs.Contains("pool failure"));
}

TEST(FireAndForgetTest, CancellationIsNotAnError)
{
    base::RecordingLoggerFactory logs;
    auto cancelled = []() -> Task<void> {
        throw OperationCanceledError();
        co_return;
    };
    FireAndForget(cancelled(), logs.CreateLogger("test"));
    RunMainUntilIdle();
    ASSERT_EQ(logs.Lines().size(), 1u);
    EXPECT_EQ(logs.Lines()[0].level, base::LogLevel::Debug);
}

TEST(FireAndForgetTest, SuccessLogsNothing)
{
    base::RecordingLoggerFactory logs;
    bool ran = false;
    auto fine = [&]() -> Task<void> {
        ran = true;
        co_return;
    };
    FireAndForget(fine(), logs.CreateLogger("test"));
    RunMainUntilIdle();
    // An empty log alone would also fit a task that never started.
    EXPECT_TRUE(ran);
    EXPECT_TRUE(logs.Lines().empty());
}

} // namespace
} // namespace tavlo::async
