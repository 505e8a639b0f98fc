/*
 * Checks which background jobs the registry lists, in what order, and when a playlist counts as
 * due for a reload. The CoreJobsTest tests register the real jobs in a service collection, build a
 * provider and give it to the registry, while the ordering test passes in FakeJob objects
 * directly. The period tests go past the registry and ask PlaylistAutoReloadJob itself, with a
 * manual clock. No test here executes a job.
 */
#include "core/app/jobs/BackgroundJobRegistry.h"
#include "core/app/jobs/BackgroundJobs.h"

#include <gtest/gtest.h>

namespace tavlo::app {
namespace {

// Answers with the values it was built with, so a test can choose identifier, kind and order
// freely.
class FakeJob : public models::IBackgroundJob {
public:
    FakeJob(std::optional<std::string> id, std::int32_t kind, std::int32_t order, bool enabled)
        : id_(std::move(id)), kind_(kind), order_(order), enabled_(enabled)
    {}
    std::optional<std::string> Identifier() const override { return id_; }
    std::int32_t Kind() const override { return kind_; }
    std::int32_t Order() const override { return order_; }
    std::optional<base::DateTime> EarliestStart() const override { return std::nullopt; }
    bool IsEnabled() const override { return enabled_; }
    async::Task<bool> ExecuteAsync(async::CancellationToken) override { co_return true; }

private:
    std::optional<std::string> id_;
    std::int32_t kind_;
    std::int32_t order_;
    bool enabled_;
};

// The registry over the core's own job classes, as the container builds them.
class CoreJobsTest : public ::testing::Test {
protected:
    CoreJobsTest()
    {
        // The registrations have to be in the collection before Build, and the provider has to
        // exist before the registry that is made from it.
        BackgroundJobRegistry::RegisterJobs(services_);
        provider_ = services_.Build();
        registry_ = std::make_unique<BackgroundJobRegistry>(*provider_);
    }
    // A null job gives false, so a failed FindJob shows up as a failed expectation and not as a
    // crash.
    template <typename T> static bool Is(const std::shared_ptr<models::IBackgroundJob>& job)
    {
        return dynamic_cast<T*>(job.get()) != nullptr;
    }

    di::ServiceCollection services_;
    std::shared_ptr<di::ServiceProvider> provider_;
    // Declared after the provider it was built from, so it is destroyed first.
    std::unique_ptr<BackgroundJobRegistry> registry_;
};

TEST_F(CoreJobsTest, ListsTheTwoScheduledJobsAndTheSixQueuedOnesByKind)
{
    const auto scheduled = registry_->GetJobs(1, true);
    // Stops the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_TRUE(Is<CutoffJob>(scheduled[0]));
    EXPECT_TRUE(Is<ScheduledServiceJob>(scheduled[1]));

    // Listing by kind does not filter on enabled: DefaultRecordsJob appears here although
    // GetJobs(true) leaves it out.
    const auto queued = registry_->GetJobs(0, true);
    ASSERT_EQ(queued.size(), 6u);
    EXPECT_TRUE(Is<PlaylistAutoReloadJob>(queued[0]));
    EXPECT_TRUE(Is<QueuedServiceJobA>(queued[1]));
    EXPECT_TRUE(Is<QueuedServiceJobB>(queued[2]));
    EXPECT_TRUE(Is<DefaultRecordsJob>(queued[3]));
    EXPECT_TRUE(Is<FanOutRefreshJob>(queued[4]));
    EXPECT_TRUE(Is<SplitKeyHandOffJob>(queued[5]));
    for (const auto& job : queued) {
        EXPECT_FALSE(job->Identifier());
        EXPECT_FALSE(job->EarliestStart());
    }
    EXPECT_TRUE(registry_->GetJobs(2, true).empty());
}

TEST_F(CoreJobsTest, TheEnabledQueryLeavesOutTheDisabledJob)
{
    // The single flag asks for enabled jobs only. False gives both kinds together, 2 + 6 = 8, and
    // true drops the one disabled job.
    EXPECT_EQ(registry_->GetJobs(false).size(), 8u);
    const auto enabled = registry_->GetJobs(true);
    ASSERT_EQ(enabled.size(), 7u);
    for (const auto& job : enabled)
        EXPECT_FALSE(Is<DefaultRecordsJob>(job));
}

TEST_F(CoreJobsTest, FindsAJobByItsIdentifier)
{
    EXPECT_TRUE(Is<CutoffJob>(registry_->FindJob(std::string(CutoffJob::kIdentifier))));
    EXPECT_TRUE(
        Is<ScheduledServiceJob>(registry_->FindJob(std::string(ScheduledServiceJob::kIdentifier))));
    // An empty identifier matches nothing, whereas nullopt, asked for last, finds a job that has
    // no identifier.
    EXPECT_EQ(registry_->FindJob(std::string()), nullptr);
    EXPECT_EQ(registry_->FindJob(std::string("tavlo.job.none")), nullptr);
    EXPECT_TRUE(Is<FanOutRefreshJob>(registry_->FindJob(std::nullopt)));
}

TEST_F(CoreJobsTest, ScheduledJobsStartLaterThanNow)
{
    // Read from the real clock before the jobs are asked, so the limits below leave a tenth of an
    // hour of slack. The cutoff job has only a lower limit, the refresh job a window around two
    // hours.
    const auto now = base::SystemClock().UtcNow();
    const auto cutoff = registry_->FindJob(std::string(CutoffJob::kIdentifier))->EarliestStart();
    const auto refresh =
        registry_->FindJob(std::string(ScheduledServiceJob::kIdentifier))->EarliestStart();
    ASSERT_TRUE(cutoff && refresh);
    EXPECT_GE((*cutoff - now).TotalHours(), 23.9);
    EXPECT_GE((*refresh - now).TotalHours(), 1.9);
    EXPECT_LT((*refresh - now).TotalHours(), 2.1);
}

TEST(BackgroundJobRegistryTest, SortedBreaksTiesOfOrderByIdentifierUnsortedKeepsListOrder)
{
    BackgroundJobRegistry registry(
        {std::make_shared<FakeJob>("b", 0, 5, true), std::make_shared<FakeJob>("a", 0, 5, true),
         std::make_shared<FakeJob>("c", 0, 1, true), std::make_shared<FakeJob>("d", 1, 0, true)});
    auto ids = [](const auto& jobs) {
        std::string text;
        for (const auto& job : jobs)
            text += job->Identifier().value_or("-");
        return text;
    };
    EXPECT_EQ(ids(registry.GetJobs(0, true)), "cab");
    // Order counts even without the flag: c with 1 comes before b and a with 5. The flag settles
    // the tie, which otherwise stays as listed, b before a; with it, a comes before b.
    EXPECT_EQ(ids(registry.GetJobs(0, false)), "cba");
    EXPECT_EQ(ids(registry.GetJobs(1, false)), "d");
}

// Period is a step on the interval scale, not a number of hours. An empty HoursAgo stands for a
// playlist that was never loaded.
struct PeriodCase {
    std::optional<std::int32_t> Period;
    std::optional<double> HoursAgo;
    bool Due;
};

class PeriodElapsedTest : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(PeriodElapsedTest, FollowsTheRefreshIntervalScale)
{
    const auto& c = GetParam();
    // The load time and the check use this same clock, so a case can sit exactly on the limit.
    base::ManualClock clock;
    models::ServiceRecordK playlist;
    playlist.Period = c.Period;
    if (c.HoursAgo)
        playlist.Time = clock.UtcNow() - base::TimeSpan::FromHours(*c.HoursAgo);
    EXPECT_EQ(PlaylistAutoReloadJob::IsPeriodElapsed(playlist, clock), c.Due);
}

// Steps 0 to 4 mean 24, 12, 72, 168 and 720 hours, so the scale does not simply rise. The limit
// itself counts as due: step 1 is not due after 11.9 hours but is after 12.
INSTANTIATE_TEST_SUITE_P(Cases, PeriodElapsedTest,
                         ::testing::Values(PeriodCase{0, 23.9, false}, PeriodCase{0, 24, true},
                                           PeriodCase{1, 11.9, false}, PeriodCase{1, 12, true},
                                           PeriodCase{2, 71.9, false}, PeriodCase{2, 72, true},
                                           PeriodCase{3, 167.9, false}, PeriodCase{3, 168, true},
                                           PeriodCase{4, 719.9, false}, PeriodCase{4, 720, true},
                                           // Never loaded: due as soon as an interval is chosen.
                                           PeriodCase{0, std::nullopt, true},
                                           PeriodCase{4, std::nullopt, true},
                                           // No interval chosen, or one outside the scale.
                                           PeriodCase{std::nullopt, 1000, false},
                                           PeriodCase{5, 1000, false},
                                           PeriodCase{-1, 1000, false}));

} // namespace
} // namespace tavlo::app
