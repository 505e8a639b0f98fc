#include "CoordinatorFixture.h"

#include "core/app/CoreServiceRegistration.h"
#include "core/app/jobs/BackgroundJobRegistry.h"
#include "core/app/jobs/BackgroundJobs.h"
#include "core/app/diagnostics/CrashReporting.h"
#include "core/app/jobs/DownloadServices.h"
#include "core/app/jobs/JobServices.h"
#include "core/app/playlists/ContentRefresher.h"
#include "core/app/playlists/PlaylistTriggers.h"
#include "core/app/services/RecordingFolderSource.h"
#include "core/data/DataService.h"
#include "core/data/LocalStore12.h"
#include "net/BackgroundDownloadManager.h"
#include "net/QueuedTaskProcessor.h"
#include "net/ScheduleBackgroundDownloadManager.h"
#include <set>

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
        // Each test has a database of its own.
        services_.AddInstance<data::DatabaseOptions>(std::make_shared<data::LocalDatabaseOptions>(
            std::make_shared<FolderSource>(dir_.Path())));
        services_.AddInstance<mvvm::IDialogService>(
            std::make_shared<mvvm::RecordingDialogService>());
        registered_ = CoreServiceRegistration::AddCoreServices(services_);
        provider_ = services_.Build();
    }

    // The registered job of type J.
    template <typename J> std::shared_ptr<models::IBackgroundJob> Job()
    {
        for (const auto& job : provider_->Resolve<BackgroundJobRegistry>()->GetJobs(false))
            if (dynamic_cast<J*>(job.get()))
                return job;
        return nullptr;
    }
    // The task queue runs its items in order: once a marker enqueued now has run, so has
    // everything enqueued before it.
    bool DrainQueue()
    {
        auto done = std::make_shared<std::atomic<bool>>(false);
        net::QueuedTaskProcessor::WorkItem marker;
        marker.First = SetFlag(done);
        marker.Id = base::Guid::NewGuid();
        provider_->Resolve<net::QueuedTaskProcessor>()->Enqueue(std::move(marker));
        return WaitUntil([&] { return done->load(); });
    }
    static async::Task<void> SetFlag(std::shared_ptr<std::atomic<bool>> flag)
    {
        flag->store(true);
        co_return;
    }
    std::int64_t Count(const std::string& sql)
    {
        return provider_->Resolve<data::DatabaseProvider>()->GetConnection().Scalar(sql);
    }

    tavlo::testing::TempDir dir_;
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

TEST_F(CoreServicesTest, TheDefaultRecordsJobWritesTheMissingSettingsOnce)
{
    auto job = Job<DefaultRecordsJob>();
    ASSERT_TRUE(job);
    auto records = provider_->Resolve<ISettingsRecords>();

    EXPECT_TRUE(async::SyncWait(job->ExecuteAsync({})));
    ASSERT_TRUE(WaitUntil([&] {
        return async::SyncWait(records->GetRecordAsync(models::kRecordFKindPair, {})) &&
               async::SyncWait(records->GetRecordAsync(models::kRecordFKindSnapshot, {}));
    }));
    auto folder = async::SyncWait(records->GetRecordAsync(models::kRecordFKindSnapshot, {}));
    const auto& value = std::get<models::ServiceRecordL>(folder->Value);
    ASSERT_TRUE(value.Text1);
    EXPECT_NE(value.Text1->find(RecordingFolderSource::kFolderName), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(*value.Text1));
    auto pair = async::SyncWait(records->GetRecordAsync(models::kRecordFKindPair, {}));
    EXPECT_EQ(std::get<models::IntegerPair>(pair->Value).First, 10);
    EXPECT_EQ(std::get<models::IntegerPair>(pair->Value).Second, 10);

    // A second run finds both and writes nothing more.
    EXPECT_TRUE(async::SyncWait(job->ExecuteAsync({})));
    ASSERT_TRUE(DrainQueue());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM " + data::StoredRecordF::Table().Name), 2);
}

TEST_F(CoreServicesTest, TheHandOffJobGivesEachStoredDownloadToItsManager)
{
    auto saver = provider_->Resolve<IDownloadSaver>();
    models::DownloadModel plain;
    plain.Text1 = "http://127.0.0.1:9/film.mp4";
    plain.Text2 = "/tmp/film.mp4";
    plain.Text4 = "Film";
    plain.State = 1;
    async::SyncWait(saver->SaveAsync(plain, {}, false));
    // A recording's own key is not its address: the managers know it by its stream (Text3).
    models::DownloadModel recording;
    recording.Text1 = "recording:42";
    recording.Text3 = "http://127.0.0.1:9/live.ts";
    recording.Text2 = "/tmp/live.ts";
    recording.ScheduledStart = clock_->UtcNow() + base::TimeSpan::FromHours(1);
    recording.ScheduledStop = clock_->UtcNow() + base::TimeSpan::FromHours(2);
    async::SyncWait(saver->SaveAsync(recording, {}, false));
    auto job = Job<SplitKeyHandOffJob>();
    ASSERT_TRUE(job);

    EXPECT_TRUE(async::SyncWait(job->ExecuteAsync({})));

    auto downloads = provider_->Resolve<net::IBackgroundDownloadManager>();
    auto recordings = provider_->Resolve<net::IScheduleBackgroundDownloadManager>();
    ASSERT_TRUE(WaitUntil([&] { return downloads->GetDownloadRequest(*plain.Text1) != nullptr; }));
    ASSERT_TRUE(
        WaitUntil([&] { return recordings->GetDownloadRequest(*recording.Text3) != nullptr; }));
    EXPECT_EQ(downloads->GetDownloadRequest(*recording.Text3), nullptr);
    EXPECT_EQ(recordings->GetDownloadRequest(*plain.Text1), nullptr);
    EXPECT_EQ(recordings->GetDownloadRequest(*recording.Text1), nullptr);
    // The managers' notifications find the stored download by that address.
    auto lookup = provider_->Resolve<net::DownloadLookup>();
    auto found = async::SyncWait(lookup->FindDownloadAsync(*recording.Text3, {}));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Title, *recording.Text3);
    EXPECT_EQ(async::SyncWait(lookup->FindDownloadAsync(*plain.Text1, {}))->Title, "Film");
}

TEST_F(CoreServicesTest, ARestoredTransferWritesItsStatesToItsStoredDownload)
{
    auto saver = provider_->Resolve<IDownloadSaver>();
    models::DownloadModel download;
    download.Text1 = "http://127.0.0.1:9/film.mp4";
    download.State = 1;
    download = async::SyncWait(saver->SaveAsync(download, {}, false));
    auto record = std::make_shared<models::EventSourceRecord>();
    record->Id = download.Id;
    auto listener = provider_->Resolve<net::DownloadStateListener>();

    async::SyncWait(listener->OnDownloadStateChangedAsync(record, 2, {}));

    auto reader = provider_->Resolve<IDownloadReader>();
    EXPECT_EQ(async::SyncWait(reader->GetAsync(*download.Id, {}, false))->State, 2);
    // A transfer without a stored download changes nothing and fails nothing.
    async::SyncWait(listener->OnDownloadStateChangedAsync(
        std::make_shared<models::EventSourceRecord>(), 3, {}));
    EXPECT_EQ(async::SyncWait(reader->GetAsync(*download.Id, {}, false))->State, 2);
}

TEST_F(CoreServicesTest, TheDiagnosticsExportCountsWithoutNamingAnything)
{
    auto store = provider_->Resolve<PlaylistRepository>();
    models::ServiceRecordK playlist;
    playlist.Text1 = "Family";
    playlist.Text3 = "http://user:secret@127.0.0.1:9/get.php?username=user&password=secret";
    async::SyncWait(store->SaveAsync(playlist, {}));

    const auto text = async::SyncWait(provider_->Resolve<IDiagnosticsExporter>()->ExportAsync());

    EXPECT_NE(text.find("Playlists: 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Programmes: 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Custom guides: 0\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("secret"), std::string::npos);
    EXPECT_EQ(text.find("Family"), std::string::npos);
}

TEST_F(CoreServicesTest, TheCutoffJobRemovesOnlyProgrammesThatEndedTwoDaysAgo)
{
    data::DataService<data::ProgrammeEntity, models::ProgrammeModel> writer(
        provider_->Resolve<data::DatabaseProvider>(), provider_->Resolve<data::DatabaseOptions>(),
        provider_->Resolve<data::Mapper>(), loggers_, std::make_shared<base::Messenger>());
    std::vector<models::ProgrammeModel> programmes;
    for (const double endedHoursAgo : {72.0, 49.0, 47.0, -1.0}) {
        models::ProgrammeModel programme;
        programme.Text1 = "news.one";
        programme.Text2 = "Ended " + std::to_string(endedHoursAgo) + " hours ago";
        programme.Stop = clock_->UtcNow() - base::TimeSpan::FromHours(endedHoursAgo);
        programme.Start = programme.Stop - base::TimeSpan::FromHours(1);
        programmes.push_back(programme);
    }
    async::SyncWait(writer.SaveAllAsync(programmes, {}));
    auto job = Job<CutoffJob>();
    ASSERT_TRUE(job);

    EXPECT_TRUE(async::SyncWait(job->ExecuteAsync({})));

    EXPECT_EQ(Count("SELECT COUNT(*) FROM Programmes"), 2);
}

TEST_F(CoreServicesTest, TheRefreshJobsAskEveryPlaylistsContentAgain)
{
    PlaylistServer server;
    std::vector<base::Guid> playlists;
    auto store = provider_->Resolve<PlaylistRepository>();
    for (const char* name : {"One", "Two"}) {
        models::ServiceRecordK playlist;
        playlist.Text1 = name;
        playlist.Text3 = server.Address("/list.m3u");
        playlists.push_back(*async::SyncWait(store->SaveAsync(playlist, {})).Id);
    }
    auto messages = provider_->Resolve<base::Messenger>();
    std::mutex mutex;
    std::vector<std::optional<base::Guid>> refreshed;
    auto subscription = messages->Subscribe<PlaylistContentChangedMessage>(
        [&](const PlaylistContentChangedMessage& message) {
            std::lock_guard lock(mutex);
            refreshed.push_back(message.Playlist);
        });
    auto received = [&](std::size_t count) {
        return WaitUntil([&] {
            std::lock_guard lock(mutex);
            return refreshed.size() >= count;
        });
    };

    // The fan-out job asks for each playlist (through the task queue).
    EXPECT_TRUE(async::SyncWait(Job<FanOutRefreshJob>()->ExecuteAsync({})));
    ASSERT_TRUE(received(2));
    {
        std::lock_guard lock(mutex);
        std::set<std::optional<base::Guid>> asked(refreshed.begin(), refreshed.end());
        EXPECT_EQ(asked, (std::set<std::optional<base::Guid>>{playlists[0], playlists[1]}));
        refreshed.clear();
    }
    // The scheduled job asks once for all of them.
    EXPECT_TRUE(async::SyncWait(Job<ScheduledServiceJob>()->ExecuteAsync({})));
    ASSERT_TRUE(received(1));
    std::lock_guard lock(mutex);
    EXPECT_EQ(refreshed, (std::vector<std::optional<base::Guid>>{std::nullopt}));
}

TEST_F(CoreServicesTest, TheTriggerJobsImportThePlaylistsOfWaitingTextsAndNotices)
{
    PlaylistServer server;
    server.Set("/text.m3u", 200, kAttributePlaylist);
    server.Set("/notice.m3u", 200, kAttributePlaylist);
    auto store = provider_->Resolve<PlaylistRepository>();
    auto save = [&](const std::string& path) {
        models::ServiceRecordK playlist;
        playlist.Text1 = path;
        playlist.Text3 = server.Address(path);
        return *async::SyncWait(store->SaveAsync(playlist, {})).Id;
    };
    const auto byText = save("/text.m3u");
    const auto byNotice = save("/notice.m3u");
    // The coordinator listens to both triggers from the moment it exists.
    provider_->Resolve<AppCoordinator>();
    provider_->Resolve<PlaylistTextInbox>()->Submit(server.Address("/text.m3u"));
    provider_->Resolve<PlaylistPayloadInbox>()->Submit("{\"playlist\": \"" +
                                                          server.Address("/notice.m3u") + "\"}");
    auto lookup = provider_->Resolve<PlaylistRepository>();
    auto entries = [&](base::Guid playlist) {
        return async::SyncWait(lookup->GetEntriesAsync(playlist, {})).size();
    };

    EXPECT_TRUE(async::SyncWait(Job<QueuedServiceJobA>()->ExecuteAsync({})));
    ASSERT_TRUE(WaitUntil([&] { return entries(byText) == 3; }));
    EXPECT_EQ(entries(byNotice), 0u);

    EXPECT_TRUE(async::SyncWait(Job<QueuedServiceJobB>()->ExecuteAsync({})));
    ASSERT_TRUE(WaitUntil([&] { return entries(byNotice) == 3; }));
}

} // namespace
} // namespace tavlo::app::testing
