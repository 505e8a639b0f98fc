/*
 * Checks BackgroundJobManager against a scheduler on a manual clock, with scripted jobs and a log
 * that can be searched. Some tests go through the scheduler's registration and requests, while
 * others hand a task straight to HandleTask by way of Launch. Where a run ends asynchronously, the
 * test pumps the main thread until the expected state appears.
 */
#include "core/deviceservices/BackgroundJobManager.h"

#include "platform/async/Delay.h"
#include "platform/async/MainThread.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>

namespace tavlo::deviceservices {
namespace {

bool WaitUntil(const std::function<bool()>& done)
{
    return tavlo::testing::PumpMainUntil(done);
}

// What a job does when it runs.
enum class Behaviour { Succeed, Decline, Throw, WaitForCancellation };

// A job whose behaviour, fixed at construction, decides how its run ends. The run counter and the
// started flag are atomic, so a test can read them while a run is still going on.
class Job : public models::IBackgroundJob {
public:
    Job(std::optional<std::string> identifier, Behaviour behaviour = Behaviour::Succeed,
        bool enabled = true, std::optional<base::DateTime> earliest = std::nullopt)
        : identifier_(std::move(identifier)), behaviour_(behaviour), enabled_(enabled),
          earliest_(earliest)
    {}
    std::optional<std::string> Identifier() const override { return identifier_; }
    std::int32_t Kind() const override { return 1; }
    std::int32_t Order() const override { return 0; }
    std::optional<base::DateTime> EarliestStart() const override { return earliest_; }
    bool IsEnabled() const override { return enabled_; }
    async::Task<bool> ExecuteAsync(async::CancellationToken token) override
    {
        ++runs;
        switch (behaviour_) {
        case Behaviour::Succeed:
            co_return true;
        case Behaviour::Decline:
            co_return false;
        case Behaviour::Throw:
            throw std::runtime_error("the job broke");
        case Behaviour::WaitForCancellation:
            // Set before the wait begins, so a test can tell that the run is under way before it
            // expires the task.
            started = true;
            // An hour is far longer than the test lasts, so the wait is expected to end through
            // the token.
            co_await async::Delay(base::TimeSpan::FromHours(1), token);
            co_return true;
        }
        // The four behaviours leave the coroutine inside the switch; this gives it a result for
        // the path after it.
        co_return false;
    }
    std::atomic<int> runs = 0;
    std::atomic<bool> started = false;

private:
    std::optional<std::string> identifier_;
    Behaviour behaviour_;
    bool enabled_;
    std::optional<base::DateTime> earliest_;
};

// Hands out its whole list whatever kind is asked for and records the arguments, so a test checks
// the manager's question through calls and not through the jobs returned.
class Source : public models::IBackgroundJobSource {
public:
    std::vector<std::shared_ptr<models::IBackgroundJob>> GetJobs(std::int32_t kind,
                                                                 bool sorted) const override
    {
        calls.emplace_back(kind, sorted);
        return jobs;
    }
    std::vector<std::shared_ptr<models::IBackgroundJob>> jobs;
    mutable std::vector<std::pair<std::int32_t, bool>> calls;
};

class BackgroundJobManagerTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared: the clock must precede the
    // scheduler, and the source, the logs and the scheduler must precede the manager built from
    // them.
    std::shared_ptr<base::ManualClock> clock = std::make_shared<base::ManualClock>();
    std::shared_ptr<device::BackgroundTaskScheduler> scheduler =
        std::make_shared<device::BackgroundTaskScheduler>(clock);
    std::shared_ptr<Source> source = std::make_shared<Source>();
    base::RecordingLoggerFactory logs;
    std::shared_ptr<BackgroundJobManager> manager =
        std::make_shared<BackgroundJobManager>(source, logs.CreateLogger("jobs"), scheduler);

    std::shared_ptr<Job> Add(std::shared_ptr<Job> job)
    {
        source->jobs.push_back(job);
        return job;
    }
    // Bypasses the scheduler, so the job needs no registration, and returns the task for the test
    // to watch.
    std::shared_ptr<device::BackgroundTask> Launch(const std::string& identifier)
    {
        auto task = std::make_shared<device::BackgroundTask>(identifier);
        manager->HandleTask(task);
        return task;
    }
};

TEST_F(BackgroundJobManagerTest, RegistersEveryEnabledJobWithAnIdentifierAndGoesOnAfterARefusal)
{
    // Occupies the name first, so the manager's own attempt to register it is refused; the jobs
    // added after it show that the loop went on.
    ASSERT_TRUE(scheduler->Register("taken", [](auto) {}));
    Add(std::make_shared<Job>("taken"));
    Add(std::make_shared<Job>("refresh"));
    Add(std::make_shared<Job>(std::nullopt));
    Add(std::make_shared<Job>("disabled", Behaviour::Succeed, false));
    Add(std::make_shared<Job>("cleanup"));
    manager->RegisterJobs();

    EXPECT_EQ(source->calls.at(0), std::make_pair(std::int32_t{1}, true));
    EXPECT_TRUE(logs.Contains("refused to register background task 'taken'"));
    // Registering a name that is already held answers false, which serves here as the probe for
    // what the manager registered. The disabled job's name is still free, so the same probe
    // succeeds for it.
    for (auto id : {"refresh", "cleanup"})
        EXPECT_FALSE(scheduler->Register(id, [](auto) {})) << id << " is registered already";
    EXPECT_TRUE(scheduler->Register("disabled", [](auto) {}));
}

TEST_F(BackgroundJobManagerTest, SchedulesEachJobWithItsEarliestStartAndNoRequirements)
{
    const auto later = clock->UtcNow() + base::TimeSpan::FromHours(3);
    // Has no handler in the scheduler and comes first, so its failed request must not keep the two
    // jobs behind it from being submitted.
    Add(std::make_shared<Job>("unregistered"));
    Add(std::make_shared<Job>("refresh", Behaviour::Succeed, true, later));
    Add(std::make_shared<Job>("cleanup"));
    ASSERT_TRUE(scheduler->Register("refresh", [](auto) {}));
    ASSERT_TRUE(scheduler->Register("cleanup", [](auto) {}));
    manager->ScheduleJobs();

    EXPECT_TRUE(logs.Contains("'unregistered' could not be scheduled"));
    auto requests = scheduler->PendingTaskRequests();
    ASSERT_EQ(requests.size(), 2u);
    // Sorting by identifier makes the indexes below independent of the order in which the
    // scheduler lists its requests: cleanup is 0 and refresh is 1.
    std::sort(requests.begin(), requests.end(),
              [](const auto& a, const auto& b) { return a.Identifier < b.Identifier; });
    EXPECT_EQ(requests[0].Identifier, "cleanup");
    EXPECT_FALSE(requests[0].EarliestBeginDate.has_value());
    EXPECT_EQ(requests[1].EarliestBeginDate, later);
    for (const auto& request : requests) {
        EXPECT_FALSE(request.RequiresNetworkConnectivity);
        EXPECT_FALSE(request.RequiresExternalPower);
    }
}

TEST_F(BackgroundJobManagerTest, TaskCompletesWhenTheRunHasEndedWithItsOutcome)
{
    struct Case {
        Behaviour behaviour;
        bool success;
    };
    for (const auto& c : std::vector<Case>{
             {Behaviour::Succeed, true}, {Behaviour::Decline, false}, {Behaviour::Throw, false}}) {
        // Each case uses the identifier "job", so the previous case's job has to go or it could be
        // matched again.
        source->jobs.clear();
        auto job = Add(std::make_shared<Job>("job", c.behaviour));
        auto task = Launch("job");
        ASSERT_TRUE(WaitUntil([&] { return task->IsCompleted(); }));
        EXPECT_EQ(task->Success(), c.success);
        EXPECT_EQ(job->runs, 1);
    }
    EXPECT_TRUE(logs.Contains("the job broke"));
}

TEST_F(BackgroundJobManagerTest, TaskWithoutAMatchingJobCompletesUnsuccessfully)
{
    Add(std::make_shared<Job>("other"));
    // Differs from the job's identifier only in its capital letter, so matching must respect case.
    // Nothing is pumped afterwards: the task has to be completed by the time HandleTask returns.
    auto task = Launch("Other");
    EXPECT_EQ(task->Success(), std::optional<bool>(false));
}

TEST_F(BackgroundJobManagerTest, ExpiryCancelsTheRunAndReportsFailureAtOnce)
{
    auto job = Add(std::make_shared<Job>("slow", Behaviour::WaitForCancellation));
    auto task = Launch("slow");
    // Expiry has to meet a run in progress, not one that has yet to begin.
    ASSERT_TRUE(WaitUntil([&] { return job->started.load(); }));
    EXPECT_FALSE(task->IsCompleted());
    EXPECT_TRUE(task->Expire());
    // Read without pumping first, so the failure must be reported within Expire itself; the end of
    // the cancelled run is awaited separately, through the log.
    EXPECT_EQ(task->Success(), std::optional<bool>(false));
    EXPECT_TRUE(WaitUntil([&] { return logs.Contains("'slow' ended"); }));
}

TEST_F(BackgroundJobManagerTest, ScheduledJobRunsThroughTheScheduler)
{
    auto job = Add(std::make_shared<Job>("refresh"));
    manager->RegisterJobs();
    manager->ScheduleJobs();
    // The job has no earliest start, so it is due although the manual clock has not been moved.
    EXPECT_EQ(scheduler->RunDueTasks(), 1u);
    // Both conditions are needed: runs rises at the very start of ExecuteAsync, while the
    // scheduler's task is still running.
    ASSERT_TRUE(WaitUntil([&] { return job->runs == 1 && scheduler->RunningTaskCount() == 0; }));
}

} // namespace
} // namespace tavlo::deviceservices
