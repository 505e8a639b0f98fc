/*
 * Checks the view model's decisions against a fake engine that records calls as text, so an
 * expectation is a list such as "Seek -15". The fixture resolves the view model from a service
 * container but keeps the fakes it registered, which lets a test set the engine's state, run a
 * command and read back what arrived. A table covers the choice between opening, resuming and
 * doing nothing. Single tests cover the commands, the navigation parameter and closing; the
 * closing test also runs the main loop, because navigation is a coroutine.
 */
#include "FakePlayerEngine.h"

#include "platform/async/FireAndForget.h"
#include "platform/async/MainThread.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/di/ServiceCollection.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/mvvm/TestPresenter.h"
#include "player/PlayerViewModel.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

namespace tavlo::player {
namespace {

using Calls = std::vector<std::string>;

using tavlo::testing::RunMainUntilIdle;

class PlayerViewModelTest : public ::testing::Test {
protected:
    PlayerViewModelTest()
    {
        // Member initialisers run before this body although they stand below it, so the three
        // fakes already exist when they are registered.
        di::ServiceCollection services;
        services.AddInstance<base::ILoggerFactory>(logs);
        services.AddInstance<mvvm::IViewPresenter>(presenter);
        services.AddInstance<IPlayerEngine>(engine);
        services.AddLazySingleton<mvvm::NavigationService>();
        // Transient: another resolve gives another view model, but with the same fake engine
        // instance.
        services.AddTransient<PlayerViewModel, PlayerViewModel, IPlayerEngine, base::ILoggerFactory,
                              mvvm::NavigationService>();
        provider = services.Build();
        vm = provider->Resolve<PlayerViewModel>();
    }

    std::shared_ptr<base::RecordingLoggerFactory> logs =
        std::make_shared<base::RecordingLoggerFactory>();
    std::shared_ptr<mvvm::TestPresenter> presenter = std::make_shared<mvvm::TestPresenter>();
    std::shared_ptr<testing::FakePlayerEngine> engine =
        std::make_shared<testing::FakePlayerEngine>();
    std::shared_ptr<di::ServiceProvider> provider;
    std::shared_ptr<PlayerViewModel> vm;
};

// One row of the table. `expected` is the complete list of engine calls, so an empty list means
// that Play must leave the engine alone.
struct PlayCase {
    const char* name;
    std::optional<std::string> source;  // what the engine holds before
    std::optional<std::string> address; // handed to Play
    Calls expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const PlayCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlayerViewModelPlayTest : public PlayerViewModelTest,
                                public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayerViewModelPlayTest, OpensResumesOrDoesNothing)
{
    const auto& c = GetParam();
    engine->Source = c.source;
    vm->Play(c.address);
    EXPECT_EQ(engine->Calls, c.expected);
    EXPECT_EQ(vm->MediaAddress(), c.address);
    EXPECT_EQ(vm->PlayPauseCommand()->CanExecute(), c.address.has_value());
    EXPECT_EQ(vm->PauseCommand()->CanExecute(), c.address.has_value());
}

// The last argument turns each row's name into a part of the test's name, so names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerViewModelPlayTest,
    ::testing::Values(PlayCase{"NothingLoaded", std::nullopt, "http://h/a", {"Play http://h/a"}},
                      PlayCase{"SameAddressResumes", "http://h/a", "http://h/a", {"Resume"}},
                      PlayCase{
                          "OtherAddressOpens", "http://h/a", "http://h/b", {"Play http://h/b"}},
                      PlayCase{"NoAddressPlaysNothing", "http://h/a", std::nullopt, {}},
                      PlayCase{"NoAddressNothingLoaded", std::nullopt, std::nullopt, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerViewModelTest, PlayPauseTogglesOnTheEnginesState)
{
    struct Case {
        bool playing;
        std::string expected;
    };
    // Without an address both commands would refuse to run.
    vm->SetMediaAddress("file:///clip.mkv");
    for (const auto& c : {Case{true, "Pause"}, Case{false, "Resume"}}) {
        // Cleared for each case, so that only the call made by this toggle is compared.
        engine->Calls.clear();
        engine->Playing = c.playing;
        vm->PlayPauseCommand()->Execute();
        EXPECT_EQ(engine->Calls, Calls{c.expected}) << "playing " << c.playing;
    }
    engine->Calls.clear();
    engine->Playing = false;
    // Unlike the toggle, this command sends Pause even though the engine is not playing.
    vm->PauseCommand()->Execute();
    EXPECT_EQ(engine->Calls, Calls{"Pause"});
}

TEST_F(PlayerViewModelTest, PlayCommandsAreRefusedWithoutAnAddress)
{
    // Execute is called without asking CanExecute first, so the command itself has to refuse.
    vm->PlayPauseCommand()->Execute();
    vm->PauseCommand()->Execute();
    EXPECT_TRUE(engine->Calls.empty());
}

TEST_F(PlayerViewModelTest, SeekAndAspectCommandsAlwaysReachTheEngine)
{
    // No address is set here: unlike play and pause, these commands do not depend on one.
    for (const auto& command :
         {vm->SeekBackwardCommand(), vm->SeekForwardCommand(), vm->AspectModeCommand()})
        EXPECT_TRUE(command->CanExecute());
    vm->SeekBackwardCommand()->Execute();
    vm->SeekForwardCommand()->Execute();
    vm->AspectModeCommand()->Execute();
    EXPECT_EQ(engine->Calls, (Calls{"Seek -15", "Seek +15", "CycleAspectMode"}));
    // The auxiliary slots are null in this view model, so whoever binds them has to expect that.
    EXPECT_EQ(vm->AuxiliaryCommand1(), nullptr);
    EXPECT_EQ(vm->AuxiliaryCommand2(), nullptr);
    EXPECT_EQ(vm->AuxiliaryCommand3(), nullptr);
}

TEST_F(PlayerViewModelTest, NavigationParameterIsTheAddress)
{
    // std::any keeps the exact type, so the address is wrapped as an optional string, the same
    // type that the navigation test passes. Preparing stores it without starting playback.
    vm->PrepareParameter(std::any(std::optional<std::string>("rtsp://h/live")));
    EXPECT_EQ(vm->MediaAddress(), "rtsp://h/live");
    EXPECT_TRUE(engine->Calls.empty());
}

TEST_F(PlayerViewModelTest, CloseCommandClosesTheShownScreenWithoutStopping)
{
    auto navigation = provider->Resolve<mvvm::NavigationService>();
    // The service is a parameter, not a capture, because parameters are copied into the coroutine
    // frame and stay valid after the lambda object is gone.
    auto open = [](std::shared_ptr<mvvm::NavigationService> nav) -> async::Task<void> {
        co_await nav->NavigateAsync<PlayerViewModel>(std::optional<std::string>("udp://h"));
    };
    async::FireAndForget(open(navigation));
    // FireAndForget does not wait, so the loop has to run until the screen has been shown.
    RunMainUntilIdle();
    auto shown = presenter->LastShown<PlayerViewModel>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->MediaAddress(), "udp://h");
    shown->CloseCommand()->Execute();
    RunMainUntilIdle();
    ASSERT_EQ(presenter->CloseRequests().size(), 1u);
    EXPECT_EQ(presenter->CloseRequests()[0], shown);
    EXPECT_TRUE(presenter->Stack().empty());
    // Neither showing nor closing the screen may touch playback.
    EXPECT_TRUE(engine->Calls.empty());
}

} // namespace
} // namespace tavlo::player
