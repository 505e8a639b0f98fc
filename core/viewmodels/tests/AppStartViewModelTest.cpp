/*
 * Runs the start screen against recording jobs and a recording startup service that write to one
 * shared log, so the order of the whole routine can be compared as a list of names. Build fills
 * the services and the job registry and must come before Show, which navigates to the screen and
 * pumps the main loop until a follow-up screen, the end of the startup or the failure is seen. The
 * version text stored by an earlier start decides between the on-boarding, the news screen and
 * neither.
 */
#include "ScreenTestSupport.h"

#include "core/viewmodels/screens/AppStartViewModel.h"
#include "core/viewmodels/screens/OnBoardingViewModel.h"
#include "core/viewmodels/screens/WhatsNewViewModel.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavlo::viewmodels {
namespace {

using namespace testing;
using Log = std::vector<std::string>;

class RecordingJob : public models::IBackgroundJob {
public:
    RecordingJob(std::shared_ptr<Log> log, std::string name, std::optional<std::string> identifier,
                 std::int32_t kind, std::int32_t order, bool fails = false)
        : log_(std::move(log)), name_(std::move(name)), identifier_(std::move(identifier)),
          kind_(kind), order_(order), fails_(fails)
    {}

    std::optional<std::string> Identifier() const override { return identifier_; }
    std::int32_t Kind() const override { return kind_; }
    std::int32_t Order() const override { return order_; }
    std::optional<base::DateTime> EarliestStart() const override { return std::nullopt; }
    bool IsEnabled() const override { return true; }
    async::Task<bool> ExecuteAsync(async::CancellationToken) override
    {
        // Logged before the throw, so a failed job still appears as the last name in the log.
        log_->push_back(name_);
        if (fails_)
            throw std::runtime_error("job " + name_ + " failed");
        co_return true;
    }

private:
    std::shared_ptr<Log> log_;
    std::string name_;
    std::optional<std::string> identifier_;
    std::int32_t kind_;
    std::int32_t order_;
    bool fails_;
};

class RecordingStartup : public IAppStartupService {
public:
    explicit RecordingStartup(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    async::Task<void> StartAsync(async::CancellationToken) override
    {
        log_->push_back("startup");
        co_return;
    }

private:
    std::shared_ptr<Log> log_;
};

class FixedAppInfo : public IAppInfoService {
public:
    std::string Version = "1.2";
    std::string VersionText() const override { return Version; }
    std::string BuildText() const override { return "34"; }
};

class AppStartViewModelTest : public ::testing::Test {
protected:
    void Build(bool withStartJob = true, bool failingJob = false)
    {
        std::vector<std::shared_ptr<models::IBackgroundJob>> jobs;
        auto add = [&](std::string name, std::optional<std::string> id, int kind, int order,
                       bool fails = false) {
            jobs.push_back(std::make_shared<RecordingJob>(log, std::move(name), std::move(id), kind,
                                                          order, fails));
        };
        // Added out of running order, so the expected log proves the sorting and not the order of
        // insertion.
        add("fan-out", std::nullopt, 0, 99);
        if (withStartJob)
            add("cutoff", std::string(AppStartViewModel::kStartJobIdentifier), 1, -1);
        add("reload", std::nullopt, 0, 0, failingJob);
        // Same kind and order as the start job but another identifier: it must stay out of the
        // log, which shows that kind and order alone do not get a job run.
        add("refresh", std::string("tavlo.job.refresh"), 1, -1);
        add("queued", std::nullopt, 0, 0);
        add("defaults", std::nullopt, 0, 88);
        auto registry = std::make_shared<app::BackgroundJobRegistry>(std::move(jobs));
        auto startup = std::make_shared<RecordingStartup>(log);
        auto info = appInfo;
        auto prefs = preferences;
        screen.services.AddFactory<AppStartViewModel>(
            di::Lifetime::Transient, [registry, startup, info, prefs](di::ServiceProvider& p) {
                return std::make_shared<AppStartViewModel>(
                    p.Resolve<base::ILoggerFactory>(), p.Resolve<mvvm::NavigationService>(),
                    registry, startup, info, prefs, base::TimeSpan());
            });
        screen.services.AddTransient<WhatsNewViewModel, WhatsNewViewModel, base::ILoggerFactory,
                                     mvvm::NavigationService>();
        screen.services.AddTransient<OnBoardingViewModel, OnBoardingViewModel, base::ILoggerFactory,
                                     mvvm::NavigationService>();
        screen.Build();
    }

    // Shows the start screen as the shell does; the presenter reports it appearing.
    std::shared_ptr<AppStartViewModel> Show()
    {
        auto navigation = screen.Resolve<mvvm::NavigationService>();
        Wait(navigation->NavigateAsync<AppStartViewModel>());
        auto shown = screen.presenter->LastShown<AppStartViewModel>();
        // With an unchanged version no screen follows, so the startup entry in the log is what
        // ends the wait; a failed job leaves no such entry and is recognised by its logged
        // message.
        PumpUntil([&] { return WhatsNewShown() || OnBoardingShown() || Finished() || Failed(); });
        // The startup entry can be logged before the follow-up screen is shown; this lets that
        // navigation finish.
        RunMainUntilIdle();
        return shown;
    }
    bool WhatsNewShown() const
    {
        return screen.presenter->LastShown<WhatsNewViewModel>() != nullptr;
    }
    bool OnBoardingShown() const
    {
        return screen.presenter->LastShown<OnBoardingViewModel>() != nullptr;
    }
    bool Finished() const { return !log->empty() && log->back() == "startup"; }
    // A failing job ends the routine, which logs why.
    bool Failed() const { return screen.logs->Contains("job reload failed"); }

    // Declared before the preferences: members are built in this order, and the preferences take
    // their path from it.
    tavlo::testing::TempDir dir;
    std::shared_ptr<base::Preferences> preferences =
        std::make_shared<base::Preferences>(dir / "preferences");
    std::shared_ptr<FixedAppInfo> appInfo = std::make_shared<FixedAppInfo>();
    std::shared_ptr<Log> log = std::make_shared<Log>();
    ScreenServices screen;
};

// The start job comes first, then the kind 0 jobs by order: reload 0, queued 0, defaults 88,
// fan-out 99, and the startup service last. On the tie at 0 the job added first runs first.
const Log kFullRun{"cutoff", "reload", "queued", "defaults", "fan-out", "startup"};

// A new user has no earlier version to compare with: the first start explains the application
// instead of telling what changed.
TEST_F(AppStartViewModelTest, TheFirstStartRunsTheJobsInOrderAndShowsTheOnBoarding)
{
    Build();
    auto start = Show();

    EXPECT_EQ(*log, kFullRun);
    EXPECT_TRUE(start->HasStarted());
    EXPECT_EQ(preferences->Get(AppStartViewModel::kVersionKey), "1.2+34");
    EXPECT_TRUE(OnBoardingShown());
    EXPECT_FALSE(WhatsNewShown());
}

enum class Shown { Nothing, OnBoarding, WhatsNew };

struct VersionCase {
    const char* name;
    std::optional<std::string> stored;
    Shown shown;
};

void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.name;
}

class AppStartVersionTest : public AppStartViewModelTest,
                            public ::testing::WithParamInterface<VersionCase> {};

TEST_P(AppStartVersionTest, TheStoredVersionDecidesWhatTheStartShows)
{
    const auto& c = GetParam();
    if (c.stored)
        preferences->Set(AppStartViewModel::kVersionKey, *c.stored);
    Build();

    Show();

    EXPECT_EQ(*log, kFullRun);
    EXPECT_EQ(OnBoardingShown(), c.shown == Shown::OnBoarding);
    EXPECT_EQ(WhatsNewShown(), c.shown == Shown::WhatsNew);
    EXPECT_EQ(preferences->Get(AppStartViewModel::kVersionKey), "1.2+34");
}

// The current text is 1.2+34, version and build joined by a plus. A stored 1.2+33 counts as
// changed through its build alone, and a case without a value leaves the key absent, which makes
// it a first start.
INSTANTIATE_TEST_SUITE_P(Stored, AppStartVersionTest,
                         ::testing::Values(VersionCase{"Nothing", std::nullopt, Shown::OnBoarding},
                                           VersionCase{"Same", "1.2+34", Shown::Nothing},
                                           VersionCase{"OlderVersion", "1.1+34", Shown::WhatsNew},
                                           VersionCase{"OtherBuild", "1.2+33", Shown::WhatsNew}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppStartViewModelTest, ShowingTheViewAgainRunsNothingAgain)
{
    Build();
    auto start = Show();
    // The view appears a second time and the routine is then called directly; both must find it
    // already started, or the log would hold names twice.
    start->ViewAppearing();
    RunMainUntilIdle();
    Wait(start->RunStartupAsync());

    EXPECT_EQ(*log, kFullRun);
}

TEST_F(AppStartViewModelTest, WithoutTheScheduledJobTheStartupJobsRunAtOnce)
{
    // Without the start job in the registry the routine goes straight to the kind 0 jobs; refresh
    // does not take its place although its kind and order match.
    Build(false);
    Show();
    EXPECT_EQ(*log, (Log{"reload", "queued", "defaults", "fan-out", "startup"}));
}

TEST_F(AppStartViewModelTest, AFailedJobEndsTheRoutineAndIsLogged)
{
    Build(true, true);
    auto start = Show();

    EXPECT_EQ(*log, (Log{"cutoff", "reload"}));
    // Started means that the routine was entered, not that it succeeded.
    EXPECT_TRUE(start->HasStarted());
    // A failed routine ends before the version is stored, so the key stays unset and the next
    // start still counts as the first.
    EXPECT_FALSE(preferences->Get(AppStartViewModel::kVersionKey).has_value());
    EXPECT_FALSE(WhatsNewShown());
    EXPECT_FALSE(OnBoardingShown());
    EXPECT_TRUE(screen.logs->Contains("job reload failed"));
}

} // namespace
} // namespace tavlo::viewmodels
