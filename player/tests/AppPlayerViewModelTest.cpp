/*
 * Checks when the player view models start, resume or stop the engine, using fakes that record
 * what reaches them. The fixture wires the fakes into a service container, resolves the view model
 * from it and collects the property names it announces. A request passes through the playback
 * service before the engine is touched, and messages are applied from the main thread's queue, so
 * the tests run that queue with `RunMainUntilIdle` before they look at results. Gating or failing
 * the service shows what happens between those two steps.
 */
#include "FakePlayerEngine.h"

#include "platform/async/MainThread.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/di/ServiceCollection.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/mvvm/ResultCompletionSource.h"
#include "platform/mvvm/TestPresenter.h"
#include "player/AppBasicPlayerViewModel.h"
#include "player/StopOnCloseAppPlayerViewModel.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace tavlo::player {
namespace {

using Calls = std::vector<std::string>;
using models::PlaybackRequest;

using tavlo::testing::RunMainUntilIdle;

// Takes requests over; holds each one until Release when gated, fails when told to.
class FakePlaybackService : public IPlaybackService {
public:
    std::vector<std::shared_ptr<PlaybackRequest>> Requests;
    bool Fail = false;
    std::shared_ptr<mvvm::ResultCompletionSource<bool>> Gate;

    // The gate and the failure flag are copied before the wait, so a call keeps the settings it
    // began with even if a test changes the fields meanwhile. The request is recorded first, so a
    // gated or refused one is counted too.
    async::Task<void> PlayAsync(std::shared_ptr<PlaybackRequest> request,
                                async::CancellationToken token) override
    {
        Requests.push_back(request);
        auto gate = Gate;
        const bool fail = Fail;
        if (gate)
            co_await gate->WaitAsync(token);
        if (fail)
            throw std::runtime_error("playback service refused the request");
    }
};

// Marks the address so tests see that the conversion ran.
class TaggingConverter : public IPlaybackAddressConverter {
public:
    std::string ToPlaybackAddress(std::string location) override { return "conv:" + location; }
};

std::shared_ptr<PlaybackRequest> Request(std::optional<std::string> address)
{
    auto request = std::make_shared<PlaybackRequest>();
    request->Address = std::move(address);
    return request;
}

class AppPlayerViewModelTest : public ::testing::Test {
protected:
    // The fakes are built by their member initialisers before this body runs, and registering
    // those same objects lets a test steer and inspect what the view model uses.
    AppPlayerViewModelTest()
    {
        di::ServiceCollection services;
        services.AddInstance<base::ILoggerFactory>(logs);
        services.AddInstance<mvvm::IViewPresenter>(presenter);
        services.AddInstance<IPlayerEngine>(engine);
        services.AddInstance<IPlaybackService>(playback);
        services.AddInstance<base::Messenger>(messenger);
        services.AddInstance<IPlaybackAddressConverter>(converter);
        services.AddLazySingleton<mvvm::NavigationService>();
        services.AddTransient<StopOnCloseAppPlayerViewModel, StopOnCloseAppPlayerViewModel,
                              IPlayerEngine, base::ILoggerFactory, mvvm::NavigationService,
                              IPlaybackService, base::Messenger, IPlaybackAddressConverter>();
        services.AddTransient<AppBasicPlayerViewModel, AppBasicPlayerViewModel, IPlayerEngine,
                              base::ILoggerFactory, mvvm::NavigationService, IPlaybackService>();
        provider = services.Build();
        vm = provider->Resolve<StopOnCloseAppPlayerViewModel>();
        subscription = vm->PropertyChanged().Subscribe(
            [this](const std::string& name) { changes.push_back(name); });
    }

    std::shared_ptr<base::RecordingLoggerFactory> logs =
        std::make_shared<base::RecordingLoggerFactory>();
    std::shared_ptr<mvvm::TestPresenter> presenter = std::make_shared<mvvm::TestPresenter>();
    std::shared_ptr<testing::FakePlayerEngine> engine =
        std::make_shared<testing::FakePlayerEngine>();
    std::shared_ptr<FakePlaybackService> playback = std::make_shared<FakePlaybackService>();
    std::shared_ptr<base::Messenger> messenger = std::make_shared<base::Messenger>();
    std::shared_ptr<TaggingConverter> converter = std::make_shared<TaggingConverter>();
    std::shared_ptr<di::ServiceProvider> provider;
    std::shared_ptr<StopOnCloseAppPlayerViewModel> vm;
    std::vector<std::string> changes;
    // Declared last and so destroyed first, before the view model and the `changes` list its
    // handler writes to.
    base::Subscription subscription;
};

struct RequestCase {
    const char* name;
    std::optional<std::string> source; // what the engine holds before
    std::optional<std::string> address;
    bool serviceFails;
    Calls expected;
    std::vector<std::string> notified;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const RequestCase& c, std::ostream* os)
{
    *os << c.name;
}

class AppPlayerRequestTest : public AppPlayerViewModelTest,
                             public ::testing::WithParamInterface<RequestCase> {};

TEST_P(AppPlayerRequestTest, PlaysAfterTheServiceTookTheRequestOver)
{
    const auto& c = GetParam();
    // What the engine holds decides between resuming and opening, so it is set before the request
    // is made.
    engine->Source = c.source;
    playback->Fail = c.serviceFails;
    auto request = Request(c.address);
    vm->PlayRequest(request);
    RunMainUntilIdle();
    ASSERT_EQ(playback->Requests.size(), 1u);
    EXPECT_EQ(playback->Requests[0], request);
    EXPECT_EQ(engine->Calls, c.expected);
    EXPECT_EQ(changes, c.notified);
    // Holds for the refused request as well: it stays current although no change is announced for
    // it.
    EXPECT_EQ(vm->CurrentRequest(), request);
    // The caller is not told of a failure; the log is.
    EXPECT_EQ(logs->Contains("playback service refused the request"), c.serviceFails);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppPlayerRequestTest,
    ::testing::Values(
        RequestCase{
            "Opens", std::nullopt, "http://h/a", false, {"Play http://h/a"}, {"CurrentRequest"}},
        RequestCase{"SameAddressResumes",
                    "http://h/a",
                    "http://h/a",
                    false,
                    {"Resume"},
                    {"CurrentRequest"}},
        RequestCase{"OtherAddressOpens",
                    "http://h/a",
                    "http://h/b",
                    false,
                    {"Play http://h/b"},
                    {"CurrentRequest"}},
        RequestCase{
            "NoAddressPlaysNothing", std::nullopt, std::nullopt, false, {}, {"CurrentRequest"}},
        RequestCase{"FailedServicePlaysNothing", std::nullopt, "http://h/a", true, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The address is made from the record's `Text3` through the converter, while record, link and
// context are the very objects that were published, compared by pointer.
TEST_F(AppPlayerViewModelTest, NowPlayingMessageUpdatesTheRequestWithoutPlaying)
{
    auto item = std::make_shared<PlaybackRequest>();
    item->Record = std::make_shared<models::ChannelModel>();
    item->Record->Text3 = "http://h/live";
    item->Link = std::make_shared<models::LinkModel>();
    std::shared_ptr<models::IdentifiableModel> context = std::make_shared<models::LinkModel>();
    messenger->Publish(NowPlayingMessage(this, item, context));
    RunMainUntilIdle();
    const auto& current = vm->CurrentRequest();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->Record, item->Record);
    EXPECT_EQ(current->Link, item->Link);
    EXPECT_EQ(current->Context, context);
    EXPECT_EQ(current->Address, "conv:http://h/live");
    EXPECT_EQ(changes, (std::vector<std::string>{"CurrentRequest"}));
    EXPECT_TRUE(engine->Calls.empty());
}

TEST_F(AppPlayerViewModelTest, MessageFromAnotherThreadIsAppliedOnTheMainThread)
{
    auto item = std::make_shared<PlaybackRequest>();
    std::thread publisher([&] { messenger->Publish(NowPlayingMessage(this, item, nullptr)); });
    // The join makes sure the message has been published before the first check, so a null request
    // there means it is waiting for the main thread.
    publisher.join();
    EXPECT_EQ(vm->CurrentRequest(), nullptr);
    RunMainUntilIdle();
    ASSERT_NE(vm->CurrentRequest(), nullptr);
    // The item has no record, so there is nothing to convert and the address stays unset.
    EXPECT_FALSE(vm->CurrentRequest()->Address.has_value());
}

// The gate holds the first request inside the service while a message replaces the current one.
// Once the gate opens, the view model plays the request that is current by then, not the one it
// was called with.
TEST_F(AppPlayerViewModelTest, MessageDuringAPendingRequestIsTheOnePlayed)
{
    playback->Gate = std::make_shared<mvvm::ResultCompletionSource<bool>>();
    vm->PlayRequest(Request("http://h/first"));
    RunMainUntilIdle();
    auto item = std::make_shared<PlaybackRequest>();
    item->Record = std::make_shared<models::ChannelModel>();
    item->Record->Text3 = "http://h/second";
    messenger->Publish(NowPlayingMessage(this, item, nullptr));
    RunMainUntilIdle();
    EXPECT_TRUE(engine->Calls.empty());
    playback->Gate->TrySetResult(true);
    RunMainUntilIdle();
    EXPECT_EQ(engine->Calls, Calls{"Play conv:http://h/second"});
    EXPECT_EQ(changes, (std::vector<std::string>{"CurrentRequest", "CurrentRequest"}));
}

TEST_F(AppPlayerViewModelTest, ViewGoneForGoodStopsTheEngine)
{
    struct Case {
        mvvm::ViewFinishing finishing;
        Calls expected;
    };
    // One view model goes through both cases, so the temporary destruction comes first and the
    // recorded calls are cleared each time.
    for (const auto& c :
         {Case{mvvm::ViewFinishing::No, {}}, Case{mvvm::ViewFinishing::Yes, {"Stop"}}}) {
        engine->Calls.clear();
        vm->ViewDestroy(c.finishing);
        EXPECT_EQ(engine->Calls, c.expected);
    }
}

TEST_F(AppPlayerViewModelTest, ViewModelGoneBeforeTheServiceAnsweredPlaysNothing)
{
    playback->Gate = std::make_shared<mvvm::ResultCompletionSource<bool>>();
    vm->PlayRequest(Request("http://h/a"));
    RunMainUntilIdle();
    // The view model has to go away while the service still holds the request, so the subscription
    // and the fixture's reference are dropped before the gate opens.
    subscription = {};
    vm.reset();
    playback->Gate->TrySetResult(true);
    RunMainUntilIdle();
    EXPECT_TRUE(engine->Calls.empty());
}

TEST_F(AppPlayerViewModelTest, BasicPlayerPlaysWithoutNotifyingOrFollowingMessages)
{
    auto basic = provider->Resolve<AppBasicPlayerViewModel>();
    std::vector<std::string> basicChanges;
    auto watch = basic->PropertyChanged().Subscribe(
        [&](const std::string& name) { basicChanges.push_back(name); });
    engine->Source = "http://h/a";
    auto request = Request("http://h/a");
    basic->PlayRequest(request);
    RunMainUntilIdle();
    EXPECT_EQ(engine->Calls, Calls{"Resume"});
    EXPECT_EQ(basic->CurrentRequest(), request);

    // The fixture's view model hears this message too, which is why the basic one is watched
    // through its own list.
    messenger->Publish(NowPlayingMessage(this, Request("http://h/b"), nullptr));
    RunMainUntilIdle();
    EXPECT_EQ(basic->CurrentRequest(), request);
    EXPECT_TRUE(basicChanges.empty());

    engine->Calls.clear();
    playback->Fail = true;
    basic->PlayRequest(Request("http://h/c"));
    RunMainUntilIdle();
    EXPECT_TRUE(engine->Calls.empty());
}

} // namespace
} // namespace tavlo::player
