/*
 * Checks the life of a scheduled background task: registering a handler, submitting a request,
 * launching it when due, and ending it by completion or expiry. Most tests move a manual clock and
 * call RunDueTasks by hand, which both launches due requests and expires launches that have run
 * too long. Handlers run on the task pool, so tests wait for a recorder to see the launch before
 * checking it. The poll test instead lets a started scheduler do this work on controlled delays.
 */
#include "platform/device/BackgroundTaskScheduler.h"

#include "platform/async/ManualDelaySource.h"
#include "platform/device/tests/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace tavlo::device {
namespace {

using testing::RunMainUntil;

// Without a date the request is due at once.
BackgroundTaskRequest TaskNamed(std::string identifier,
                                std::optional<base::DateTime> earliest = std::nullopt)
{
    BackgroundTaskRequest request;
    request.Identifier = std::move(identifier);
    request.EarliestBeginDate = earliest;
    return request;
}

// Records the launches it receives (on the task pool) and keeps their tasks.
struct LaunchRecorder {
    std::mutex mutex;
    std::vector<std::shared_ptr<BackgroundTask>> tasks;

    BackgroundTaskScheduler::LaunchHandler Handler(bool completeAtOnce = false)
    {
        // The handler keeps a plain pointer to the recorder, so a test that launches one waits for
        // it before ending.
        return [this, completeAtOnce](std::shared_ptr<BackgroundTask> task) {
            // Completion comes before recording: once Count reports the launch, the task has
            // already ended.
            if (completeAtOnce)
                task->SetTaskCompleted(true);
            std::lock_guard lock(mutex);
            tasks.push_back(std::move(task));
        };
    }
    std::size_t Count()
    {
        std::lock_guard lock(mutex);
        return tasks.size();
    }
    std::shared_ptr<BackgroundTask> At(std::size_t i)
    {
        std::lock_guard lock(mutex);
        // An index that has not been recorded yet throws instead of reading past the end.
        return tasks.at(i);
    }
};

class BackgroundTaskSchedulerTest : public ::testing::Test {
protected:
    // Declared before the scheduler, whose initialiser below uses it.
    std::shared_ptr<base::ManualClock> clock = std::make_shared<base::ManualClock>();
    // The first span is how long a launch may run, the second how often a started scheduler polls.
    // This fixture does not call Start, so nothing happens between the calls a test makes.
    BackgroundTaskScheduler scheduler{
        clock, {base::TimeSpan::FromMinutes(1), base::TimeSpan::FromSeconds(30)}};
    LaunchRecorder recorder;
};

TEST_F(BackgroundTaskSchedulerTest, RegistrationIsRefusedForDuplicatesEmptyNamesAndLateCallers)
{
    EXPECT_TRUE(scheduler.Register("refresh", recorder.Handler()));
    // A duplicate is refused, not taken as a replacement, unlike a request submitted twice.
    EXPECT_FALSE(scheduler.Register("refresh", recorder.Handler()));
    EXPECT_FALSE(scheduler.Register("", recorder.Handler()));
    EXPECT_FALSE(scheduler.Register("nohandler", nullptr));
    scheduler.FinishLaunching();
    EXPECT_FALSE(scheduler.Register("late", recorder.Handler()));
}

TEST_F(BackgroundTaskSchedulerTest, SubmittingAnUnregisteredIdentifierThrowsNamingIt)
{
    // A try block instead of EXPECT_THROW, because the message has to be examined too.
    try {
        scheduler.Submit(TaskNamed("unknown"));
        FAIL() << "expected a refusal";
    } catch (const BackgroundTaskSchedulerError& error) {
        EXPECT_NE(std::string(error.what()).find("unknown"), std::string::npos);
    }
    EXPECT_TRUE(scheduler.PendingTaskRequests().empty());
}

TEST_F(BackgroundTaskSchedulerTest, RequestRunsOnceWhenItsEarliestBeginDateHasCome)
{
    ASSERT_TRUE(scheduler.Register("refresh", recorder.Handler(true)));
    scheduler.Submit(TaskNamed("refresh", clock->UtcNow() + base::TimeSpan::FromHours(1)));
    // The request is due one hour from now, so the first run launches nothing. At exactly one hour
    // it launches, and the next run finds nothing because launching used up the request.
    EXPECT_EQ(scheduler.RunDueTasks(), 0u);
    clock->Advance(base::TimeSpan::FromHours(1));
    EXPECT_EQ(scheduler.RunDueTasks(), 1u);
    EXPECT_EQ(scheduler.RunDueTasks(), 0u);
    // RunDueTasks counts launches it has handed out; the handler itself may run later on the pool.
    ASSERT_TRUE(RunMainUntil([&] { return recorder.Count() == 1; }));
    EXPECT_EQ(recorder.At(0)->Identifier(), "refresh");
    EXPECT_TRUE(scheduler.PendingTaskRequests().empty());
}

TEST_F(BackgroundTaskSchedulerTest, SubmittingAgainReplacesAndCancelRemoves)
{
    ASSERT_TRUE(scheduler.Register("a", recorder.Handler()));
    ASSERT_TRUE(scheduler.Register("b", recorder.Handler()));
    scheduler.Submit(TaskNamed("a", clock->UtcNow() + base::TimeSpan::FromHours(1)));
    scheduler.Submit(TaskNamed("a", clock->UtcNow() + base::TimeSpan::FromHours(2)));
    scheduler.Submit(TaskNamed("b"));
    // Two requests, not three: the second "a" took the place of the first.
    ASSERT_EQ(scheduler.PendingTaskRequests().size(), 2u);
    scheduler.Cancel("b");
    ASSERT_EQ(scheduler.PendingTaskRequests().size(), 1u);
    EXPECT_EQ(*scheduler.PendingTaskRequests()[0].EarliestBeginDate,
              clock->UtcNow() + base::TimeSpan::FromHours(2));
    scheduler.CancelAll();
    EXPECT_TRUE(scheduler.PendingTaskRequests().empty());
}

TEST_F(BackgroundTaskSchedulerTest, LaunchThatOutlivesItsTimeLimitExpires)
{
    std::atomic<int> expirations = 0;
    ASSERT_TRUE(scheduler.Register("slow", [&](std::shared_ptr<BackgroundTask> task) {
        // The handler holds the task and the task holds the handler. That cycle lasts until the
        // task ends and lets go of its handler.
        task->SetExpirationHandler([&, task] {
            ++expirations;
            task->SetTaskCompleted(false);
        });
        // Recorded last, so the expiration handler is in place once the test sees the launch.
        recorder.Handler()(task);
    }));
    scheduler.Submit(TaskNamed("slow"));
    scheduler.RunDueTasks();
    ASSERT_TRUE(RunMainUntil([&] { return recorder.Count() == 1; }));
    EXPECT_EQ(scheduler.RunningTaskCount(), 1u);

    // The limit is 60 seconds: after 59 the launch still runs, and one more second expires it.
    clock->Advance(base::TimeSpan::FromSeconds(59));
    scheduler.RunDueTasks();
    EXPECT_EQ(expirations, 0);
    clock->Advance(base::TimeSpan::FromSeconds(1));
    scheduler.RunDueTasks();
    // Checked without waiting, because the expiration handler runs inside RunDueTasks.
    EXPECT_EQ(expirations, 1);
    EXPECT_EQ(recorder.At(0)->Success(), std::optional<bool>(false));
    EXPECT_EQ(scheduler.RunningTaskCount(), 0u);
}

TEST_F(BackgroundTaskSchedulerTest, CompletedLaunchIsNeverExpired)
{
    std::atomic<int> expirations = 0;
    ASSERT_TRUE(scheduler.Register("quick", [&](std::shared_ptr<BackgroundTask> task) {
        task->SetExpirationHandler([&] { ++expirations; });
        task->SetTaskCompleted(true);
        // The first result stands; this second call must not turn success into failure.
        task->SetTaskCompleted(false);
        recorder.Handler()(task);
    }));
    scheduler.Submit(TaskNamed("quick"));
    scheduler.RunDueTasks();
    ASSERT_TRUE(RunMainUntil([&] { return recorder.Count() == 1; }));
    // Asks for expiry regardless of the time limit, so only the earlier completion can keep the
    // handler from running.
    scheduler.ExpireAll();
    EXPECT_EQ(expirations, 0);
    EXPECT_EQ(recorder.At(0)->Success(), std::optional<bool>(true));
}

TEST_F(BackgroundTaskSchedulerTest, FailingLaunchHandlerCompletesTheTaskUnsuccessfully)
{
    std::shared_ptr<BackgroundTask> launched;
    std::mutex mutex;
    ASSERT_TRUE(scheduler.Register("broken", [&](std::shared_ptr<BackgroundTask> task) {
        {
            std::lock_guard lock(mutex);
            launched = task;
        }
        throw std::runtime_error("broken job");
    }));
    scheduler.Submit(TaskNamed("broken"));
    scheduler.RunDueTasks();
    // Waiting for launched alone would be too early: it is set before the exception, and the
    // scheduler completes the task only after catching it.
    ASSERT_TRUE(RunMainUntil([&] {
        std::lock_guard lock(mutex);
        return launched && launched->IsCompleted();
    }));
    EXPECT_EQ(launched->Success(), std::optional<bool>(false));
}

TEST(BackgroundTaskSchedulerPollTest, StartedSchedulerLaunchesDueRequestsByItself)
{
    auto delays = std::make_shared<async::ManualDelaySource>();
    const auto poll = base::TimeSpan::FromSeconds(30);
    BackgroundTaskScheduler scheduler(delays->Clock(), {base::TimeSpan::FromMinutes(1), poll},
                                      delays);
    LaunchRecorder recorder;
    ASSERT_TRUE(scheduler.Register("poll", recorder.Handler(true)));
    // Due at 45 seconds with polls at 30 and 60: the first poll leaves the request pending and the
    // second launches it.
    scheduler.Submit(
        TaskNamed("poll", delays->Clock()->UtcNow() + base::TimeSpan::FromSeconds(45)));
    scheduler.Start();
    scheduler.Start(); // a second start changes nothing

    // The first poll comes before the request is due; the second launches it.
    ASSERT_TRUE(RunMainUntil([&] { return delays->PendingCount() == 1; }));
    // Time moves only once the poll loop is waiting on its delay; moved sooner, it could pass
    // before the loop had begun to wait. A count of one also shows that the second Start added no
    // second loop.
    delays->Advance(poll);
    ASSERT_TRUE(RunMainUntil([&] { return delays->PendingCount() == 1; }));
    EXPECT_EQ(scheduler.PendingTaskRequests().size(), 1u);
    delays->Advance(poll);
    EXPECT_TRUE(RunMainUntil([&] { return recorder.Count() == 1; }));
    EXPECT_TRUE(scheduler.PendingTaskRequests().empty());

    // Stopping must end the pending delay itself, as time is not advanced again.
    scheduler.Stop();
    EXPECT_TRUE(RunMainUntil([&] { return delays->PendingCount() == 0; }));
}

} // namespace
} // namespace tavlo::device

namespace tavlo::device {
namespace {

TEST(BackgroundTaskTest, EndedTaskLetsGoOfAHandlerThatHoldsIt)
{
    // Runs once for each way a task can end, since both must release the handler.
    for (bool expire : {false, true}) {
        std::weak_ptr<BackgroundTask> weak;
        int expirations = 0;
        {
            auto task = std::make_shared<BackgroundTask>("cycle");
            weak = task;
            // Capturing the task makes it keep itself alive through its own handler.
            task->SetExpirationHandler([task, &expirations] { ++expirations; });
            if (expire)
                EXPECT_TRUE(task->Expire());
            else
                task->SetTaskCompleted(true);
            // A task ends once, so expiry is refused after an earlier expiry as well as after
            // completion.
            EXPECT_FALSE(task->Expire());
            // A handler set after the end must not be kept, or it would form the same cycle again
            // with nothing left to break it.
            task->SetExpirationHandler([task] {});
        }
        // The local reference is gone here, so a task still alive would be held by one of its
        // handlers.
        EXPECT_TRUE(weak.expired()) << (expire ? "expired" : "completed");
        EXPECT_EQ(expirations, expire ? 1 : 0);
    }
}

} // namespace
} // namespace tavlo::device
