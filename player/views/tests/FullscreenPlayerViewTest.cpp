/*
 * Checks the full-screen player view in a portrait window: when its controls show and hide, what
 * its slider and labels say, where its parts are placed, and who holds the video surface. Input
 * enters as touches and pointer moves on the window or as direct calls on the view, and time
 * passes only as far as a test advances or pumps it. A new view arms a hide of its controls, so
 * tests that need them hidden first let 3.5 s pass. Casting and engine reports come through queued
 * work, which has to be run before the views are read.
 */
#include "player/views/FullscreenPlayerView.h"

#include "platform/async/MainThread.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Window.h"
#include "player/RendererItem.h"
#include "player/views/CastingOverlayingView.h"
#include "player/views/ExternalDisplayHandler.h"
#include "player/views/MiniPlayerView.h"
#include "player/views/PickerPanelView.h"
#include "player/views/PlayerActionView.h"
#include "player/views/PlayerControlView.h"
#include "player/views/PlayerInfoActionView.h"
#include "player/views/tests/PlayerViewsTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace tavlo::player {
namespace {

using testing::PlayerParts;

// Gives each test a fresh view that fills a 390 by 844 window and is laid out, with its controls
// showing and their first hide armed. The parts are declared first, so the engine and the video
// surface outlive the window and the view.
class FullscreenPlayerViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 390, 844});
        view = BasePlayerView::Make<FullscreenPlayerView>(parts.Services());
        view->setFrame(window->bounds());
        window->addSubview(view);
        window->layoutIfNeeded();
    }

    void Tap(ui::Point point)
    {
        const double now = ui::RunLoop::main().now();
        window->sendTouch(1, ui::TouchPhase::Began, point, now);
        window->sendTouch(1, ui::TouchPhase::Ended, point, now + 0.05);
        // Moves the clock on by the length of the touch, so later times in a test count from the
        // moment the finger was lifted.
        parts.Advance(0.05);
    }

    // A point on the video that no control covers.
    ui::Point VideoPoint() const { return {195, 420}; }

    PlayerParts parts;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<FullscreenPlayerView> view;
};

TEST_F(FullscreenPlayerViewTest, HidesTheControlsThreeSecondsAfterCreationWithAFade)
{
    EXPECT_TRUE(view->AreControlsVisible());
    parts.Advance(2.9);
    EXPECT_TRUE(view->AreControlsVisible());
    EXPECT_TRUE(view->IsBusy()) << "an armed hide keeps taps from toggling";
    // Now at 3.05 s. The visible state drops when the fade starts, while isHidden is set only when
    // the fade ends, so for about 0.3 s the two disagree and the view still counts as busy.
    parts.Advance(0.15);
    EXPECT_FALSE(view->AreControlsVisible()) << "the fade has begun";
    EXPECT_FALSE(view->ControlBar().isHidden());
    parts.Advance(0.3);
    for (const auto& control : view->ControlViews())
        EXPECT_TRUE(control->isHidden());
    EXPECT_FALSE(view->IsBusy());
}

TEST_F(FullscreenPlayerViewTest, ATapShowsTheControlsAtOnceAndTheyStayUntilTheNextTap)
{
    // Long enough for the delay of three seconds and the fade after it, so the tap below starts
    // from hidden controls.
    parts.Advance(3.5);
    ASSERT_FALSE(view->AreControlsVisible());

    Tap(VideoPoint());
    EXPECT_TRUE(view->AreControlsVisible());
    parts.Advance(10);
    EXPECT_TRUE(view->AreControlsVisible()) << "a tap arms no hide";

    Tap(VideoPoint());
    // Hiding by a tap fades as well, so isHidden is read only after the fade has had time to
    // finish.
    parts.Advance(0.4);
    EXPECT_TRUE(view->ControlBar().isHidden());
}

TEST_F(FullscreenPlayerViewTest, ATapWhileTheHideIsArmedDoesNothing)
{
    parts.Advance(1);
    Tap(VideoPoint());
    EXPECT_TRUE(view->AreControlsVisible());
    // The tap's own 0.05 s brings the clock to 3.55 s, when the hide armed at creation is
    // complete. Had the tap started the three seconds again, the hide would begin at about 4.05 s
    // and the bar would still be there.
    parts.Advance(2.5);
    EXPECT_TRUE(view->ControlBar().isHidden()) << "the armed hide still ran";
}

TEST_F(FullscreenPlayerViewTest, MovingTheMouseShowsTheControlsWhichHideAgainLater)
{
    parts.Advance(3.5);
    ASSERT_TRUE(view->ControlBar().isHidden());

    window->sendPointerMoved({100, 100});
    parts.Advance(0.35);
    EXPECT_TRUE(view->AreControlsVisible());
    // The second move comes while the controls are already showing. They are still there 2.5 s
    // after it and gone 3.5 s after it, which leaves room for the delay and the fade.
    window->sendPointerMoved({110, 100});
    parts.Advance(2.5);
    EXPECT_TRUE(view->AreControlsVisible());
    parts.Advance(1);
    EXPECT_TRUE(view->ControlBar().isHidden());
}

TEST_F(FullscreenPlayerViewTest, APlayerViewBuiltBeforeItsScreenJoinsTheWindowHearsTheMouse)
{
    // A screen builds its player view in its own view, before that view is in a window.
    auto screen = std::make_shared<ui::View>(window->bounds());
    auto late = BasePlayerView::Make<FullscreenPlayerView>(parts.Services());
    late->setFrame(screen->bounds());
    screen->addSubview(late);
    // Takes the fixture's own view out, so the late view is the only player view left to react to
    // the pointer.
    view->removeFromSuperview();
    // Then it moves to another window, and follows that window's pointer only.
    auto other = std::make_shared<ui::Window>(window->bounds());
    for (const auto& joined : {window, other}) {
        const auto& elsewhere = joined == window ? other : window;
        // Adding the screen to the second window takes it out of the first, so on the second pass
        // the pointer being ignored belongs to the window it has just left.
        joined->addSubview(screen);
        joined->layoutIfNeeded();
        // On the second pass this also lets the controls hide that the mouse brought up at the end
        // of the first.
        parts.Advance(3.5);
        ASSERT_FALSE(late->AreControlsVisible());
        // The foreign pointer goes first: once the right window's pointer has shown the controls,
        // a wrong reaction to the other could no longer be seen.
        elsewhere->sendPointerMoved({100, 100});
        parts.Advance(0.35);
        EXPECT_FALSE(late->AreControlsVisible()) << "another window's pointer";
        joined->sendPointerMoved({100, 100});
        parts.Advance(0.35);
        EXPECT_TRUE(late->AreControlsVisible());
    }
}

TEST_F(FullscreenPlayerViewTest, AnExcludedControlStaysHiddenWhenTheControlsShow)
{
    parts.Advance(3.5);
    view->ExcludedControlTags().insert(PlayerInfoActionView::InfoActionTag);
    Tap(VideoPoint());
    EXPECT_FALSE(view->ControlBar().isHidden());
    EXPECT_TRUE(view->InfoActionView().isHidden());
    // Exclusion keeps the control hidden but leaves it in the tree, so a search by tag still finds
    // it.
    EXPECT_EQ(window->viewWithTag(PlayerInfoActionView::InfoActionTag), &view->InfoActionView());
}

TEST_F(FullscreenPlayerViewTest, TheSliderFollowsThePositionAndTheLabelsShowTheTimes)
{
    // 3,723,000 ms is 3,723 s, that is 1 hour, 2 minutes and 3 seconds.
    view->OnTimeChanged(0, 3'723'000, 0.25f);
    auto& slider = view->ControlBar().SliderView();
    EXPECT_FLOAT_EQ(slider.TimeSlider().value(), 0.25f);
    EXPECT_EQ(slider.DurationLabel().text(), "1:02:03");
    EXPECT_EQ(slider.CurrentTimeLabel().text(), "--:--") << "nothing plays: not seekable";

    view->OnTimeChanged(0, 3'723'000, 0.5f);
    // The elapsed time is taken from the slider before the new position is written to it: 0.25 of
    // 3,723 s is 930.75 s, shown as 15:30. With the new value of 0.5 it would read 31:01.
    EXPECT_EQ(slider.CurrentTimeLabel().text(), "15:30") << "elapsed from the slider before";
    EXPECT_FLOAT_EQ(slider.TimeSlider().value(), 0.5f);
}

// Expanding the mini player after a film ended opens a view that no engine report reaches any
// more: it reads the film's length and its end from the engine.
TEST_F(FullscreenPlayerViewTest, AViewOpenedOnAFilmThatEndedShowsItsLengthAtTheEnd)
{
    parts.Engine->Play(testing::FileUri(testing::ColourBarsClip()));
    ASSERT_TRUE(parts.PumpUntil([&] { return parts.Engine->IsSeekable(); }));
    // Jumps close to the end, so only about 0.3 s of the ten-second clip is left to play before
    // HasEnded turns true.
    parts.Engine->SetPosition(0.97f);
    ASSERT_TRUE(parts.PumpUntil([&] { return parts.Engine->HasEnded(); }));
    const auto length = PlayerSliderView::FormatTime(
        base::TimeSpan::FromMilliseconds(double(parts.Engine->MediaLength())));
    ASSERT_EQ(length, "0:10");
    EXPECT_TRUE(parts.PumpUntil([&] {
        return view->ControlBar().SliderView().CurrentTimeLabel().text() == length;
    })) << "the open view moves to the end too";

    // The first view was open while the film ended and heard of it. Its replacement is built
    // afterwards, so its labels and slider can only come from what the engine still knows.
    view->removeFromSuperview();
    view = BasePlayerView::Make<FullscreenPlayerView>(parts.Services());
    view->setFrame(window->bounds());
    window->addSubview(view);
    window->layoutIfNeeded();
    auto& slider = view->ControlBar().SliderView();
    EXPECT_EQ(slider.CurrentTimeLabel().text(), length);
    EXPECT_EQ(slider.DurationLabel().text(), length);
    EXPECT_FLOAT_EQ(slider.TimeSlider().value(), 1.0f);
}

TEST_F(FullscreenPlayerViewTest, ALiveStreamShowsTheLiveMarkInPlaceOfTimesAndCannotSeek)
{
    parts.Engine->Play(testing::FileUri(testing::ColourBarsClip()));
    // Needs a file that can seek and has a length, so that turning the live state off again has a
    // duration to show and seeking to enable.
    ASSERT_TRUE(parts.PumpUntil(
        [&] { return parts.Engine->IsSeekable() && parts.Engine->MediaLength() > 0; }));
    auto& bar = view->ControlBar();
    auto& slider = bar.SliderView();
    view->SetIsLive(true);
    // The first pass checks what SetIsLive did by itself. The second checks that a report of a
    // ten-second file at 0.4 changed nothing: the slider stays at 1 and the duration stays empty.
    for (int report = 0; report < 2; ++report) {
        EXPECT_EQ(slider.CurrentTimeLabel().text(), FullscreenPlayerView::kLiveMark);
        EXPECT_EQ(slider.CurrentTimeLabel().textColor(), FullscreenPlayerView::kLiveMarkColor);
        EXPECT_EQ(slider.DurationLabel().text(), "");
        EXPECT_FLOAT_EQ(slider.TimeSlider().value(), 1.0f) << "at the live edge";
        // The casts bring two kinds of control to one pointer type, which the braced list needs to
        // have its element type deduced.
        for (const ui::Control* control : {static_cast<ui::Control*>(&bar.SeekBackwardButton()),
                                           static_cast<ui::Control*>(&bar.SeekForwardButton()),
                                           static_cast<ui::Control*>(&slider.TimeSlider())})
            EXPECT_FALSE(control->isEnabled());
        EXPECT_TRUE(bar.PlayPauseButton().isEnabled());
        // The engine goes on reporting the file behind the channel.
        view->OnTimeChanged(0, 10'000, 0.4f);
    }

    view->SetIsLive(false);
    EXPECT_EQ(slider.DurationLabel().text(), "0:10");
    EXPECT_EQ(slider.CurrentTimeLabel().textColor(), ui::Color::white());
    EXPECT_TRUE(bar.SeekForwardButton().isEnabled());
}

TEST_F(FullscreenPlayerViewTest, TurningTheDeviceSwitchesTheBarAndTheCastPanelSide)
{
    // The window stays 390 by 844 throughout: the layout is chosen by the call and not by the
    // window's shape. The cast panel shares the bar's right edge in landscape and its left edge in
    // portrait.
    view->LayoutForLandscape();
    window->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(view->ControlBar().frame().height(), 50);
    EXPECT_FALSE(view->ControlBar().IsPortrait());
    EXPECT_DOUBLE_EQ(view->CastPanel().frame().maxX(), view->ControlBar().frame().maxX());

    view->LayoutForPortrait();
    window->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(view->ControlBar().frame().height(), 108);
    EXPECT_TRUE(view->ControlBar().IsPortrait());
    EXPECT_DOUBLE_EQ(view->CastPanel().frame().minX(), view->ControlBar().frame().minX());
    EXPECT_DOUBLE_EQ(view->ControlBar().frame().minX(), 16);
}

TEST_F(FullscreenPlayerViewTest, PlacesThePillsAndPanelsWhereTheyBelong)
{
    // Views on the right are placed from the window's right edge: the info pill starts at 390 - 20
    // - 180 = 190 and the audio panel at 390 - 20 - 280 = 90. The bar keeps 16 on each side, so it
    // is 390 - 32 = 358 wide, and starts at 844 - 16 - 108 = 720.
    EXPECT_EQ(view->ActionView().frame(), (ui::Rect{20, 8, 120, 50}));
    EXPECT_EQ(view->InfoActionView().frame(), (ui::Rect{390 - 20 - 180, 8, 180, 50}));
    EXPECT_EQ(view->InfoActionView().TrailingSegment().frame(), (ui::Rect{120, 0, 60, 48}));
    EXPECT_EQ(view->InfoActionView().LeadingSegment().frame(), (ui::Rect{0, 0, 60, 48}));
    EXPECT_EQ(view->AudioTracksPanel().frame(), (ui::Rect{390 - 20 - 280, 70, 280, 220}));
    EXPECT_EQ(view->ControlBar().frame(), (ui::Rect{16, 844 - 16 - 108, 358, 108}));
}

TEST_F(FullscreenPlayerViewTest, ANewPictureDamagesOnlyTheVideoRectangleWhileTheControlsAreHidden)
{
    // With the controls gone and their fade over, nothing but the new picture can add damage.
    // Taking the damage once empties what the hiding and the layout left behind.
    parts.Advance(3.5);
    window->layoutIfNeeded();
    window->takeDamage();
    // One picture of 320 by 240 at four bytes a pixel: 1280 bytes a row, 240 rows.
    std::vector<std::uint8_t> pixels(std::size_t(1280) * 240, 0x40);
    parts.VideoView->PresentFrame(VideoFrame{pixels.data(), 320, 240, 1280, 1});
    window->layoutIfNeeded();
    EXPECT_EQ(window->takeDamage(), std::vector<ui::Rect>{window->bounds()})
        << "the video view fills the window";

    // In a window larger than the player, only the player's rectangle is redrawn.
    view->setFrame({0, 0, 300, 200});
    window->layoutIfNeeded();
    // The resize damages the window too, so that is discarded before the second picture is
    // presented.
    window->takeDamage();
    parts.VideoView->PresentFrame(VideoFrame{pixels.data(), 320, 240, 1280, 2});
    EXPECT_EQ(window->takeDamage(), (std::vector<ui::Rect>{{0, 0, 300, 200}}));
}

// Creation has already attached the video once, so these are the second and third times. Each must
// leave the video as the backmost subview with the casting overlay directly above it. A second tap
// recogniser would toggle twice, and a single tap would then leave the controls hidden.
TEST_F(FullscreenPlayerViewTest, AttachingTheVideoAgainKeepsOneRecogniserOfEachKind)
{
    view->AttachVideoView();
    view->AttachVideoView();
    EXPECT_EQ(view->VideoView().gestureRecognizers().size(), 1u);
    EXPECT_EQ(view->CastingOverlay().gestureRecognizers().size(), 1u);
    EXPECT_EQ(view->subviews().front().get(), &view->VideoView());
    EXPECT_EQ(view->subviews()[1].get(), &view->CastingOverlay());
    const auto copies =
        std::count_if(view->subviews().begin(), view->subviews().end(),
                      [&](const auto& sub) { return sub.get() == &view->VideoView(); });
    EXPECT_EQ(copies, 1);

    // One tap toggles once, not once per attach.
    parts.Advance(3.5);
    Tap(VideoPoint());
    EXPECT_TRUE(view->AreControlsVisible());
}

TEST_F(FullscreenPlayerViewTest, WithASecondScreenTheVideoMovesThereAndTheOverlayStaysOnTheView)
{
    auto external = std::make_shared<ui::Window>(ui::Rect{0, 0, 1280, 720});
    // The handler has to exist before the services that carry it, and the view is built from those
    // services. The handler is therefore given a function that reads this pointer, which is filled
    // in once the view exists.
    BasePlayerView* onScreen = nullptr;
    auto handler = std::make_shared<ExternalDisplayHandler>([&onScreen] { return onScreen; });
    auto services = parts.Services();
    services.DisplayHandler = handler;
    auto second = BasePlayerView::Make<FullscreenPlayerView>(services);
    second->setFrame(window->bounds());
    window->addSubview(second);
    onScreen = second.get();

    handler->ScreenConnected(external);
    external->layoutIfNeeded();
    window->layoutIfNeeded();
    EXPECT_EQ(parts.VideoView->superview(), external.get()) << "the handler moved the video";
    // Attaching again while the second screen is connected must not pull the video back. Only the
    // overlay is laid out in the view itself.
    second->AttachVideoView();
    external->layoutIfNeeded();
    window->layoutIfNeeded();
    EXPECT_EQ(parts.VideoView->superview(), external.get());
    EXPECT_EQ(parts.VideoView->frame(), external->bounds());
    EXPECT_EQ(second->CastingOverlay().frame(), second->bounds());

    handler->ScreenDisconnected();
    EXPECT_EQ(handler->ExternalWindow(), nullptr);
    EXPECT_EQ(parts.VideoView->superview(), second.get()) << "back into the view on screen";
}

TEST_F(FullscreenPlayerViewTest, TheSecondScreenFindsTheShownFullScreenPlayerElseTheMiniPlayer)
{
    auto root = std::make_shared<ui::Window>(ui::Rect{0, 0, 1280, 720});
    EXPECT_EQ(ExternalDisplayHandler::FindPlayerView(*root), nullptr);

    auto mini = BasePlayerView::Make<MiniPlayerView>(parts.Services());
    mini->setHidden(true);
    root->addSubview(mini);
    EXPECT_EQ(ExternalDisplayHandler::FindPlayerView(*root), mini.get())
        << "the mini player by its tag, shown or not";

    // A full-screen player deeper in the tree (a presented screen) wins while it shows.
    auto presented = std::make_shared<ui::View>(root->bounds());
    auto fullscreen = BasePlayerView::Make<FullscreenPlayerView>(parts.Services());
    presented->addSubview(fullscreen);
    root->addSubview(presented);
    EXPECT_EQ(ExternalDisplayHandler::FindPlayerView(*root), fullscreen.get());
    // Hides the parent and not the player view, so the search has to take hidden ancestors into
    // account. The mini player is found again although it is hidden itself.
    presented->setHidden(true);
    EXPECT_EQ(ExternalDisplayHandler::FindPlayerView(*root), mini.get());
}

TEST_F(FullscreenPlayerViewTest, CastingStateFromAnotherThreadReachesTheViewsOnlyOnTheMainThread)
{
    parts.Discovery->Add(std::make_shared<RendererItem>("Living Room", "chromecast", true, true));
    ASSERT_TRUE(parts.PumpUntil([&] { return !parts.Casting->RendererNames().empty(); }));
    parts.Casting->Connect("Living Room");
    // The change of casting state is queued for the main thread. Running the queue starts the
    // overlay's fade, and the time advanced after it lets the fade finish.
    async::MainThread::Instance().RunPending();
    parts.Advance(1.1);
    EXPECT_DOUBLE_EQ(view->CastingOverlay().alpha(), 1);
    EXPECT_EQ(view->CastingOverlay().StatusLabel().text(), "Playing on \u201cLiving Room\u201d");

    // A notification raised on a foreign thread touches no view there.
    std::thread([&] { parts.Casting->CastingStateChanged.Raise(false); }).join();
    EXPECT_DOUBLE_EQ(view->CastingOverlay().alpha(), 1);
    async::MainThread::Instance().RunPending();
    parts.Advance(1.1);
    EXPECT_DOUBLE_EQ(view->CastingOverlay().alpha(), 0);
}

TEST_F(FullscreenPlayerViewTest, TheSelectedRendererVanishingEndsCastingAndHidesTheOverlay)
{
    auto item = std::make_shared<RendererItem>("Kitchen", "chromecast", true, true);
    parts.Discovery->Add(item);
    ASSERT_TRUE(parts.PumpUntil([&] { return !parts.Casting->RendererNames().empty(); }));
    view->ToggleCastPanel();
    parts.Advance(0.4);
    ASSERT_EQ(view->CastPanel().RowNames(),
              (std::vector<std::string>{ChromecastDiscovererView::kThisDeviceName, "Kitchen"}));
    // Row 0 is this device, so the renderer found first is row 1. Selecting it both connects and
    // closes the panel.
    view->CastPanel().SelectRow(1);
    async::MainThread::Instance().RunPending();
    parts.Advance(1.1);
    ASSERT_TRUE(parts.Casting->IsCasting());
    EXPECT_TRUE(view->CastPanel().isHidden()) << "choosing a renderer closes the panel";

    // Takes away the very item that was added. The service learns of it later, hence the pumping,
    // and the overlay then needs its own time to fade and go back to the text for no renderer.
    parts.Discovery->Delete(item);
    ASSERT_TRUE(parts.PumpUntil([&] { return !parts.Casting->IsCasting(); }));
    parts.Advance(1.1);
    EXPECT_DOUBLE_EQ(view->CastingOverlay().alpha(), 0);
    EXPECT_EQ(view->CastingOverlay().StatusLabel().text(), CastingOverlayingView::kNoRendererText);
}

TEST_F(FullscreenPlayerViewTest, APanelToggledTwiceQuicklyEndsAsTheSecondToggleSays)
{
    view->ToggleAudioTracksPanel();
    parts.Advance(0.1);
    // Comes 0.1 s into the opening animation. The end of that first animation must not show the
    // panel again, and the hidden panel must be left with full alpha, or the next toggle would
    // reveal a transparent one.
    view->ToggleAudioTracksPanel();
    parts.Advance(0.5);
    EXPECT_TRUE(view->AudioTracksPanel().isHidden());
    EXPECT_DOUBLE_EQ(view->AudioTracksPanel().alpha(), 1);
    view->ToggleAudioTracksPanel();
    parts.Advance(0.5);
    EXPECT_FALSE(view->AudioTracksPanel().isHidden());
}

} // namespace
} // namespace tavlo::player

namespace tavlo::player {
namespace {

// The unnamed namespace opened again here is the same one within this translation unit, so the
// fixture and the using-declaration above still apply.
TEST_F(FullscreenPlayerViewTest, DraggingTheSliderSeeksOnlyWhenLetGo)
{
    parts.Engine->Play(testing::FileUri(testing::ColourBarsClip()));
    ASSERT_TRUE(parts.PumpUntil([&] { return parts.Engine->IsSeekable(); }));
    // Paused so that playback does not move the position by itself. With a start below 0.3, a
    // position above 0.6 at the end can only come from the seek.
    parts.Engine->Pause();
    ASSERT_TRUE(parts.PumpUntil([&] { return !parts.Engine->IsPlaying(); }));
    const float before = parts.Engine->Position();
    ASSERT_LT(before, 0.3f);

    // Brings the slider's enabled state up to date with the engine, since a disabled slider would
    // ignore the touches below.
    view->UpdateSeekingEnabled();
    auto& slider = view->ControlBar().SliderView().TimeSlider();
    ASSERT_TRUE(slider.isEnabled());
    const ui::Rect track = slider.frameInRoot();
    const double y = track.midY();
    // Turns a share of the track's width into a point in window coordinates: 0.5 is the middle of
    // the slider.
    auto at = [&](double fraction) {
        return ui::Point{track.minX() + track.width() * fraction, y};
    };
    double now = ui::RunLoop::main().now();
    window->sendTouch(4, ui::TouchPhase::Began, at(0.1), now);
    for (double fraction : {0.3, 0.5, 0.8}) {
        window->sendTouch(4, ui::TouchPhase::Moved, at(fraction), now += 0.02);
        async::MainThread::Instance().RunPending();
        // A report of 0.05 arrives in the middle of the drag. If the view applied it, the thumb
        // would jump back and the value would fall below 0.2, although the finger is already at
        // 0.3 or further.
        view->OnTimeChanged(0, 10'000, 0.05f);
        EXPECT_NEAR(parts.Engine->Position(), before, 0.05) << "no seek while dragging";
        EXPECT_GT(slider.value(), 0.2f) << "the thumb stays under the finger";
    }
    window->sendTouch(4, ui::TouchPhase::Ended, at(0.8), now += 0.02);
    // The finger was lifted at 0.8; the lower bound of 0.6 leaves room for a seek that lands
    // somewhat earlier.
    EXPECT_TRUE(parts.PumpUntil([&] { return parts.Engine->Position() > 0.6f; }))
        << "the position after letting go: " << parts.Engine->Position();
}

} // namespace
} // namespace tavlo::player
