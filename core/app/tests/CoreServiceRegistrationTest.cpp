#include "CoordinatorFixture.h"

#include "core/app/CoreServiceRegistration.h"
#include "core/app/jobs/BackgroundJobRegistry.h"
#include "core/app/jobs/BackgroundJobs.h"

namespace tavlo::app::testing {
namespace {

// The container as the shell fills it: the platform services first, then the core.
class CoreServicesTest : public ::testing::Test {
protected:
    CoreServicesTest()
    {
        services_.AddInstance<base::ILoggerFactory>(loggers_);
        services_.AddInstance<base::IClock>(clock_);
        services_.AddInstance<models::INotificationSink>(notifier_);
        services_.AddInstance<mvvm::IDialogService>(
            std::make_shared<mvvm::RecordingDialogService>());
        registered_ = CoreServiceRegistration::AddCoreServices(services_);
        provider_ = services_.Build();
    }

    std::shared_ptr<base::RecordingLoggerFactory> loggers_ =
        std::make_shared<base::RecordingLoggerFactory>();
    std::shared_ptr<base::ManualClock> clock_ = std::make_shared<base::ManualClock>(
        base::DateTime(2026, 3, 10, 12, 0, 0, base::DateTimeKind::Utc));
    std::shared_ptr<RecordingNotificationSink> notifier_ =
        std::make_shared<RecordingNotificationSink>();
    di::ServiceCollection services_;
    std::vector<CoreServiceRegistration::RegisteredService> registered_;
    std::shared_ptr<di::ServiceProvider> provider_;
};

TEST_F(CoreServicesTest, EveryRegisteredServiceResolves)
{
    ASSERT_GT(registered_.size(), 30u);
    for (const auto& service : registered_)
        EXPECT_NE(provider_->Resolve(service.Type), nullptr) << service.Name;
    EXPECT_EQ(provider_->Resolve<mvvm::TextProvider>()->GetText(std::nullopt, std::nullopt,
                                                                kErrorTitleKey),
              "Error");
    // Everyone shares the one coordinator and the one playlist repository.
    EXPECT_EQ(provider_->Resolve<AppCoordinator>().get(),
              provider_->Resolve<AppCoordinator>().get());
    EXPECT_EQ(provider_->Resolve<PlaylistRepository>().get(),
              provider_->Resolve<PlaylistRepository>().get());
}

TEST_F(CoreServicesTest, TheAutoReloadJobReloadsOnlyTheDuePlaylists)
{
    PlaylistServer server;
    server.Set("/list.m3u", 200, kAttributePlaylist);
    auto store = provider_->Resolve<PlaylistRepository>();
    auto save = [&](std::optional<std::int32_t> period, double hoursAgo) {
        models::ServiceRecordK playlist;
        playlist.Text1 = "Auto";
        playlist.Text3 = server.Address("/list.m3u");
        playlist.Period = period;
        playlist.Time = clock_->UtcNow() - base::TimeSpan::FromHours(hoursAgo);
        return async::SyncWait(store->SaveAsync(playlist, {}));
    };
    const auto due = save(1, 13);
    const auto recent = save(1, 1);
    const auto manual = save(std::nullopt, 1000);
    auto registry = provider_->Resolve<BackgroundJobRegistry>();
    std::shared_ptr<models::IBackgroundJob> job;
    for (const auto& candidate : registry->GetJobs(0, true))
        if (dynamic_cast<PlaylistAutoReloadJob*>(candidate.get()))
            job = candidate;
    ASSERT_TRUE(job);

    EXPECT_TRUE(async::SyncWait(job->ExecuteAsync({})));

    ASSERT_TRUE(WaitUntil([&] { return store->GetState(*due.Id) == PlaylistState::Ready; }));
    auto lookup = provider_->Resolve<PlaylistRepository>();
    EXPECT_EQ(async::SyncWait(lookup->GetEntriesAsync(*due.Id, {})).size(), 3u);
    EXPECT_FALSE(store->GetState(*recent.Id));
    EXPECT_FALSE(store->GetState(*manual.Id));
}

} // namespace
} // namespace tavlo::app::testing
