/*
 * Publishes open requests on a messenger and checks which player OpenItemRouter brings to the
 * screen and which address that player's engine is given. The fixture wires a router, a navigation
 * service and two player view models by hand. Open publishes a message and then pumps the main
 * thread, after which the recording presenter holds the screens asked for and the recording
 * engines hold the addresses played. Tests that need a film row or a mini player put their own
 * router in place of the fixture's before they publish anything. The last test covers the
 * converter that turns file paths into file addresses.
 */
#include "app/shell/player/OpenItemRouter.h"

#include "app/shell/player/PlaybackAddressConverter.h"
#include "app/shell/presenters/PlayerPresentation.h"
#include "core/models/ChannelModelFields.h"
#include "core/viewmodels/content/VodChannelDetailViewModel.h"
#include "core/viewmodels/items/ITransferRegistry.h"
#include "core/viewmodels/items/PictureLookup.h"
#include "core/viewmodels/services/OpenRequestPublisher.h"
#include "core/viewmodels/stores/IChannelModelStore.h"
#include "core/viewmodels/stores/IDownloadLookup.h"
#include "core/viewmodels/stores/ILinkedRecordSource.h"
#include "platform/async/MainThread.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/di/ServiceCollection.h"
#include "platform/di/ServiceProvider.h"
#include "platform/mvvm/IViewPresenter.h"

#include <gtest/gtest.h>

#include <typeindex>

namespace tavlo::shell {
namespace {

// Takes every request over at once, as a service with nothing to prepare would.
class CompletingPlaybackService : public player::IPlaybackService {
public:
    // The body awaits nothing, so the task is finished as soon as it runs; neither the request nor
    // the token is looked at.
    async::Task<void> PlayAsync(std::shared_ptr<models::PlaybackRequest>,
                                async::CancellationToken) override
    {
        co_return;
    }
};

// An engine that records what it is asked to play.
class RecordingEngine : public player::IPlayerEngine {
public:
    // Stays true from the first Play on, because Pause and Stop do nothing here and played is not
    // cleared.
    bool IsPlaying() const override { return !played.empty(); }
    const std::optional<std::string>& CurrentSource() const override { return source_; }
    void Play(const std::string& address) override
    {
        // Repeats are kept, so the size of played tells how often the engine was started, while
        // source_ holds just the latest address.
        played.push_back(address);
        source_ = address;
    }
    void Resume() override {}
    void Pause() override {}
    void Stop() override {}
    void Seek(base::TimeSpan, bool) override {}
    void CycleAspectMode() override {}

    std::vector<std::string> played;

private:
    std::optional<std::string> source_;
};

// Records the screens it is asked to show.
class RecordingPresenter : public mvvm::IViewPresenter {
public:
    async::Task<bool> ShowAsync(mvvm::ViewModelRequest request) override
    {
        // Kept in the order asked, which lets a test take shown.back() as the latest screen and
        // the size as the number of screens so far.
        shown.push_back(request);
        co_return true;
    }
    // Closing reports success but leaves shown as it is, so the list counts screens that were
    // closed again.
    async::Task<bool> CloseAsync(std::shared_ptr<mvvm::ViewModel>) override { co_return true; }

    std::vector<mvvm::ViewModelRequest> shown;
};

// A film's row needs these; nothing of them is used by the routing.
class NoTransfers : public viewmodels::ITransferRegistry {
public:
    std::shared_ptr<models::TransferReceiver> FindTransfer(std::string) override { return nullptr; }
};
class NoDownloads : public viewmodels::IDownloadLookup {
public:
    async::Task<std::optional<models::DownloadModel>>
    GetByKeyAsync(std::string, async::CancellationToken) override
    {
        co_return std::nullopt;
    }
};
class NoPictures : public viewmodels::IPictureLookup {
public:
    async::Task<viewmodels::PictureLookupResult>
    LookupPictureAsync(std::string, async::CancellationToken, std::optional<std::int32_t>,
                       std::optional<std::int32_t>, std::optional<std::int32_t>) override
    {
        co_return viewmodels::PictureLookupResult{};
    }
};
class NoChannelStore : public viewmodels::IChannelModelStore {
public:
    async::Task<models::ChannelModel> SaveAsync(models::ChannelModel model,
                                                async::CancellationToken, bool) override
    {
        // Hands the model back unchanged, so a caller that goes on with the saved copy sees the
        // same fields.
        co_return model;
    }
};
class NoLinkedRecords : public viewmodels::ILinkedRecordSource {
public:
    async::Task<std::any> GetByIdAsync(base::Guid, async::CancellationToken) override
    {
        // An empty std::any has no type; the value form of std::any_cast would throw on it, so a
        // user has to test for a value first.
        co_return std::any();
    }
};

// The loggers, messenger, engines and presenter are made by their initialisers before the
// constructor's body runs; the provider, navigation, players and router stay null until that body
// assigns them.
class OpenItemRouterTest : public ::testing::Test {
protected:
    // The order matters: the provider is built from the services, the navigation from the
    // provider, the players from the navigation, and the router from all of these. The factories
    // may be registered first because they read the members through this when something is
    // resolved, not when they are added.
    OpenItemRouterTest()
    {
        di::ServiceCollection services;
        services.AddInstance<mvvm::IViewPresenter>(presenter);
        // One player for the process, as in the application.
        services.AddFactory<player::AppPlayerViewModel>(
            di::Lifetime::Transient, [this](di::ServiceProvider&) { return player; });
        // The lambda runs at each resolve but returns the same member, so the screen shown holds
        // the very object the test holds. The checks on Instance depend on that.
        services.AddFactory<player::AppBasicPlayerViewModel>(
            di::Lifetime::Transient, [this](di::ServiceProvider&) { return smallPlayer; });
        // Unlike the players, a detail is a new object for each resolve, made with default
        // Services.
        services.AddFactory<viewmodels::VodChannelDetailViewModel>(
            di::Lifetime::Transient, [this](di::ServiceProvider&) {
                return std::make_shared<viewmodels::VodChannelDetailViewModel>(
                    loggers, navigation, viewmodels::VodChannelDetailViewModel::Services{});
            });
        provider = services.Build();
        navigation = std::make_shared<mvvm::NavigationService>(*provider);
        player = std::make_shared<player::AppPlayerViewModel>(
            engine, loggers, navigation, std::make_shared<CompletingPlaybackService>(), messenger,
            std::make_shared<PlaybackAddressConverter>());
        smallPlayer = std::make_shared<player::AppBasicPlayerViewModel>(
            smallEngine, loggers, navigation, std::make_shared<CompletingPlaybackService>());
        // No film row lookup and no mini player lookup are given, so the full-screen player is the
        // one this router can reach. The player comes through a lambda that reads the member at
        // each call.
        router = std::make_unique<OpenItemRouter>(
            messenger, navigation, [this] { return player; }, loggers->CreateLogger("test"));
    }
    // A destructor's body runs before the members are destroyed, so queued work that still refers
    // to them runs here. The main thread's queue is shared by the process, and leftovers could
    // otherwise run in a later test after these objects are gone.
    ~OpenItemRouterTest() override { async::MainThread::Instance().RunPending(); }

    void Open(viewmodels::OpenRequest request)
    {
        messenger->Publish(viewmodels::OpenItemMessage(this, std::move(request)));
        // Work done in one turn may queue more for the next, so a single pass might stop halfway.
        // The fixed count also ends the loop if something keeps queueing itself. Tests that expect
        // nothing to play rely on these turns having given it the chance.
        for (int turn = 0; turn < 100; ++turn)
            async::MainThread::Instance().RunPending();
    }

    std::shared_ptr<base::RecordingLoggerFactory> loggers =
        std::make_shared<base::RecordingLoggerFactory>();
    std::shared_ptr<base::Messenger> messenger = std::make_shared<base::Messenger>();
    std::shared_ptr<RecordingEngine> engine = std::make_shared<RecordingEngine>();
    std::shared_ptr<RecordingPresenter> presenter = std::make_shared<RecordingPresenter>();
    std::shared_ptr<di::ServiceProvider> provider;
    std::shared_ptr<mvvm::NavigationService> navigation;
    std::shared_ptr<player::AppPlayerViewModel> player;
    // The mini player's own engine here, so that what each player played can be told apart.
    std::shared_ptr<RecordingEngine> smallEngine = std::make_shared<RecordingEngine>();
    std::shared_ptr<player::AppBasicPlayerViewModel> smallPlayer;
    // Declared last and therefore destroyed first, while the messenger and the players it was
    // given still exist. When a test assigns a new router, that one is constructed before the old
    // one is destroyed, so nothing may be published until the assignment is done.
    std::unique_ptr<OpenItemRouter> router;
};

TEST_F(OpenItemRouterTest, AnItemWithAnAddressPlaysInTheFullScreenPlayer)
{
    models::ChannelModel channel;
    // The request's own Address stays unset, so the address the engine is checked for below can
    // only have come from the model.
    channel.Text3 = "file:///demo/clip.mp4";
    viewmodels::OpenRequest request;
    request.Model = channel;
    Open(request);

    // An ASSERT, because the next lines index shown[0] and must not run on an empty list.
    ASSERT_EQ(presenter->shown.size(), 1u);
    EXPECT_EQ(presenter->shown[0].ViewModelType,
              std::type_index(typeid(player::AppPlayerViewModel)));
    EXPECT_EQ(presenter->shown[0].Instance, player) << "the navigation shows the player that plays";
    ASSERT_EQ(engine->played.size(), 1u);
    EXPECT_EQ(engine->played[0], "file:///demo/clip.mp4");
    ASSERT_TRUE(player->CurrentRequest());
    EXPECT_EQ(player->CurrentRequest()->Address, "file:///demo/clip.mp4");
}

// A film a list opens asks for its detail's row and does not play; the detail's own play request
// plays it; other kinds play at once.
TEST_F(OpenItemRouterTest, AFilmAListOpensAsksForItsDetailRowAndItsDetailPlaysIt)
{
    // The row lookup below writes here by reference, so every film request has to be published
    // within this test's body.
    std::vector<std::string> rowsAskedFor;
    auto filmRow = [&](const models::ChannelModel& film) {
        // Noted before the row is built, so the list shows each film the router asked about, in
        // order.
        rowsAskedFor.push_back(models::StreamAddress(film).value_or(""));
        auto row = std::make_shared<viewmodels::ProgressItemViewModel>(
            std::make_shared<NoPictures>(), std::make_shared<NoChannelStore>(),
            std::make_shared<NoTransfers>(), std::make_shared<NoDownloads>(),
            std::make_shared<NoLinkedRecords>(), loggers);
        // The row gets a copy of its own, since film is only borrowed from the caller for the
        // length of this call.
        row->SetModel(std::make_shared<models::ChannelModel>(film));
        return row;
    };
    router = std::make_unique<OpenItemRouter>(
        messenger, navigation, [this] { return player; }, loggers->CreateLogger("test"), filmRow);
    models::ChannelModel film;
    // StreamAddress returns a reference into the model, so the assignment fills the model's own
    // address field.
    models::StreamAddress(film) = "file:///demo/film.mp4";
    // The kind is kept as a plain integer, and this value is what makes the item a film. The live
    // channel further down leaves the field unset and plays at once.
    film.OptionalInteger3 = models::ToInt(models::ContentKind::Film);
    viewmodels::OpenRequest fromList;
    fromList.Model = film;
    fromList.Address = "file:///demo/film.mp4";
    // That the list's request shows the detail is checked by the library's flow (the running
    // application); here the row lookup is asked for the film and nothing plays.
    Open(fromList);
    EXPECT_TRUE(engine->played.empty()) << "a list's film shows its detail before it plays";

    // A copy that differs from the list's request in Purpose alone, so the different outcome can
    // only come from that field.
    viewmodels::OpenRequest fromDetail = fromList;
    fromDetail.Purpose = viewmodels::OpenPurpose::Play;
    Open(fromDetail);
    ASSERT_EQ(engine->played.size(), 1u);
    EXPECT_EQ(engine->played[0], "file:///demo/film.mp4");
    // The last screen is examined rather than a fixed position, because the list's request may
    // already have added one; back() needs the list to be non-empty.
    ASSERT_FALSE(presenter->shown.empty());
    EXPECT_TRUE(AsksForFullScreenPlayer(presenter->shown.back().Bundle))
        << "the detail's play opens the full-screen player, not the mini player";

    // A live channel plays at once.
    models::ChannelModel channel;
    models::StreamAddress(channel) = "file:///demo/live.ts";
    viewmodels::OpenRequest live;
    live.Model = channel;
    Open(live);
    ASSERT_EQ(engine->played.size(), 2u);
    EXPECT_EQ(engine->played[1], "file:///demo/live.ts");
    EXPECT_FALSE(AsksForFullScreenPlayer(presenter->shown.back().Bundle))
        << "a list's tap keeps to the mini player while it is on screen";
    // Three requests were opened but one row was asked for: the detail's play and the live channel
    // both went past the lookup.
    EXPECT_EQ(rowsAskedFor, std::vector<std::string>{"file:///demo/film.mp4"});
}

// While the mini player is on screen a list's item plays in it, through the small player; the
// detail's play still opens the full-screen player.
TEST_F(OpenItemRouterTest, WhileTheMiniPlayerShowsAListsItemPlaysInTheSmallPlayer)
{
    // Read by reference each time the router asks for the small player, so changing the flag later
    // changes the route without a new router. A null result means that no mini player is on
    // screen. The default-made FilmRowLookup just fills the place of the argument before it.
    bool miniPlayerOnScreen = true;
    router = std::make_unique<OpenItemRouter>(
        messenger, navigation, [this] { return player; }, loggers->CreateLogger("test"),
        OpenItemRouter::FilmRowLookup(),
        [&]() { return miniPlayerOnScreen ? smallPlayer : nullptr; });
    models::ChannelModel channel;
    models::StreamAddress(channel) = "file:///demo/live.ts";
    viewmodels::OpenRequest fromList;
    fromList.Model = channel;
    Open(fromList);
    ASSERT_EQ(presenter->shown.size(), 1u);
    EXPECT_EQ(presenter->shown[0].ViewModelType,
              std::type_index(typeid(player::AppBasicPlayerViewModel)));
    EXPECT_EQ(presenter->shown[0].Instance, smallPlayer);
    EXPECT_EQ(smallEngine->played, std::vector<std::string>{"file:///demo/live.ts"});
    ASSERT_TRUE(smallPlayer->CurrentRequest());
    EXPECT_EQ(smallPlayer->CurrentRequest()->Address, "file:///demo/live.ts");
    EXPECT_TRUE(engine->played.empty()) << "the full player is not asked";
    EXPECT_FALSE(player->CurrentRequest());

    // The flag is still true here, so this shows that the Play purpose outranks a mini player on
    // screen.
    viewmodels::OpenRequest fromDetail = fromList;
    fromDetail.Purpose = viewmodels::OpenPurpose::Play;
    Open(fromDetail);
    ASSERT_EQ(presenter->shown.size(), 2u);
    EXPECT_EQ(presenter->shown[1].ViewModelType,
              std::type_index(typeid(player::AppPlayerViewModel)));
    EXPECT_EQ(engine->played, std::vector<std::string>{"file:///demo/live.ts"});

    // Without the mini player on screen a list's item opens the full-screen player.
    miniPlayerOnScreen = false;
    Open(fromList);
    ASSERT_EQ(presenter->shown.size(), 3u);
    EXPECT_EQ(presenter->shown[2].ViewModelType,
              std::type_index(typeid(player::AppPlayerViewModel)));
    // Still the single play of the first request; the third one did not reach the small engine.
    EXPECT_EQ(smallEngine->played.size(), 1u);
}

TEST_F(OpenItemRouterTest, AnItemWithoutAnAddressIsLeftAlone)
{
    viewmodels::OpenRequest request;
    // Neither the model nor the request has an address, so no screen may appear, not even a player
    // with nothing to play.
    request.Model = models::ChannelModel{};
    Open(request);
    EXPECT_TRUE(presenter->shown.empty());
    EXPECT_TRUE(engine->played.empty());
}

TEST(PlaybackAddressConverter, FilePathsBecomeFileAddressesAndAddressesStay)
{
    const std::pair<std::string, std::string> cases[] = {
        {"/home/user/clip.mp4", "file:///home/user/clip.mp4"},
        {"file:///home/user/clip.mp4", "file:///home/user/clip.mp4"},
        {"http://example.invalid/live.m3u8", "http://example.invalid/live.m3u8"},
    };
    PlaybackAddressConverter converter;
    for (const auto& [location, address] : cases)
        EXPECT_EQ(converter.ToPlaybackAddress(location), address) << location;
}

} // namespace
} // namespace tavlo::shell
