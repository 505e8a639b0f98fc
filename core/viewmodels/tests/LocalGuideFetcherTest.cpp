#include "GuideTestFixture.h"
#include "ScreenTestSupport.h"

#include "core/app/CoreServiceRegistration.h"
#include "core/app/guide/GuideCatalog.h"
#include "core/app/guide/GuideImporter.h"
#include "core/app/guide/GuideRefresher.h"
#include "core/app/playlists/AppCoordinator.h"
#include "core/app/playlists/PlaylistContent.h"
#include "core/app/tests/CoordinatorFixture.h"
#include "core/data/ProgrammeStore.h"
#include "core/ingest/ProgrammeGuideXmlParser.h"
#include "core/models/ProgrammeModelFields.h"
#include "core/viewmodels/guide/CustomGuideSettings.h"
#include "core/viewmodels/guide/LocalGuideFetcher.h"
#include "core/viewmodels/screens/EPGGridViewModel.h"
#include "core/viewmodels/screens/GeneralScreenRegistration.h"
#include "core/viewmodels/screens/SettingsCustomEpgViewModel.h"
#include "core/viewmodels/screens/SyncServices.h"
#include "net/HttpClient.h"
#include "platform/async/WaitOnThisThread.h"
#include "platform/base/LocalDay.h"
#include "platform/base/Logger.h"
#include "platform/base/Preferences.h"
#include "testing/GzipText.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

namespace tavlo::viewmodels {
namespace {

using app::testing::PlaylistServer;

// The whole application core over a temporary database, preferences in a temporary folder and
// a guide server on loopback; the clock stands at noon UTC.
class LocalGuideFetcherTest : public ::testing::Test {
protected:
    LocalGuideFetcherTest()
    {
        auto& services = screen_.services;
        services.AddInstance<base::IClock>(clock_);
        services.AddInstance<models::INotificationSink>(
            std::make_shared<app::testing::RecordingNotificationSink>());
        services.AddInstance<data::DatabaseOptions>(std::make_shared<data::LocalDatabaseOptions>(
            std::make_shared<testing::TempFolderSource>(dir_.Path())));
        services.AddInstance<base::Preferences>(
            std::make_shared<base::Preferences>(dir_.Path() / "preferences"));
        app::CoreServiceRegistration::AddCoreServices(services);
        GeneralScreenRegistration::AddGeneralScreens(services);
        // The grid's channel items: their now and next from the real guide stores; pictures
        // and linked records are not what these tests look at.
        services.AddFactory<ChannelItemViewModel>(
            di::Lifetime::Transient, [](di::ServiceProvider& p) {
                return std::make_shared<ChannelItemViewModel>(
                    std::make_shared<testing::FixedPictureAddress>(),
                    p.Resolve<GuideStoreServices>(), std::make_shared<testing::NoLinkedRecords>());
            });
        screen_.Build();
    }

    template <typename T> std::shared_ptr<T> Resolve() { return screen_.Resolve<T>(); }

    // `count` hour-long programmes from midnight on for each channel, titled "<channel> <n>".
    std::string Guide(const std::vector<std::string>& channels, int count) const
    {
        return testing::XmlTvGuide(clock_->UtcNow().LocalMidnightUtc(), channels, count,
                                   base::TimeSpan::FromHours(1));
    }

    // Channels of 24 programmes each, enough for more than `batches` batches of the importer,
    // and "news.one" last.
    static std::vector<std::string> ChannelsForBatches(std::size_t batches)
    {
        const auto bulk = batches * app::GuideImporter::kBatchSize / 24 + 1;
        std::vector<std::string> channels;
        for (std::size_t n = 0; n < bulk; ++n)
            channels.push_back("bulk." + std::to_string(n));
        channels.push_back("news.one");
        return channels;
    }

    // Adds the test playlist through the coordinator; answers its channels' group.
    base::Guid AddPlaylist()
    {
        server_.Set("/list.m3u", 200, app::testing::kAttributePlaylist);
        models::ServiceRecordK playlist;
        playlist.Text1 = "Guide test";
        playlist.Text3 = server_.Address("/list.m3u");
        playlist.Integer = app::kPlaylistModeAdded;
        playlist = testing::Wait(Resolve<app::PlaylistRepository>()->SaveAsync(playlist, {}));
        testing::Wait(Resolve<app::AppCoordinator>()->AddOrReloadAsync(playlist, {}));
        auto entries =
            testing::Wait(Resolve<app::PlaylistRepository>()->GetEntriesAsync(*playlist.Id, {}));
        for (const auto& entry : entries)
            if (entry.Text4 == "news.one")
                return *entry.OwnerKey;
        throw std::runtime_error("the playlist has no channel news.one");
    }

    // Saves a custom guide through the settings form's view model.
    void AddGuideThroughTheForm(const std::string& path)
    {
        auto form = Resolve<SettingsCustomEpgViewModel>();
        form->SetName("My guide");
        form->SetAddress(server_.Address(path));
        form->SetSelectedFirstChoice(GuideFileType::Gz);
        form->SetSelectedSecondChoice(ingest::RefreshInterval::Daily);
        testing::Wait(form->SaveAsync({}));
    }

    // Every custom guide was last imported two days ago.
    void MakeEveryGuideDue()
    {
        auto catalog = Resolve<app::GuideCatalog>();
        for (const auto& guide : catalog->CustomGuides())
            catalog->MarkRefreshed(guide.Key, clock_->UtcNow() - base::TimeSpan::FromDays(2));
    }

    std::vector<std::string> TitlesToday(const std::string& channel)
    {
        auto programmes = testing::Wait(Resolve<IGuideReader>()->GetProgrammesAsync(channel, {}));
        std::vector<std::string> titles;
        for (const auto& programme : programmes.value_or(std::vector<models::ProgrammeModel>{}))
            titles.push_back(ProgrammeTitle(programme).value_or(""));
        return titles;
    }
    std::int64_t CacheSize()
    {
        return Resolve<data::DatabaseProvider>()->GetConnection().Scalar("PRAGMA cache_size");
    }
    std::int64_t StoredProgrammes()
    {
        return Resolve<data::DatabaseProvider>()->GetConnection().Scalar(
            "SELECT COUNT(*) FROM Programmes");
    }

    tavlo::testing::ScopedTimeZone zone_{"UTC"};
    tavlo::testing::TempDir dir_;
    std::shared_ptr<base::ManualClock> clock_ = std::make_shared<base::ManualClock>(
        base::DateTime(2026, 3, 10, 12, 0, 0, base::DateTimeKind::Utc));
    PlaylistServer server_;
    testing::ScreenServices screen_;
};

TEST_F(LocalGuideFetcherTest, AGzippedCustomGuideReachesTheStoreAndTheGuideGrid)
{
    const auto group = AddPlaylist();
    server_.Set("/guide.xml.gz", 200,
                tavlo::testing::GzipText(Guide({"news.one", "news.two", "elsewhere"}, 24)));

    AddGuideThroughTheForm("/guide.xml.gz");

    // Through the programme store: today's programmes of the playlist's channels.
    const auto titles = TitlesToday("news.one");
    ASSERT_EQ(titles.size(), 24u);
    EXPECT_EQ(titles.front(), "news.one 0");
    EXPECT_EQ(TitlesToday("news.two").size(), 24u);

    // Through the guide grid: both channels of the group, each with its row of programmes.
    auto recordings = std::make_shared<testing::FakeRecordings>();
    auto downloads = Resolve<app::StoredDownloads>();
    auto guide = Resolve<GuideStoreServices>();
    auto grid = std::make_shared<EPGGridViewModel>(
        screen_.logs, Resolve<mvvm::NavigationService>(), recordings, recordings, recordings,
        downloads, downloads, guide, guide, guide, Resolve<IGuideFetcher>(), guide, guide,
        screen_.dialogs, std::make_shared<testing::FakeOpenService>(),
        std::make_shared<testing::FakeActionPresenter>(), *screen_.provider, clock_);
    grid->Prepare(ScreenParameter{group});
    testing::Wait(grid->InitializeAsync());
    ASSERT_EQ(grid->Channels().Count(), 2u);
    ASSERT_EQ(grid->ProgrammeRows().Count(), 2u);
    EXPECT_EQ(grid->ProgrammeRows()[0]->Programmes().size(), 24u);

    // The grid's own update asks the fetcher, which answers the stored rows with their keys:
    // storing them again adds nothing.
    const auto before = StoredProgrammes();
    testing::Wait(grid->UpdateGuideAsync({}));
    EXPECT_EQ(StoredProgrammes(), before);
    grid->DetachChangeHandler();
}

TEST_F(LocalGuideFetcherTest, AGuideThatFailsKeepsItsEarlierProgrammes)
{
    AddPlaylist();
    server_.Set("/guide.xml", 200, Guide({"news.one"}, 10));
    AddGuideThroughTheForm("/guide.xml");
    ASSERT_EQ(TitlesToday("news.one").size(), 10u);
    auto refresher = Resolve<app::GuideRefresher>();

    struct Failure {
        const char* Name;
        int Status;
        std::string Body;
    };
    const std::string whole = tavlo::testing::GzipText(Guide({"news.one"}, 12));
    // Fails after more than two batches were written.
    const std::string large = Guide(ChannelsForBatches(3), 24);
    const std::vector<Failure> failures{
        {"server error", 500, "down"},
        {"cut-off gzip", 200, whole.substr(0, whole.size() / 2)},
        {"malformed document", 200, Guide({"news.one"}, 12).substr(0, 900) + "<<"},
        {"malformed after several batches", 200, large.substr(0, large.size() * 9 / 10) + "<<"},
    };
    const auto cacheSize = CacheSize();
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.Name);
        server_.Set("/guide.xml", failure.Status, failure.Body);
        MakeEveryGuideDue();
        const auto failed = testing::Wait(refresher->RefreshDueAsync({}));
        EXPECT_EQ(failed.size(), 1u);
        EXPECT_EQ(StoredProgrammes(), 10);
        EXPECT_EQ(CacheSize(), cacheSize);
        EXPECT_EQ(TitlesToday("news.one").size(), 10u);
    }

    // A good guide then replaces the earlier programmes of that source.
    server_.Set("/guide.xml", 200, whole);
    MakeEveryGuideDue();
    EXPECT_TRUE(testing::Wait(refresher->RefreshDueAsync({})).empty());
    EXPECT_EQ(StoredProgrammes(), 12);
    EXPECT_EQ(TitlesToday("news.one").size(), 12u);
    // Imported, the guide is not asked for again before its interval passes.
    server_.Set("/guide.xml", 500, "down");
    EXPECT_TRUE(testing::Wait(refresher->RefreshDueAsync({})).empty());
    EXPECT_EQ(StoredProgrammes(), 12);
}

// The guide is read as it downloads: what the reader takes in before the transfer ends must not
// be stored as the guide when the transfer fails, and a reader that fails early must end a
// transfer that is still sending.
TEST_F(LocalGuideFetcherTest, AGuideReadAsItDownloadsIsStoredOnlyWhenTheDownloadEndsWell)
{
    AddPlaylist();
    server_.Set("/guide.xml", 200, Guide({"news.one"}, 10));
    AddGuideThroughTheForm("/guide.xml");
    ASSERT_EQ(StoredProgrammes(), 10);
    auto refresher = Resolve<app::GuideRefresher>();

    struct Transfer {
        const char* Name;
        std::string Body;
        std::optional<std::size_t> CutAt;
    };
    const std::string document = Guide({"news.one"}, 12);
    const std::vector<Transfer> transfers{
        // A whole document (white space may follow it), but the connection breaks after it.
        {"cut where the document ends", document + std::string(4096, ' '), document.size()},
        // Far more than the download hands the reader ahead of its reading.
        {"malformed at the start of a large body", "<tv><<" + std::string(16 << 20, ' '),
         std::nullopt},
    };
    for (const auto& transfer : transfers) {
        SCOPED_TRACE(transfer.Name);
        server_.SetStreamed("/guide.xml", transfer.Body, 64 * 1024, transfer.CutAt);
        MakeEveryGuideDue();
        const auto failed = testing::Wait(refresher->RefreshDueAsync({}));
        EXPECT_EQ(failed.size(), 1u);
        EXPECT_EQ(StoredProgrammes(), 10);
        EXPECT_EQ(TitlesToday("news.one").size(), 10u);
    }

    // The same document, whole, replaces the earlier programmes.
    server_.SetStreamed("/guide.xml", document + std::string(4096, ' '), 64 * 1024);
    MakeEveryGuideDue();
    EXPECT_TRUE(testing::Wait(refresher->RefreshDueAsync({})).empty());
    EXPECT_EQ(StoredProgrammes(), 12);
}

TEST_F(LocalGuideFetcherTest, ALargeGuideIsStoredInBatchesUnderItsChannels)
{
    AddPlaylist();
    // More than two batches.
    const auto channels = ChannelsForBatches(2);
    server_.Set("/big.xml.gz", 200, tavlo::testing::GzipText(Guide(channels, 24)));
    const auto cacheSize = CacheSize();

    AddGuideThroughTheForm("/big.xml.gz");

    EXPECT_EQ(StoredProgrammes(), static_cast<std::int64_t>(channels.size()) * 24);
    EXPECT_EQ(TitlesToday(channels[channels.size() - 2]).size(), 24u);
    // The import worked with a page cache of its own and gave the connection's back.
    EXPECT_EQ(CacheSize(), cacheSize);
    EXPECT_EQ(Resolve<data::DatabaseProvider>()->GetConnection().Scalar(
                  "SELECT COUNT(*) FROM Programmes WHERE Text1 LIKE 'pending:%'"),
              0);
}

// Reads with the real parser and, once `pauseAfter` programmes were handed on, waits until the
// test lets it go on.
class PausingParser : public ingest::IProgrammeGuideXmlParser {
public:
    PausingParser(std::shared_ptr<ingest::IProgrammeGuideXmlParser> inner, std::size_t pauseAfter)
        : inner_(std::move(inner)), pauseAfter_(pauseAfter)
    {}

    void Read(ingest::GuideXmlReader& reader, const ingest::GuideProgrammeSink& sink,
              ingest::ParseReport* report) const override
    {
        std::size_t handed = 0;
        inner_->Read(
            reader,
            [&](ingest::GuideProgramme&& programme) {
                sink(std::move(programme));
                if (++handed != pauseAfter_)
                    return;
                std::unique_lock lock(mutex_);
                paused_ = true;
                changed_.notify_all();
                changed_.wait(lock, [this] { return resumed_; });
            },
            report);
    }
    std::vector<ingest::GuideProgramme> Parse(ingest::GuideXmlReader& reader,
                                              ingest::ParseReport* report) const override
    {
        return inner_->Parse(reader, report);
    }
    async::Task<std::vector<ingest::GuideProgramme>>
    ParseAsync(std::shared_ptr<std::istream> stream, async::CancellationToken token) const override
    {
        return inner_->ParseAsync(std::move(stream), std::move(token));
    }
    async::Task<std::vector<ingest::GuideProgramme>>
    ParseAsync(std::shared_ptr<ingest::GuideXmlReader> reader,
               async::CancellationToken token) const override
    {
        return inner_->ParseAsync(std::move(reader), std::move(token));
    }

    void WaitUntilPaused() const
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return paused_; });
    }
    void Resume() const
    {
        std::lock_guard lock(mutex_);
        resumed_ = true;
        changed_.notify_all();
    }

private:
    std::shared_ptr<ingest::IProgrammeGuideXmlParser> inner_;
    std::size_t pauseAfter_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    mutable bool paused_ = false;
    mutable bool resumed_ = false;
};

TEST_F(LocalGuideFetcherTest, ReadersSeeTheEarlierProgrammesUntilTheWholeGuideIsIn)
{
    AddPlaylist();
    server_.Set("/guide.xml", 200, Guide({"news.one"}, 10));
    AddGuideThroughTheForm("/guide.xml");
    ASSERT_EQ(StoredProgrammes(), 10);
    const auto source = Resolve<app::GuideCatalog>()->CustomGuides().at(0);

    const auto channels = ChannelsForBatches(5);
    const auto file = dir_.Path() / "large-guide.xml";
    std::ofstream(file) << Guide(channels, 24);
    // Paused once five batches were handed over: with two waiting at most, the writer has
    // written at least two of them.
    auto parser = std::make_shared<PausingParser>(Resolve<ingest::IProgrammeGuideXmlParser>(),
                                                  5 * app::GuideImporter::kBatchSize);
    auto importer = std::make_shared<app::GuideImporter>(Resolve<net::HttpClient>(), parser,
                                                         Resolve<data::DatabaseProvider>(), clock_,
                                                         Resolve<base::ILoggerFactory>());
    std::int64_t imported = 0;
    std::thread importing(
        [&] { imported = async::WaitOnThisThread(importer->ImportFileAsync(file, source, {})); });
    parser->WaitUntilPaused();

    EXPECT_EQ(StoredProgrammes(), 10);
    EXPECT_EQ(TitlesToday("news.one").size(), 10u);
    EXPECT_TRUE(TitlesToday("bulk.0").empty());

    parser->Resume();
    importing.join();
    const auto expected = static_cast<std::int64_t>(channels.size()) * 24;
    EXPECT_EQ(imported, expected);
    EXPECT_EQ(StoredProgrammes(), expected);
    EXPECT_EQ(TitlesToday("news.one").size(), 24u);
    EXPECT_EQ(TitlesToday("bulk.0").size(), 24u);
}

TEST_F(LocalGuideFetcherTest, AnXtreamCodesPlaylistBringsItsServersGuide)
{
    server_.Set("/get.php", 200, app::testing::kAttributePlaylist);
    server_.Set("/xmltv.php", 200, Guide({"news.one", "news.two"}, 6));
    models::ServiceRecordK playlist;
    playlist.Text1 = "Account";
    playlist.Text3 = server_.Address("/get.php?username=ann&password=pw&type=m3u_plus&output=ts");
    playlist.Integer = app::kPlaylistModeAdded;
    playlist = testing::Wait(Resolve<app::PlaylistRepository>()->SaveAsync(playlist, {}));
    testing::Wait(Resolve<app::AppCoordinator>()->AddOrReloadAsync(playlist, {}));
    const auto from = clock_->UtcNow().LocalMidnightUtc();

    auto fetched = testing::Wait(Resolve<IGuideFetcher>()->FetchGuideAsync(
        {"news.one"}, from, from + base::TimeSpan::FromHours(3), {}));

    // The account's credentials reach the guide address as they stood in the playlist's.
    const auto params = server_.ParamsOf("/xmltv.php");
    EXPECT_EQ(params.find("username")->second, "ann");
    EXPECT_EQ(params.find("password")->second, "pw");
    // Only the asked channel, only the asked window; both channels are stored.
    ASSERT_TRUE(fetched && fetched->Programmes);
    ASSERT_EQ(fetched->Programmes->size(), 3u);
    for (const auto& programme : *fetched->Programmes) {
        EXPECT_EQ(programme.Text1, "news.one");
        EXPECT_TRUE(programme.Id);
    }
    EXPECT_EQ(StoredProgrammes(), 12);
}

TEST_F(LocalGuideFetcherTest, ThePeriodicSynchronisationReadsTheUsersGuides)
{
    const auto playlist = AddPlaylist();
    server_.Set("/guide.xml", 200, Guide({"news.one", "news.two"}, 4));
    AddGuideThroughTheForm("/guide.xml");
    auto subjects = Resolve<ISyncSubjectSource>();
    auto entries = Resolve<ISyncEntrySource>();

    // The live channels that name a guide key; the series entry names none.
    auto items = testing::Wait(subjects->GetSubjectsAsync(clock_->UtcNow(), playlist, {}));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(testing::Wait(subjects->GetSubjectsAsync(clock_->UtcNow(), base::Guid::NewGuid(), {}))
                  .size(),
              0u);

    const auto today = base::LocalDay::Containing(clock_->UtcNow());
    auto fetched =
        testing::Wait(entries->FetchEntriesAsync(items, today.StartUtc, today.EndUtc, {}));
    ASSERT_TRUE(fetched && fetched->Data);
    ASSERT_EQ(fetched->Data->size(), 2u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ((*fetched->Data)[i].first, items[i].Text4);
        EXPECT_EQ((*fetched->Data)[i].second.size(), 4u);
    }
    // Storing what the synchronisation fetched adds no rows.
    std::vector<SyncEntry> all;
    for (auto& group : *fetched->Data)
        all.insert(all.end(), group.second.begin(), group.second.end());
    testing::Wait(Resolve<ISyncEntryStore>()->StoreEntriesAsync(all, {}));
    EXPECT_EQ(StoredProgrammes(), 8);
}

TEST(CustomGuideSettingsTest, NumbersFollowTheHighestStoredGuide)
{
    tavlo::testing::TempDir dir;
    auto preferences = std::make_shared<base::Preferences>(dir.Path() / "preferences");
    auto catalog = std::make_shared<app::GuideCatalog>(preferences, nullptr);
    CustomGuideSettings settings(catalog, nullptr, nullptr,
                                 std::make_shared<base::RecordingLoggerFactory>());
    EXPECT_EQ(settings.GetNumber(), 1);
    for (const char* key : {"custom-guide-4", "custom-guide-2", "other-7", "custom-guide-x"}) {
        app::GuideSource guide;
        guide.Key = key;
        guide.Name = "Guide";
        guide.Address = "http://127.0.0.1:9/g.xml";
        catalog->AddCustomGuide(guide);
    }
    EXPECT_EQ(settings.GetNumber(), 5);
    // The list survives a restart.
    auto again = std::make_shared<app::GuideCatalog>(
        std::make_shared<base::Preferences>(dir.Path() / "preferences"), nullptr);
    EXPECT_EQ(again->CustomGuides().size(), 4u);

    // A damaged list keeps its readable entries; one that is not a list reads as empty.
    base::Preferences(dir.Path() / "preferences")
        .Set(app::GuideCatalog::kCustomGuidesKey,
             R"([{"key": 5, "address": "http://a"}, {"key": "custom-guide-9", "address": 3},
                 {"key": "custom-guide-7", "name": "B", "address": "http://b", "interval": 9}])");
    auto damaged =
        app::GuideCatalog(std::make_shared<base::Preferences>(dir.Path() / "preferences"), nullptr);
    const auto readable = damaged.CustomGuides();
    ASSERT_EQ(readable.size(), 1u);
    EXPECT_EQ(readable[0].Key, "custom-guide-7");
    EXPECT_EQ(readable[0].Interval, ingest::RefreshInterval::Daily);
    base::Preferences(dir.Path() / "preferences").Set(app::GuideCatalog::kCustomGuidesKey, "{");
    EXPECT_TRUE(
        app::GuideCatalog(std::make_shared<base::Preferences>(dir.Path() / "preferences"), nullptr)
            .CustomGuides()
            .empty());
}

} // namespace
} // namespace tavlo::viewmodels
