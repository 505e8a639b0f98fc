/*
 * Exercises AsyncCommand through actions that a test can hold open. GatedAction counts a run when
 * it starts, suspends it on a shared gate and counts it again once the gate lets it through, so a
 * test can inspect the command in mid-run. Execute does not hand back a result, so the tests pump
 * the main thread with RunMainUntilIdle before they check the counters.
 */
#include "TestViewModels.h"

#include "platform/async/SyncWait.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/ResultCompletionSource.h"

#include <gtest/gtest.h>

namespace tavlo::mvvm {
namespace {

using testing::RunMainUntilIdle;

// An action that stays running until its gate opens (or its token is cancelled).
struct GatedAction {
    // Held by shared_ptr because Action copies the pointers into its closure: the test and each
    // run then see the same gate and counters, and one TrySetResult releases all waiting runs.
    std::shared_ptr<ResultCompletionSource<int>> gate =
        std::make_shared<ResultCompletionSource<int>>();
    std::shared_ptr<int> started = std::make_shared<int>(0);
    std::shared_ptr<int> finished = std::make_shared<int>(0);

    auto Action() const
    {
        return [gate = gate, started = started,
                finished = finished](async::CancellationToken token) -> async::Task<void> {
            // Counted before the wait, while `finished` comes after it. A run whose wait throws on
            // cancellation therefore leaves started at 1 and finished at 0.
            ++*started;
            co_await gate->WaitAsync(token);
            ++*finished;
        };
    }
};

TEST(AsyncCommandTest, SecondExecuteWhileRunningIsRefused)
{
    GatedAction action;
    AsyncCommand<> command(action.Action());
    command.Execute();
    EXPECT_TRUE(command.IsRunning());
    EXPECT_FALSE(command.CanExecute());
    // Refused without an exception and not queued: `started` stays at 1 even after the main thread
    // has run idle.
    command.Execute();
    RunMainUntilIdle();
    EXPECT_EQ(*action.started, 1);
    action.gate->TrySetResult(1);
    RunMainUntilIdle();
    EXPECT_EQ(*action.finished, 1);
    EXPECT_FALSE(command.IsRunning());
    EXPECT_TRUE(command.CanExecute());
}

TEST(AsyncCommandTest, ConcurrentExecutionWhenAllowed)
{
    GatedAction action;
    AsyncCommand<> command(
        action.Action(), nullptr,
        AsyncCommandOptions{.AllowConcurrentExecutions = true, .Logger = nullptr});
    command.Execute();
    command.Execute();
    RunMainUntilIdle();
    EXPECT_EQ(*action.started, 2);
    EXPECT_TRUE(command.CanExecute());
    // One result releases both waiting runs, which takes `finished` from 0 to 2.
    action.gate->TrySetResult(1);
    RunMainUntilIdle();
    EXPECT_EQ(*action.finished, 2);
    EXPECT_FALSE(command.IsRunning());
}

TEST(AsyncCommandTest, CancelReachesTheRunningActionAndLaterRunsGetAFreshToken)
{
    base::RecordingLoggerFactory logs;
    GatedAction action;
    AsyncCommand<> command(action.Action(), nullptr,
                           AsyncCommandOptions{.AllowConcurrentExecutions = false,
                                               .Logger = logs.CreateLogger("command")});
    command.Execute();
    RunMainUntilIdle();
    command.Cancel();
    // Cancellation may need several turns of the main thread to arrive. The loop stops as soon as
    // the command is idle and gives up after 100 turns, so a hang becomes a failed expectation.
    for (int i = 0; i < 100 && command.IsRunning(); ++i)
        async::MainThread::Instance().RunOneFor(std::chrono::milliseconds(10));
    EXPECT_FALSE(command.IsRunning());
    EXPECT_EQ(*action.finished, 0);
    // A cancellation is not a failure.
    ASSERT_EQ(logs.Lines().size(), 1u);
    EXPECT_EQ(logs.Lines()[0].level, base::LogLevel::Debug);

    // The gate is opened first so that the second run can pass its wait. The count of 1 belongs to
    // that run alone, as the cancelled one never reached the increment.
    action.gate->TrySetResult(1);
    command.Execute();
    RunMainUntilIdle();
    EXPECT_EQ(*action.finished, 1);
}

TEST(AsyncCommandTest, FailureOfExecuteIsLoggedAndTheCommandRecovers)
{
    base::RecordingLoggerFactory logs;
    int runs = 0;
    AsyncCommand<> command(
        [&runs]() -> async::Task<void> {
            ++runs;
            throw std::runtime_error("playlist unreachable");
            // Never reached, but it makes the lambda a coroutine. Without it the exception would
            // leave the call itself instead of travelling in the task.
            co_return;
        },
        nullptr,
        AsyncCommandOptions{.AllowConcurrentExecutions = false,
                            .Logger = logs.CreateLogger("command")});
    command.Execute();
    RunMainUntilIdle();
    EXPECT_TRUE(logs.Contains("playlist unreachable"));
    EXPECT_FALSE(command.IsRunning());
    command.Execute();
    RunMainUntilIdle();
    EXPECT_EQ(runs, 2);
}

TEST(AsyncCommandTest, ExecuteAsyncPassesTheFailureToTheCaller)
{
    AsyncCommand<int> command([](int value) -> async::Task<void> {
        throw std::invalid_argument("bad value " + std::to_string(value));
        co_return;
    });
    // SyncWait rethrows what the task ended with, so the exception type survives the trip through
    // the command.
    EXPECT_THROW(async::SyncWait(command.ExecuteAsync(std::any(3))), std::invalid_argument);
    EXPECT_FALSE(command.IsRunning());
}

TEST(AsyncCommandTest, ParameterAndCanExecuteForms)
{
    std::vector<int> seen;
    AsyncCommand<int> withToken(
        [&seen](int value, async::CancellationToken) -> async::Task<void> {
            seen.push_back(value);
            co_return;
        },
        [](int value) { return value != 13; });
    bool open = false;
    AsyncCommand<int> parameterlessTest(
        [&seen](int value) -> async::Task<void> {
            seen.push_back(-value);
            co_return;
        },
        [&open] { return open; });
    // 1 passes the test and is recorded; 13 is refused by the predicate. 2 is refused while `open`
    // is false, and 3 is recorded as -3 once it is true, which leaves {1, -3}.
    withToken.Execute(std::any(1));
    withToken.Execute(std::any(13));
    parameterlessTest.Execute(std::any(2));
    open = true;
    parameterlessTest.Execute(std::any(3));
    RunMainUntilIdle();
    EXPECT_EQ(seen, (std::vector<int>{1, -3}));
}

TEST(AsyncCommandTest, CanExecuteChangedAtStartAndEnd)
{
    GatedAction action;
    AsyncCommand<> command(action.Action());
    std::vector<bool> states;
    // CanExecute is read inside the notification, so the state must already be updated when the
    // event is raised: false at the start, true at the end.
    auto subscription =
        command.CanExecuteChanged().Subscribe([&] { states.push_back(command.CanExecute()); });
    command.Execute();
    action.gate->TrySetResult(1);
    RunMainUntilIdle();
    EXPECT_EQ(states, (std::vector<bool>{false, true}));
}

TEST(AsyncCommandTest, CommandMayGoAwayWhileItsActionRuns)
{
    GatedAction action;
    auto command = std::make_unique<AsyncCommand<>>(action.Action());
    command->Execute();
    RunMainUntilIdle();
    // The action is suspended at the gate here. It must still finish after the command is
    // destroyed, so the run may not depend on the command object.
    command.reset();
    action.gate->TrySetResult(1);
    RunMainUntilIdle();
    EXPECT_EQ(*action.finished, 1);
}

} // namespace
} // namespace tavlo::mvvm
