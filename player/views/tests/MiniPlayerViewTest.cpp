/*
 * Checks the mini player inside a 400 by 800 window: the corner it rests in, how it answers drags
 * and taps, and the times it shows. A drag moves the view with the finger, and its release either
 * picks a corner or, outside the container, closes the player and stops the engine. Corners are
 * named by number: 1 is the top left, 4 the bottom left and 8 the bottom right. The choice of
 * corner is immediate, while the move there is animated unless a test asks otherwise.
 */
#include "player/views/MiniPlayerView.h"

#include "platform/async/MainThread.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Window.h"
#include "player/views/MiniPlayerControlView.h"
#include "player/views/PlayerActionView.h"
#include "player/views/PlayerVideoView.h"
#include "player/views/tests/PlayerViewsTestSupport.h"

#include <gtest/gtest.h>

namespace tavlo::player {
namespace {

using testing::PlayerParts;

class MiniPlayerViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 400, 800});
        mini = BasePlayerView::Make<MiniPlayerView>(parts.Services());
        mini->setFrame({0, 0, 240, 135});
        window->addSubview(mini);
        // Snapped only after it has joined the window, because a corner is worked out from the
        // size of the container.
        mini->SnapToCorner(8, false);
        window->layoutIfNeeded();
    }

    // Drags with one finger from `from` by `by`, in small steps, and lets go.
    void Drag(ui::Point from, ui::Point by)
    {
        double now = ui::RunLoop::main().now();
        window->sendTouch(7, ui::TouchPhase::Began, from, now);
        // Ten moves of a tenth of the way each, 0.016 s apart; the finger is then lifted at the
        // last point reached.
        for (int step = 1; step <= 10; ++step) {
            now += 0.016;
            window->sendTouch(7, ui::TouchPhase::Moved,
                              {from.x + by.x * step / 10, from.y + by.y * step / 10}, now);
        }
        window->sendTouch(7, ui::TouchPhase::Ended, {from.x + by.x, from.y + by.y}, now + 0.016);
    }

    PlayerParts parts;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<MiniPlayerView> mini;
};

TEST_F(MiniPlayerViewTest, StartsAtTheBottomRightCornerWithItsTagAndControls)
{
    EXPECT_EQ(mini->frame(), (ui::Rect{400 - 16 - 240, 800 - 16 - 135, 240, 135}));
    EXPECT_EQ(window->viewWithTag(MiniPlayerView::MiniPlayerTag), mini.get());
    // The static origin is kept in step with the place the view was last snapped to.
    EXPECT_EQ(MiniPlayerView::MiniPlayerOrigin, mini->frame().origin);
    EXPECT_EQ(mini->ControlStrip().frame(), (ui::Rect{0, 135 - 34, 240, 34}));
    EXPECT_EQ(mini->ActionView().frame().size, (ui::Size{120, 30}));
    EXPECT_EQ(mini->subviews().front().get(), parts.VideoView.get());
}

TEST_F(MiniPlayerViewTest, FollowsADragAndSnapsToTheNearestCorner)
{
    // From the bottom right into the upper left quarter.
    const ui::Point start = mini->center();
    // The centre goes from (264, 716.5) to about (64, 216.5), left of 200 and above 400, so the
    // top left is nearest. The corner is read at once, the frame only after the animation.
    Drag(start, {-200, -500});
    EXPECT_EQ(mini->CurrentCorner(), 1);
    parts.Advance(0.4);
    EXPECT_EQ(mini->frame().origin, (ui::Point{16, 16}));

    // Into the bottom-left quarter.
    Drag(mini->center(), {10, 450});
    parts.Advance(0.4);
    EXPECT_EQ(mini->CurrentCorner(), 4);
    EXPECT_EQ(mini->frame().origin, (ui::Point{16, 800 - 16 - 135}));
}

TEST_F(MiniPlayerViewTest, SnappingKeepsClearOfTheSafeArea)
{
    window->setSafeAreaInsetsForRoot({47, 0, 34, 0});
    window->layoutIfNeeded();
    mini->SnapToCorner(1, false);
    // The larger of the margin and the inset counts, not their sum: 16 on the left, where the
    // inset is 0, and 47 at the top. At the bottom 34 replaces the margin in the same way.
    EXPECT_EQ(mini->frame().origin, (ui::Point{16, 47}));
    mini->SnapToCorner(8, false);
    EXPECT_EQ(mini->frame().maxY(), 800 - 34);
}

TEST_F(MiniPlayerViewTest, ACentreEquallyFarFromTwoCornersGoesToTheFirst)
{
    // At x = 200 the centre is as far from the top left as from the top right, and the tie goes to
    // the top left. The number 3 names no corner, so snapping to it throws.
    mini->setCenter({200, 100});
    mini->SnapToNearestCorner(false);
    EXPECT_EQ(mini->CurrentCorner(), 1);
    EXPECT_THROW(mini->SnapToCorner(3, false), std::out_of_range);
}

TEST_F(MiniPlayerViewTest, ReleasedOutsideItsContainerItClosesAndStopsPlayback)
{
    parts.Engine->Play(testing::FileUri(testing::ColourBarsClip()));
    ASSERT_TRUE(parts.PumpUntil([&] { return parts.Engine->IsPlaying(); }));

    // Takes the centre to about y = 1116, well below the window's 800.
    Drag(mini->center(), {0, 400});
    async::MainThread::Instance().RunPending();
    parts.Advance(0.3);
    EXPECT_TRUE(mini->isHidden());
    EXPECT_DOUBLE_EQ(mini->alpha(), 1) << "alpha is restored for the next show";
    EXPECT_TRUE(parts.Engine->IsStopped());
}

TEST_F(MiniPlayerViewTest, TheControlsHideAfterThreeSecondsAndATapBringsThemBack)
{
    EXPECT_FALSE(mini->ActionView().isHidden());
    parts.Advance(3.4);
    EXPECT_TRUE(mini->ActionView().isHidden());
    EXPECT_TRUE(mini->ControlStrip().isHidden());

    const double now = ui::RunLoop::main().now();
    // The centre lies between the action pill and the strip, which begins 101 points down, so the
    // tap lands on the video.
    const ui::Point onVideo = mini->center();
    window->sendTouch(3, ui::TouchPhase::Began, onVideo, now);
    window->sendTouch(3, ui::TouchPhase::Ended, onVideo, now + 0.05);
    parts.Advance(0.1);
    EXPECT_FALSE(mini->ControlStrip().isHidden());
    parts.Advance(5);
    EXPECT_FALSE(mini->ControlStrip().isHidden()) << "a shown-by-tap strip stays";
}

TEST_F(MiniPlayerViewTest, AttachingAgainLeavesOneTapOnTheVideoAndOnePanOnTheView)
{
    mini->AttachVideoView();
    mini->AttachVideoView();
    // The tap recogniser sits on the shared video surface and the pan on the mini player itself,
    // so each is counted where it lives.
    EXPECT_EQ(parts.VideoView->gestureRecognizers().size(), 1u);
    EXPECT_EQ(mini->gestureRecognizers().size(), 1u);
}

TEST_F(MiniPlayerViewTest, TimesUseTheEmptyTextForAnUnseekableStreamAndTheRightFormat)
{
    mini->UpdateTime(0, 0);
    auto& slider = mini->ControlStrip().SliderView();
    EXPECT_EQ(slider.CurrentTimeLabel().text(), "");
    EXPECT_EQ(slider.DurationLabel().text(), PlayerSliderView::kPlaceholder);
    // 3,599 s is the last length written without hours; 62 minutes, or 3,720 s, gets an hour and
    // minutes of two digits.
    mini->UpdateTime((59 * 60 + 59) * 1000, 0);
    EXPECT_EQ(slider.DurationLabel().text(), "59:59");
    mini->UpdateTime((62 * 60) * 1000, 0);
    EXPECT_EQ(slider.DurationLabel().text(), "1:02:00");
}

} // namespace
} // namespace tavlo::player
