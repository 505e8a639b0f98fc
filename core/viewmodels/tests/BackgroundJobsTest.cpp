/*
 * Runs the core's background jobs one at a time and checks what each leaves behind in the
 * database, the download managers or the change messages. Some jobs hand their work to the task
 * queue and answer before it is done, so those tests drain the queue before they look; others
 * finish their work before they answer and are checked at once. Imports that the coordinator
 * starts by itself are awaited by polling the stored entries. The fixture records the playlist
 * change messages from the moment the application is built.
 */
#include "RegisteredAppFixture.h"

#include "core/app/jobs/BackgroundJobs.h"
#include "core/app/jobs/DownloadServices.h"
#include "core/app/jobs/JobServices.h"
#include "core/app/playlists/AppCoordinator.h"
#include "core/app/playlists/ContentRefresher.h"
#include "core/app/playlists/PlaylistRepository.h"
#include "core/app/playlists/PlaylistTriggers.h"
#include "core/app/tests/CoordinatorFixture.h"
#include "core/data/LocalStore12.h"
#include "core/data/ProgrammeDataService.h"
#include "core/models/PlaylistRecordFields.h"
#include "net/BackgroundDownloadManager.h"
#include "net/QueuedTaskProcessor.h"
#include "net/ScheduleBackgroundDownloadManager.h"
#include "platform/base/Messenger.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace tavlo::viewmodels {
namespace {

using testing::Wait;

// A tail for the shared playlist text and no playlist by itself: it has no header line, and it
// adds one entry to the three already there.
constexpr const char* kWeather = "#EXTINF:-1 tvg-id=\"weather\" group-title=\"News\",Weather\n"
                                 "http://streams.test/weather\n";

// Each of the core's background jobs, taken from the application's registration and run once
// against a temporary database and a loopback playlist server, as the job manager runs it.
class BackgroundJobsTest : public ::testing::Test {
protected:
    // The subscription is made before a test adds its first playlist, so messages from those
    // imports are recorded too.
    BackgroundJobsTest()
    {
        app_.Build();
        changes_ = Resolve<base::Messenger>()->Subscribe<app::PlaylistContentChangedMessage>(
            [this](const app::PlaylistContentChangedMessage& message) {
                // The list is guarded because a message may be published on a thread other than
                // the test's.
                std::lock_guard lock(mutex_);
                changed_.push_back(message.Playlist);
            });
    }

    template <typename T> std::shared_ptr<T> Resolve() { return app_.Resolve<T>(); }

    // Runs the job as the manager does and answers what it answered.
    template <typename TJob> bool Run()
    {
        // The call goes through the job interface, as the manager's would. The answer is the job's
        // own and does not say that work it queued is finished.
        return Wait(
            std::static_pointer_cast<models::IBackgroundJob>(Resolve<TJob>())->ExecuteAsync({}));
    }

    models::ServiceRecordK AddPlaylist(const std::string& path, const std::string& body)
    {
        // The text is served before the playlist is added, because adding reads it. The record is
        // then read back from the store so that it has its id; value() throws if nothing was
        // stored.
        server_.Set(path, 200, body);
        app_.AddPlaylist(server_.Address(path));
        return StoredPlaylist(server_.Address(path)).value();
    }
    std::optional<models::ServiceRecordK> StoredPlaylist(const std::string& address)
    {
        return Wait(Resolve<app::PlaylistRepository>()->FindByAddressAsync(address, {}));
    }
    // Gives 0 both for an address that is not stored and for a playlist without entries, so it can
    // be polled while an import is still under way.
    std::size_t EntriesOf(const std::string& address)
    {
        const auto playlist = StoredPlaylist(address);
        if (!playlist)
            return 0;
        return Wait(Resolve<app::PlaylistRepository>()->GetEntriesAsync(*playlist->Id, {})).size();
    }
    // An empty argument matches only a message that names no playlist, the form used to speak of
    // all playlists; it is not a wildcard.
    bool Changed(std::optional<base::Guid> playlist)
    {
        std::lock_guard lock(mutex_);
        return std::find(changed_.begin(), changed_.end(), playlist) != changed_.end();
    }
    // Waits until the task queue has done what a job handed it: the queue awaits its items
    // one at a time in order, so a marker queued after them runs once they are done.
    void DrainQueue()
    {
        // Shared with the marker, which may still run after this function has given up waiting.
        auto done = std::make_shared<std::atomic<bool>>(false);
        net::QueuedTaskProcessor::WorkItem marker;
        marker.First = MarkDone(done);
        marker.Id = base::Guid::NewGuid();
        marker.Second = "the test's marker";
        Resolve<net::QueuedTaskProcessor>()->Enqueue(std::move(marker));
        // A failed assertion here leaves only this helper; the calling test goes on and fails on
        // its own checks as well.
        ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return done->load(); }));
    }
    static async::Task<void> MarkDone(std::shared_ptr<std::atomic<bool>> done)
    {
        *done = true;
        co_return;
    }
    // Waits for an import the coordinator starts on its own when a trigger raises an address.
    static bool Eventually(const std::function<bool()>& done)
    {
        return tavlo::testing::PumpMainUntil(done);
    }
    // Reads the table with plain SQL, past the services.
    std::int64_t Count(const std::string& sql)
    {
        return Resolve<data::DatabaseProvider>()->GetConnection().Scalar(sql);
    }

    app::testing::PlaylistServer server_;
    testing::RegisteredApp app_;
    std::mutex mutex_;
    std::vector<std::optional<base::Guid>> changed_;
    // Declared last, so it is destroyed before the mutex and the list that its callback uses.
    base::Subscription changes_;
};

TEST_F(BackgroundJobsTest, TheFanOutRefreshTellsTheListsOfEveryPlaylistToReadAgain)
{
    const auto first = AddPlaylist("/first.m3u", app::testing::kAttributePlaylist);
    const auto second = AddPlaylist("/second.m3u", app::testing::kAttributePlaylist);
    {
        // Adding the playlists may already have announced them; without this the checks below
        // could pass on those older messages.
        std::lock_guard lock(mutex_);
        changed_.clear();
    }
    EXPECT_TRUE(Run<app::FanOutRefreshJob>());
    DrainQueue();
    EXPECT_TRUE(Changed(first.Id));
    EXPECT_TRUE(Changed(second.Id));
}

TEST_F(BackgroundJobsTest, TheScheduledRefreshTellsTheListsOfAllPlaylistsAtOnce)
{
    EXPECT_TRUE(Run<app::ScheduledServiceJob>());
    EXPECT_TRUE(Changed(std::nullopt)) << "the scheduled job does its work before it answers";
}

TEST_F(BackgroundJobsTest, TheDefaultRecordsAreWrittenWhenMissingAndKeptWhenThere)
{
    auto records = Resolve<app::ISettingsRecords>();
    // Shows that the record found later was written by the job and not by the application's start.
    ASSERT_FALSE(Wait(records->GetRecordAsync(models::kRecordFKindPair, {})));
    EXPECT_TRUE(Run<app::DefaultRecordsJob>());
    DrainQueue();
    const auto pair = Wait(records->GetRecordAsync(models::kRecordFKindPair, {}));
    ASSERT_TRUE(pair);
    // The type is asserted first, since std::get throws when the variant holds another one.
    ASSERT_TRUE(std::holds_alternative<models::IntegerPair>(pair->Value));
    EXPECT_EQ(std::get<models::IntegerPair>(pair->Value).First, 10);
    EXPECT_EQ(std::get<models::IntegerPair>(pair->Value).Second, 10);
    const auto folder = Wait(records->GetRecordAsync(models::kRecordFKindSnapshot, {}));
    ASSERT_TRUE(folder);
    ASSERT_TRUE(std::holds_alternative<models::ServiceRecordL>(folder->Value));
    // Only checked for being filled; a missing text and an empty one fail alike.
    EXPECT_FALSE(std::get<models::ServiceRecordL>(folder->Value).Text1.value_or("").empty());

    // A second run finds both and writes nothing.
    auto rows = Resolve<data::LocalStore12>();
    // The whole store is counted, so the pair and the folder must be its only rows.
    const auto stored = Wait(rows->GetAllAsync()).size();
    EXPECT_EQ(stored, 2u);
    EXPECT_TRUE(Run<app::DefaultRecordsJob>());
    DrainQueue();
    EXPECT_EQ(Wait(rows->GetAllAsync()).size(), stored);
}

TEST_F(BackgroundJobsTest, TheAutoReloadReloadsOnlyThePlaylistsWhoseIntervalHasPassed)
{
    auto due = AddPlaylist("/due.m3u", app::testing::kAttributePlaylist);
    auto fresh = AddPlaylist("/fresh.m3u", app::testing::kAttributePlaylist);
    auto repository = Resolve<app::PlaylistRepository>();
    // Both reload daily; a day and an hour later the due one was loaded then, the fresh one an
    // hour ago.
    app_.clock->Advance(base::TimeSpan::FromHours(25));
    models::ReloadPeriod(due) = 0;
    models::ReloadPeriod(fresh) = 0;
    // After the clock has moved, the due playlist was loaded 25 hours ago, past its daily interval
    // of 24, and this sets the other one to 1 hour ago. Both changes are local until they are
    // saved below.
    models::LastLoaded(fresh) = app_.clock->UtcNow() - base::TimeSpan::FromHours(1);
    Wait(repository->SaveAsync(due, {}));
    Wait(repository->SaveAsync(fresh, {}));
    // Both addresses serve the longer text, so a playlist still showing three entries was not
    // reloaded, and one showing 3 + 1 = 4 was.
    const std::string changed = std::string(app::testing::kAttributePlaylist) + kWeather;
    server_.Set("/due.m3u", 200, changed);
    server_.Set("/fresh.m3u", 200, changed);

    EXPECT_TRUE(Run<app::PlaylistAutoReloadJob>());
    DrainQueue();

    EXPECT_EQ(EntriesOf(server_.Address("/due.m3u")), 4u);
    EXPECT_EQ(EntriesOf(server_.Address("/fresh.m3u")), 3u);
}

TEST_F(BackgroundJobsTest, TheTriggerJobsImportTheWaitingPlaylists)
{
    // Two playlists the user keeps whose content is not read yet; nothing has made the
    // coordinator, which imports what the inboxes raise, before the jobs run.
    for (const char* path : {"/opened.m3u", "/noticed.m3u"}) {
        server_.Set(path, 200, app::testing::kAttributePlaylist);
        models::ServiceRecordK playlist;
        playlist.Text1 = path;
        playlist.Text3 = server_.Address(path);
        playlist.Integer = app::kPlaylistModeAdded;
        // Saved straight through the repository, which stores the playlist without reading its
        // content, so both start with no entries. AddPlaylist would import them at once.
        Wait(Resolve<app::PlaylistRepository>()->SaveAsync(playlist, {}));
    }
    // The two inboxes take different forms: this one the bare address, the other a JSON object
    // that holds it under "playlist".
    Resolve<app::PlaylistTextInbox>()->Submit(server_.Address("/opened.m3u"));
    Resolve<app::PlaylistPayloadInbox>()->Submit("{\"playlist\":\"" +
                                                 server_.Address("/noticed.m3u") + "\"}");

    EXPECT_TRUE(Run<app::QueuedServiceJobA>());
    EXPECT_TRUE(Eventually([&] { return EntriesOf(server_.Address("/opened.m3u")) == 3u; }));
    EXPECT_EQ(EntriesOf(server_.Address("/noticed.m3u")), 0u) << "each job its own inbox";

    EXPECT_TRUE(Run<app::QueuedServiceJobB>());
    EXPECT_TRUE(Eventually([&] { return EntriesOf(server_.Address("/noticed.m3u")) == 3u; }));
}

TEST_F(BackgroundJobsTest, TheHandOffGivesPlainDownloadsAndRecordingsToTheirManagers)
{
    auto saver = Resolve<app::IDownloadSaver>();
    models::DownloadModel plain;
    plain.Text1 = "plain-key";
    plain.Text2 = (app_.dir.Path() / "film.mp4").string();
    plain.Text3 = "http://streams.test/movie/film.mp4";
    plain.State = 1;
    Wait(saver->SaveAsync(plain, {}, true));
    models::DownloadModel recording;
    recording.Text1 = "recording-key";
    recording.Text2 = (app_.dir.Path() / "news.ts").string();
    recording.Text3 = "http://streams.test/news1";
    recording.State = 0;
    // The recording has a start and a stop ahead of the test's clock, while the plain download has
    // neither.
    recording.ScheduledStart = app_.clock->UtcNow() + base::TimeSpan::FromHours(1);
    recording.ScheduledStop = app_.clock->UtcNow() + base::TimeSpan::FromHours(2);
    Wait(saver->SaveAsync(recording, {}, true));

    EXPECT_TRUE(Run<app::SplitKeyHandOffJob>());
    DrainQueue();

    auto downloads = Resolve<net::IBackgroundDownloadManager>();
    auto recordings = Resolve<net::IScheduleBackgroundDownloadManager>();
    EXPECT_TRUE(downloads->GetDownloadRequest("http://streams.test/movie/film.mp4"));
    EXPECT_TRUE(recordings->GetDownloadRequest("http://streams.test/news1"));
    // The crossed lookups show that each download went to one manager only and not to both.
    EXPECT_FALSE(downloads->GetDownloadRequest("http://streams.test/news1"));
    EXPECT_FALSE(recordings->GetDownloadRequest("http://streams.test/movie/film.mp4"));
}

TEST_F(BackgroundJobsTest, TheCutoffRemovesProgrammesThatEndedMoreThanTwoDaysAgo)
{
    auto programmes = Resolve<data::ProgrammeDataService>();
    const auto now = app_.clock->UtcNow();
    // Hours since the programme ended, with the limit at 48: 72 is past it and is removed, 47 is
    // just inside and stays, and -1 gives now + 1 hour, a programme still on air, which stays too.
    // Two of the three rows are left.
    for (const double endedHoursAgo : {72.0, 47.0, -1.0}) {
        models::ProgrammeModel programme;
        programme.Text1 = "news.one";
        programme.Text2 = std::to_string(endedHoursAgo);
        programme.Stop = now - base::TimeSpan::FromHours(endedHoursAgo);
        programme.Start = programme.Stop - base::TimeSpan::FromHours(1);
        Wait(programmes->SaveAsync(programme, {}, true));
    }

    EXPECT_TRUE(Run<app::CutoffJob>());

    EXPECT_EQ(Count("SELECT COUNT(*) FROM Programmes"), 2);
}

} // namespace
} // namespace tavlo::viewmodels
