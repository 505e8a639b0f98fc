/*
 * Drives the full-screen player's controller, and the presenter that shows and closes its screen,
 * by touches sent to a window and by calls, then reads the outcome from the views and the engine.
 * A tap on a button runs the command the controller took from the view model, which acts on the
 * engine, and the control bar follows the engine's reports. Those reports arrive later than the
 * call that causes them, so the tests pump until a condition holds before they read a playback
 * state.
 */
#include "player/views/FullscreenPlayerViewController.h"

#include "platform/async/MainThread.h"
#include "platform/async/SyncWait.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Window.h"
#include "player/AppPlayerViewModel.h"
#include "player/PlayerEngineAdapter.h"
#include "player/PlayerViewModel.h"
#include "player/views/MiniPlayerView.h"
#include "player/views/PlayerActionView.h"
#include "player/views/PlayerControlView.h"
#include "player/views/PlayerScreens.h"
#include "player/views/PlayerViewPresenter.h"
#include "player/views/tests/PlayerViewsTestSupport.h"

#include <gtest/gtest.h>

namespace tavlo::player {
namespace {

using testing::PlayerParts;

// Completes each request at once without playing anything, so in the presenter test the engine
// starts only when the test itself calls Play.
class AcceptingPlayback : public IPlaybackService {
public:
    async::Task<void> PlayAsync(std::shared_ptr<models::PlaybackRequest>,
                                async::CancellationToken) override
    {
        co_return;
    }
};

class SameAddress : public IPlaybackAddressConverter {
public:
    std::string ToPlaybackAddress(std::string location) override { return location; }
};

// Aims at the middle of the target's laid-out frame, so the window must have been laid out before.
// Both phases carry the same touch id, which makes them one finger, and the end is stamped 0.05 s
// later without the run loop being advanced.
void Tap(ui::Window& window, ui::View& target)
{
    const ui::Rect frame = target.frameInRoot();
    const ui::Point point{frame.midX(), frame.midY()};
    const double now = ui::RunLoop::main().now();
    window.sendTouch(9, ui::TouchPhase::Began, point, now);
    window.sendTouch(9, ui::TouchPhase::Ended, point, now + 0.05);
}

// The full-screen player screen over a player view model, as the root of a window of `size`.
struct PlayerScreen {
    explicit PlayerScreen(ui::Size size)
        : window(std::make_shared<ui::Window>(ui::Rect{{0, 0}, size})), host(*window)
    {
        host.setRootViewController(controller);
        window->layoutIfNeeded();
    }

    // The order of these members matters: the view model and the controller are initialised from
    // parts, and the host from the window. Destruction runs the other way, so parts outlives
    // everything built on it.
    PlayerParts parts;
    std::shared_ptr<PlayerViewModel> viewModel = std::make_shared<PlayerViewModel>(
        std::make_shared<PlayerEngineAdapter>(parts.Engine), nullptr, nullptr);
    std::shared_ptr<FullscreenPlayerViewController<PlayerViewModel>> controller =
        std::make_shared<FullscreenPlayerViewController<PlayerViewModel>>(viewModel,
                                                                          parts.Services());
    std::shared_ptr<ui::Window> window;
    ui::WindowRootHost host;
};

TEST(FullscreenPlayerViewController, BindsTheViewsCommandsAndFollowsTheWindowsShape)
{
    PlayerScreen screen({1180, 820});
    // Names the members in their declaration order; adding a member to PlayerScreen or moving one
    // means changing this line as well.
    auto& [parts, viewModel, controller, window, host] = screen;
    auto& view = *controller->PlayerView();
    EXPECT_EQ(view.frame(), window->bounds());
    EXPECT_TRUE(controller->prefersHomeIndicatorAutoHidden());
    EXPECT_EQ(view.PlayPauseCommand, viewModel->PlayPauseCommand());
    EXPECT_EQ(view.CloseCommand, viewModel->CloseCommand());
    EXPECT_EQ(view.SeekForwardCommand, viewModel->SeekForwardCommand());
    EXPECT_EQ(view.SeekBackwardCommand, viewModel->SeekBackwardCommand());
    EXPECT_EQ(view.RightActionCommand, viewModel->AspectModeCommand());
    EXPECT_EQ(view.ExtraCommand, viewModel->PauseCommand());
    EXPECT_TRUE(view.IsLandscape()) << "a wide window gets the one-row bar";
    EXPECT_DOUBLE_EQ(view.ControlBar().frame().height(), 50);

    const int aspect = parts.Engine->AspectIndex();
    Tap(*window, view.ActionView().RightButton());
    EXPECT_NE(parts.Engine->AspectIndex(), aspect) << "the pill's right button cycles the picture";

    // The controller hears of the new size before the window takes it, as in a real rotation. The
    // layout pass must follow, because the bar's height of 108 is read from its frame.
    controller->viewWillTransitionToSize({820, 1180});
    window->setFrame({0, 0, 820, 1180});
    window->layoutIfNeeded();
    EXPECT_FALSE(view.IsLandscape());
    EXPECT_DOUBLE_EQ(view.ControlBar().frame().height(), 108);
}

TEST(FullscreenPlayerViewController, ThePlayPauseButtonPausesAndResumesThroughTheViewModel)
{
    PlayerScreen screen({390, 844});
    auto& [parts, viewModel, controller, window, host] = screen;
    auto& bar = controller->PlayerView()->ControlBar();

    viewModel->Play(testing::FileUri(testing::ColourBarsClip()));
    ASSERT_TRUE(parts.PumpUntil([&] { return bar.IsPlaying(); })) << "the bar follows Playing";
    Tap(*window, bar.PlayPauseButton());
    // Waits for the bar first, which changes last in the chain, and only then asks the engine
    // whether it is paused.
    ASSERT_TRUE(parts.PumpUntil([&] { return !bar.IsPlaying(); }));
    EXPECT_TRUE(parts.Engine->IsPaused());
    Tap(*window, bar.PlayPauseButton());
    EXPECT_TRUE(parts.PumpUntil([&] { return parts.Engine->IsPlaying() && bar.IsPlaying(); }));
}

TEST(PlayerViewPresenter, ClosingTheFullScreenPlayerRevealsTheMiniPlayerAndResumes)
{
    PlayerParts parts;
    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 390, 844});
    ui::WindowRootHost host(*window, ui::UserInterfaceIdiom::Phone);
    host.setRootViewController(std::make_shared<ui::ViewController>());
    auto registry = std::make_shared<ui::ViewControllerRegistry>();
    // The factory captures parts by reference, which holds because parts is declared before the
    // registry and so is destroyed after it.
    RegisterPlayerScreens(*registry, [&] { return parts.Services(); });
    PlayerViewPresenter presenter(host, registry, *window, parts.Engine);

    // Built before the full-screen player is shown, so the one shared video surface starts in the
    // mini player and has to move when the screen opens.
    auto mini = BasePlayerView::Make<MiniPlayerView>(parts.Services());
    mini->setFrame({0, 0, 240, 135});
    mini->setHidden(true);
    window->addSubview(mini);
    window->layoutIfNeeded();

    auto viewModel = std::make_shared<AppPlayerViewModel>(
        std::make_shared<PlayerEngineAdapter>(parts.Engine), nullptr, nullptr,
        std::make_shared<AcceptingPlayback>(), std::make_shared<base::Messenger>(),
        std::make_shared<SameAddress>());
    ASSERT_TRUE(async::SyncWait(
        presenter.ShowAsync({std::type_index(typeid(AppPlayerViewModel)), viewModel, {}, {}})));
    window->layoutIfNeeded();
    // Two levels up from the video: its superview is the player view, whose superview is the shown
    // controller's own view.
    EXPECT_EQ(parts.VideoView->superview()->superview(), host.topViewController()->viewPtr().get())
        << "the full-screen player took the video";

    parts.Engine->Play(testing::FileUri(testing::ColourBarsClip()));
    ASSERT_TRUE(parts.PumpUntil([&] { return parts.Engine->IsPlaying(); }));
    // Paused before closing; otherwise the engine would be playing at the end whether or not the
    // presenter resumed it.
    parts.Engine->Pause();
    ASSERT_TRUE(parts.PumpUntil([&] { return !parts.Engine->IsPlaying(); }));

    EXPECT_TRUE(async::SyncWait(presenter.CloseAsync(viewModel)));
    parts.Advance(1);
    EXPECT_FALSE(mini->isHidden());
    EXPECT_EQ(mini->CurrentCorner(), 8);
    // The bottom-right corner with a margin of 16: x is 390 - 16 - 240 = 134 and y is 844 - 16 -
    // 135 = 693.
    EXPECT_EQ(mini->frame().origin, (ui::Point{390 - 16 - 240, 844 - 16 - 135}));
    EXPECT_EQ(window->subviews().back().get(), mini.get()) << "brought to the front";
    EXPECT_TRUE(parts.PumpUntil([&] { return parts.Engine->IsPlaying(); }))
        << "closing the full-screen player resumes playback in the mini player";
}

} // namespace
} // namespace tavlo::player
