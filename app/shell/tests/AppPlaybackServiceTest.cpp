/*
 * Runs the playback service on a local database in a temporary folder, with a recording engine, a
 * clock set by hand and settings that can fail. A test either passes a request to PlayAsync or
 * chooses a channel, which travels through the player to the engine. The results are read from the
 * link store, the announcements and the restarter. Stamps from the clock order the recents, so
 * later plays need later minutes, and queued work must be pumped before its result is checked.
 */
#include "app/shell/player/AppPlaybackService.h"

#include "app/shell/player/EngineRestartAdapter.h"
#include "app/shell/player/PlaybackAddressConverter.h"
#include "core/app/PlaybackRestarter.h"
#include "core/app/jobs/JobServices.h"
#include "core/data/DataService.h"
#include "core/data/DataServiceCoordinator.h"
#include "core/data/LocalDatabase.h"
#include "core/data/LocalDatabaseOptions.h"
#include "core/data/LocalStore10.h"
#include "core/data/Mapper.h"
#include "core/models/ChannelModelFields.h"
#include "core/models/CompositeReference.h"
#include "core/models/ServiceRecords.h"
#include "platform/async/MainThread.h"
#include "platform/async/SyncWait.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "player/AppPlayerViewModel.h"
#include "testing/TempDir.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavlo::shell {
namespace {

using base::DateTime;
using base::DateTimeKind;
using models::ChannelModel;

class FolderSource : public data::DatabaseFolderSource {
public:
    explicit FolderSource(std::filesystem::path folder) : folder_(std::move(folder)) {}
    std::filesystem::path DatabaseFolder() const override { return folder_; }
    std::filesystem::path folder_;
};

// The recents settings: the pair record when one is set; a read that fails when asked to.
class PairSettings : public app::ISettingsRecords {
public:
    async::Task<std::optional<models::ServiceRecordF>>
    GetRecordAsync(std::int32_t kind, async::CancellationToken) override
    {
        // Comes before the look at the pair, so the read fails whether or not numbers are set.
        if (fails)
            throw std::runtime_error("settings unreadable");
        // A pair that is not set is answered like a record that was never stored, which leads the
        // service to its default numbers.
        if (kind != models::kRecordFKindPair || !pair)
            co_return std::nullopt;
        models::ServiceRecordF record;
        record.Kind = kind;
        record.Value = *pair;
        co_return record;
    }
    async::Task<void> SaveRecordsAsync(std::vector<models::ServiceRecordF>,
                                       async::CancellationToken) override
    {
        co_return;
    }

    std::optional<models::IntegerPair> pair;
    bool fails = false;
};

// Records what the player is asked to do; playing and the source are set by the test.
class RecordingEngine : public player::IPlayerEngine {
public:
    bool IsPlaying() const override { return playing; }
    const std::optional<std::string>& CurrentSource() const override { return source; }
    // Sets the source as a player would but leaves playing alone, so IsPlaying stays false until a
    // test changes it.
    void Play(const std::string& address) override
    {
        played.push_back(address);
        source = address;
    }
    void Resume() override { ++resumes; }
    void Pause() override {}
    void Stop() override {}
    void Seek(base::TimeSpan, bool) override {}
    void CycleAspectMode() override {}

    bool playing = false;
    std::optional<std::string> source;
    std::vector<std::string> played;
    int resumes = 0;
};

class AppPlaybackServiceTest : public ::testing::Test {
protected:
    AppPlaybackServiceTest()
    {
        AppPlaybackService::Services parts;
        parts.Recents = recents_;
        parts.Settings = settings_;
        parts.Messenger = messenger_;
        parts.Restarter = restarter_;
        parts.RestartSeam = seam_;
        parts.Engine = engine_;
        parts.Addresses = std::make_shared<PlaybackAddressConverter>();
        // The service and the player need each other. The service is built first and gets a
        // function that reads player_ when called; passing the pointer itself would hand over the
        // null it holds at this moment.
        parts.Player = [this] { return player_; };
        parts.Clock = clock_;
        parts.Loggers = loggers_;
        service_ = std::make_shared<AppPlaybackService>(std::move(parts));
        player_ = std::make_shared<player::AppPlayerViewModel>(
            engine_, loggers_, nullptr, service_, messenger_,
            std::make_shared<PlaybackAddressConverter>());
        announced_ = messenger_->Subscribe<player::NowPlayingMessage>(
            [this](const player::NowPlayingMessage& message) {
                announcements_.push_back(message.Item());
            });
    }
    // Runs what is still queued while the members exist, because the callbacks may refer to them.
    // The queue belongs to the whole process, so leftovers would otherwise run in a later test.
    ~AppPlaybackServiceTest() override { async::MainThread::Instance().RunPending(); }

    ChannelModel SaveChannel(const std::string& name, models::ContentKind kind)
    {
        ChannelModel channel;
        models::Name(channel) = name;
        models::StreamAddress(channel) = "/media/" + name + ".ts";
        models::Kind(channel) = models::ToInt(kind);
        // Callers must go on with the returned model: Saved reads the Id from it to recognise the
        // channel later.
        return async::SyncWait(channels_->SaveAsync(channel, {}, true));
    }
    static std::shared_ptr<models::PlaybackRequest> RequestFor(const ChannelModel& channel)
    {
        auto request = std::make_shared<models::PlaybackRequest>();
        request->Record = std::make_shared<ChannelModel>(channel);
        request->Address = "file://" + *models::StreamAddress(channel);
        return request;
    }
    void Play(const ChannelModel& channel, int minute)
    {
        // The service and the mapper share this clock, so the minute decides the place in the
        // recents: 12:02 stands above 12:01. Minutes run from 0 to 59, and two plays in the same
        // minute would have no defined order.
        clock_->Set(DateTime(2026, 6, 10, 12, minute, 0, DateTimeKind::Utc));
        async::SyncWait(service_->PlayAsync(RequestFor(channel), {}));
    }
    // The names the recents hold, newest first.
    std::vector<std::string> Recents()
    {
        // Reads the stored rows directly and not through the service under test, so the check does
        // not depend on the code that wrote them.
        auto links = async::SyncWait(linkStore_->GetAllAsync());
        std::sort(links.begin(), links.end(),
                  [](const auto& a, const auto& b) { return a.Stamp > b.Stamp; });
        std::vector<std::string> names;
        for (const auto& link : links) {
            // A row holds a composite reference, and its referenced Id is compared with those kept
            // by Saved. Rows pointing to other channels add no name, so the length of the result
            // can be smaller than the number of rows.
            const auto key = models::CompositeReference(link.Text).ReferencedId();
            for (const auto& [name, id] : saved_)
                if (key && id == *key)
                    names.push_back(name);
        }
        return names;
    }
    ChannelModel Saved(const std::string& name,
                       models::ContentKind kind = models::ContentKind::Live)
    {
        auto channel = SaveChannel(name, kind);
        saved_.emplace_back(name, *channel.Id);
        return channel;
    }

    // Declared first and so destroyed last: the folder outlives the fixture's own hold on the
    // database inside it.
    tavlo::testing::TempDir dir_;
    std::shared_ptr<base::RecordingLoggerFactory> loggers_ =
        std::make_shared<base::RecordingLoggerFactory>();
    std::shared_ptr<base::ManualClock> clock_ = std::make_shared<base::ManualClock>();
    std::shared_ptr<data::LocalDatabaseOptions> options_ =
        std::make_shared<data::LocalDatabaseOptions>(std::make_shared<FolderSource>(dir_.Path()));
    std::shared_ptr<data::Mapper> mapper_ = std::make_shared<data::Mapper>(clock_);
    std::shared_ptr<base::Messenger> messenger_ = std::make_shared<base::Messenger>();
    std::shared_ptr<data::LocalDatabase> database_ =
        std::make_shared<data::LocalDatabase>(options_, loggers_);
    std::shared_ptr<data::DataService<data::ChannelEntity, ChannelModel>> channels_ =
        std::make_shared<data::DataService<data::ChannelEntity, ChannelModel>>(
            database_, options_, mapper_, loggers_, messenger_);
    std::shared_ptr<data::DataServiceCoordinator> recents_ =
        std::make_shared<data::DataServiceCoordinator>(database_, options_, mapper_, loggers_,
                                                       messenger_);
    std::shared_ptr<data::LocalStore10> linkStore_ =
        std::make_shared<data::LocalStore10>(database_, mapper_);
    std::shared_ptr<PairSettings> settings_ = std::make_shared<PairSettings>();
    std::shared_ptr<RecordingEngine> engine_ = std::make_shared<RecordingEngine>();
    std::shared_ptr<EngineRestartAdapter> seam_ = std::make_shared<EngineRestartAdapter>(nullptr);
    // One adapter fills all three roles here and is also the service's seam, so the service, the
    // restarter and the tests look at the same state.
    std::shared_ptr<app::PlaybackRestarter> restarter_ =
        app::PlaybackRestarter::Create(seam_, seam_, seam_, loggers_);
    std::shared_ptr<AppPlaybackService> service_;
    std::shared_ptr<player::AppPlayerViewModel> player_;
    std::vector<std::pair<std::string, base::Guid>> saved_;
    std::vector<std::shared_ptr<models::PlaybackRequest>> announcements_;
    base::Subscription announced_;
};

TEST_F(AppPlaybackServiceTest, WhatPlaysGoesToTheTopOfTheRecentsAndIsAnnounced)
{
    const auto news = Saved("news");
    const auto film = Saved("film", models::ContentKind::Film);
    Play(news, 1);
    Play(film, 2);
    EXPECT_EQ(Recents(), (std::vector<std::string>{"film", "news"}));
    // Playing an entry again moves its one row up instead of adding another.
    Play(news, 3);
    EXPECT_EQ(Recents(), (std::vector<std::string>{"news", "film"}));
    // Three plays give three announcements although the list has two rows: a repeated entry is
    // announced again.
    ASSERT_EQ(announcements_.size(), 3u);
    EXPECT_EQ(models::Name(*announcements_.back()->Record), "news");
}

TEST_F(AppPlaybackServiceTest, TheRecentsKeepAsManyEntriesAsTheSettingsSay)
{
    struct Case {
        std::optional<models::IntegerPair> pair;
        std::size_t kept;
    };
    // No numbers stored: ten and ten. Stored numbers: their sum over the whole list.
    for (const Case c : {Case{std::nullopt, 4}, Case{models::IntegerPair{1, 2}, 3},
                         Case{models::IntegerPair{1, 0}, 1}}) {
        settings_->pair = c.pair;
        // The cases share one database, so the links of the previous case go first. Its channels
        // stay stored, and clearing saved_ below keeps their names out of the result.
        for (const auto& link : async::SyncWait(linkStore_->GetAllAsync()))
            async::SyncWait(recents_->DeleteAsync(*link.Id, {}, false));
        saved_.clear();
        // Four entries are played at minutes 0 to 3. The default of 10 + 10 = 20 keeps all four, 1
        // + 2 keeps three and 1 + 0 keeps one, so "entry3" must survive in each case.
        for (int minute = 0; minute < 4; ++minute)
            Play(Saved("entry" + std::to_string(minute)), minute);
        EXPECT_EQ(Recents().size(), c.kept);
        ASSERT_FALSE(Recents().empty());
        EXPECT_EQ(Recents().front(), "entry3") << "the newest stays";
    }
}

TEST_F(AppPlaybackServiceTest, OnlyAStoredEntryIsKeptAndOnlyARecordIsAnnounced)
{
    // A bare address plays but names nothing to keep or announce.
    auto bare = std::make_shared<models::PlaybackRequest>();
    bare->Address = "http://127.0.0.1/live.ts";
    async::SyncWait(service_->PlayAsync(bare, {}));
    EXPECT_TRUE(announcements_.empty());
    // An entry that was never stored has no key: announced, not kept.
    ChannelModel unsaved;
    models::Name(unsaved) = "unsaved";
    models::StreamAddress(unsaved) = "/media/unsaved.ts";
    async::SyncWait(service_->PlayAsync(RequestFor(unsaved), {}));
    EXPECT_EQ(announcements_.size(), 1u);
    // Asks the store itself: Recents would leave out a link to a channel that Saved does not know
    // and so could not prove that none was written.
    EXPECT_TRUE(async::SyncWait(linkStore_->GetAllAsync()).empty());
    // No request at all does nothing.
    async::SyncWait(service_->PlayAsync(nullptr, {}));
    EXPECT_EQ(announcements_.size(), 1u);
}

TEST_F(AppPlaybackServiceTest, ARecentsWriteThatFailsIsLoggedAndPlaybackGoesOn)
{
    // The database works; the failure comes from reading how many entries to keep. The
    // announcement is still expected, so it must not depend on the recents.
    settings_->fails = true;
    EXPECT_NO_THROW(Play(Saved("news"), 1));
    EXPECT_TRUE(loggers_->Contains("recents"));
    EXPECT_EQ(announcements_.size(), 1u);
}

TEST_F(AppPlaybackServiceTest, TheRestarterWatchesWhatPlaysAndOnlyALiveStreamEndsUnexpectedly)
{
    int ends = 0;
    // Kept in a variable for the length of the test, and declared after the counter that the
    // callback refers to.
    auto counted = seam_->PlaybackEnded().Subscribe([&ends] { ++ends; });
    const auto news = Saved("news");
    Play(news, 1);
    ASSERT_NE(restarter_->CurrentItem(), nullptr);
    EXPECT_EQ(restarter_->CurrentItem()->Address, "file:///media/news.ts");
    // Saved uses the live kind unless told otherwise, so "news" is a live stream and "film" below
    // is not.
    EXPECT_TRUE(seam_->IsLive());
    seam_->OnEnded();
    EXPECT_EQ(ends, 1) << "a live stream that ends was cut off";

    Play(Saved("film", models::ContentKind::Film), 2);
    EXPECT_EQ(restarter_->CurrentItem()->Address, "file:///media/film.ts");
    EXPECT_FALSE(seam_->IsLive());
    // The same call as for the live stream, but the count stays at 1: the seam decides by the kind
    // of what was played last.
    seam_->OnEnded();
    EXPECT_EQ(ends, 1) << "a film that reaches its end is finished";
}

TEST_F(AppPlaybackServiceTest, AChosenChannelPlaysInTheApplicationsPlayer)
{
    const auto sport = Saved("sport");
    auto section = std::make_shared<models::ServiceRecordM>();
    service_->OnChannelChosen(std::make_shared<ChannelModel>(sport), section);
    // Choosing a channel returns nothing to wait on, so the main thread is pumped until the engine
    // has been asked to play.
    ASSERT_TRUE(tavlo::testing::PumpMainUntil([this] { return !engine_->played.empty(); }));
    EXPECT_EQ(engine_->played, (std::vector<std::string>{"file:///media/sport.ts"}));
    ASSERT_NE(player_->CurrentRequest(), nullptr);
    // Compares pointers: the request must carry the very section that was chosen, not an equal
    // copy.
    EXPECT_EQ(player_->CurrentRequest()->Context, section);
    // The recents row may be written after the engine has started, so it gets a wait of its own.
    EXPECT_TRUE(tavlo::testing::PumpMainUntil([this] { return Recents().size() == 1; }));

    // A row without a record, or a record without an address, plays nothing.
    service_->OnChannelChosen(nullptr, section);
    ChannelModel silent;
    models::Name(silent) = "silent";
    service_->OnChannelChosen(std::make_shared<ChannelModel>(silent), section);
    // Runs whatever the two calls may have queued; without it a late start could slip past the
    // count below.
    async::MainThread::Instance().RunPending();
    EXPECT_EQ(engine_->played.size(), 1u);
    EXPECT_TRUE(loggers_->Contains("without an address"));
}

TEST_F(AppPlaybackServiceTest, FocusIsFollowedAndOnlyAPlayerWithAStreamIsResumed)
{
    service_->OnAppBackgrounded();
    EXPECT_TRUE(service_->IsInBackground());
    service_->OnAppActivated();
    EXPECT_FALSE(service_->IsInBackground());

    EXPECT_FALSE(service_->IsPlaying());
    service_->ResumePlayback();
    EXPECT_EQ(engine_->resumes, 0) << "nothing to resume without a stream";
    // Sets a source without a play, which shows that having a stream is enough to be resumed. The
    // engine is still not playing at this point.
    engine_->source = "file:///media/news.ts";
    service_->ResumePlayback();
    EXPECT_EQ(engine_->resumes, 1);
    engine_->playing = true;
    EXPECT_TRUE(service_->IsPlaying());
}

} // namespace
} // namespace tavlo::shell
