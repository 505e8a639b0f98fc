/*
 * Runs the floating mini player: it builds the pill and the control strip, moves the view with a
 * drag and settles it in a corner of its superview. User input goes from the child views through
 * the commands to the engine, while the engine's events return through the On... overrides and
 * update the strip. CreateViews makes the strip and the pill, so it has to run before those
 * events, a snap animation or a fade can mean anything on screen. The drag flag, the last placed
 * centre and the current corner together decide whether a placement request moves the view.
 */
#include "player/views/MiniPlayerView.h"

#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/Command.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/controllers/NavigationBar.h"
#include "platform/ui/controllers/TabBar.h"
#include "platform/ui/controllers/Toolbar.h"
#include "player/AppPlayerViewModel.h"
#include "player/PlayerEngine.h"
#include "player/views/MiniPlayerControlView.h"
#include "player/views/PlayerActionView.h"
#include "player/views/PlayerVideoView.h"
#include "player/views/PlayerViewParts.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tavlo::player {

// Shared by all mini players and written by PlaceAtCorner, which stores the end position even
// while the view is still on its way there.
ui::Point MiniPlayerView::MiniPlayerOrigin{};

namespace {

bool IsBar(const ui::View& view)
{
    return dynamic_cast<const ui::TabBar*>(&view) ||
           dynamic_cast<const ui::NavigationBar*>(&view) || dynamic_cast<const ui::Toolbar*>(&view);
}

// How far the shown bars (tab bar, navigation bars, toolbars) reach in from the container's top
// and bottom edges, so the mini player never lies over their buttons.
void CoverOfBars(const ui::View& view, const ui::View& container, const ui::View& player,
                 ui::EdgeInsets& cover)
{
    // Leaving here drops the whole branch: nothing under a hidden or transparent view is visible,
    // and the player's own subviews must not push it away from itself.
    if (view.isHidden() || view.alpha() <= 0 || &view == &player)
        return;
    if (IsBar(view)) {
        const ui::Rect bar = view.convertRectTo(view.bounds(), &container);
        const double height = container.bounds().height();
        // The half of the container that holds the bar's middle decides its edge. In a container
        // 800 high, a tab bar from 717 to 800 gives bottom 83, and a navigation bar from 44 to 88
        // gives top 88. Bars without area, or at least half as high as the container, don't count.
        if (bar.width() > 0 && bar.height() > 0 && bar.height() < height / 2) {
            if (bar.midY() > height / 2)
                cover.bottom = std::max(cover.bottom, height - bar.minY());
            else
                cover.top = std::max(cover.top, bar.maxY());
        }
        return;
    }
    for (const auto& subview : view.subviews())
        CoverOfBars(*subview, container, player, cover);
}

} // namespace

double MiniPlayerCorner::DistanceTo(ui::Point point) const
{
    return std::sqrt((point.x - X) * (point.x - X) + (point.y - Y) * (point.y - Y));
}

// The fader is handed the virtual HideControls as its callback, so a derived class that overrides
// it takes part in that hide too.
MiniPlayerView::MiniPlayerView(PlayerViewServices services)
    : BasePlayerView(std::move(services)),
      fader_(std::make_shared<PlayerControlsFader>([this] { HideControls(true); }))
{}

MiniPlayerView::~MiniPlayerView() = default;

void MiniPlayerView::CreateViews()
{
    setTag(MiniPlayerTag);
    // Needs the view to be owned by a shared_ptr already, which is not yet so in the constructor.
    // The commands below hold this weak pointer because the view owns them, directly or through
    // its children; a strong one would form a cycle and keep the view alive forever.
    std::weak_ptr<View> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<MiniPlayerView>(weak.lock()); };

    actionView_ = std::make_shared<MiniPlayerActionView>();
    actionView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    actionView_->LeftActionCommand = std::make_shared<mvvm::Command<>>([self] {
        if (auto view = self())
            PlayerViewParts::Run(view->CloseCommand);
    });
    actionView_->RightActionCommand = std::make_shared<mvvm::Command<>>([self] {
        if (auto view = self())
            PlayerViewParts::Run(view->ExpandCommand);
    });

    controlStrip_ = std::make_shared<MiniPlayerControlView>();
    controlStrip_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Forwards to the view's own command at the moment of the tap, so replacing the view's
    // PlayPauseCommand later also changes what the strip's button does. The pill's two buttons
    // work the same way.
    controlStrip_->PlayPauseCommand = std::make_shared<mvvm::Command<>>([self] {
        if (auto view = self())
            PlayerViewParts::Run(view->PlayPauseCommand);
    });
    controlStrip_->SliderView().TimeSlider().addAction(ui::ControlEvent::ValueChanged,
                                                       [this](ui::Control&) { SeekToSlider(); });

    // This is the fader's own list, so the pill and the strip fade as one. Both join it before the
    // first auto-hide is scheduled below.
    ControlViews().push_back(actionView_);
    ControlViews().push_back(controlStrip_);
    addSubview(actionView_);
    addSubview(controlStrip_);

    auto& guide = layoutMarginsGuide();
    ui::LayoutConstraint::activate({
        actionView_->widthAnchor().constraintEqualToConstant(120),
        actionView_->topAnchor().constraintEqualTo(guide.topAnchor(), 4),
        actionView_->leadingAnchor().constraintEqualTo(guide.leadingAnchor(), 4),
        actionView_->heightAnchor().constraintEqualToConstant(30),
        controlStrip_->leadingAnchor().constraintEqualTo(leadingAnchor()),
        controlStrip_->trailingAnchor().constraintEqualTo(trailingAnchor()),
        controlStrip_->bottomAnchor().constraintEqualTo(bottomAnchor()),
        controlStrip_->heightAnchor().constraintEqualToConstant(34),
    });
    setNeedsLayout();

    PlayPauseCommand = std::make_shared<mvvm::Command<>>([self] {
        if (auto view = self())
            view->TogglePlayPause();
    });
    std::weak_ptr<MiniPlayerView> weakMini = self();
    CloseCommand = std::make_shared<mvvm::AsyncCommand<>>([weakMini] { return Close(weakMini); });
    ExpandCommand = std::make_shared<mvvm::AsyncCommand<>>([weakMini] { return Expand(weakMini); });
    // Playback may have begun before this view existed, so the icon starts from the engine's state
    // instead of waiting for an event.
    controlStrip_->SetIsPlaying(Engine().IsPlaying());
    fader_->ScheduleAutoHide();
    UpdateSliderVisibility();
}

void MiniPlayerView::layoutSubviews()
{
    BasePlayerView::layoutSubviews();
    RoundCorners(*this, unsigned(ui::CornerMask::All), kCornerRadius);
}

void MiniPlayerView::AttachVideoView()
{
    BasePlayerView::AttachVideoView();
    // Attaching again replaces the earlier recognizer. Left in place, it would go on calling
    // HandlePan next to the new one.
    if (ownPan_)
        removeGestureRecognizer(ownPan_.get());
    // One pan on the mini player itself: touches on the video reach it too, and a second pan on
    // the video would move the view twice for every step of the finger.
    std::weak_ptr<View> weak = weak_from_this();
    ownPan_ = std::make_shared<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& recognizer) {
        if (auto self = std::static_pointer_cast<MiniPlayerView>(weak.lock()))
            self->HandlePan(static_cast<ui::PanGestureRecognizer&>(recognizer));
    });
    ownPan_->maximumNumberOfTouches = 1;
    addGestureRecognizer(ownPan_);
}

void MiniPlayerView::OnPlaying()
{
    controlStrip_->SetIsPlaying(true);
}

void MiniPlayerView::OnPaused()
{
    controlStrip_->SetIsPlaying(false);
}

void MiniPlayerView::OnStopped()
{
    controlStrip_->SetIsPlaying(false);
}

void MiniPlayerView::OnTimeChanged(std::int64_t, std::int64_t length, float position)
{
    UpdateTime(length, position);
}

void MiniPlayerView::OnLengthChanged(std::int64_t, float)
{
    UpdateSliderVisibility();
}

void MiniPlayerView::OnVideoTapped(ui::View&)
{
    // A tap that arrives while the fader is busy is dropped, not queued.
    if (!IsBusy())
        ToggleControls();
}

void MiniPlayerView::HideControls(bool animated)
{
    fader_->Hide(animated);
}

void MiniPlayerView::ShowControls(bool animated)
{
    fader_->Show(animated);
}

void MiniPlayerView::ToggleControls()
{
    fader_->Toggle();
}

// Measures from the view's centre to the bare corner points, without insets. In a 400 x 800
// container with the centre at (300, 700), the distances are about 141 for corner 8, 316 for 4,
// 707 for 2 and 762 for 1, so the order is 8, 4, 2, 1.
std::vector<MiniPlayerCorner> MiniPlayerView::GetCornersByDistance() const
{
    auto* container = Container();
    if (!container)
        return {};
    const ui::Size size = container->bounds().size;
    std::vector<MiniPlayerCorner> corners = {
        {1, 0, 0}, {2, size.width, 0}, {4, 0, size.height}, {8, size.width, size.height}};
    const ui::Point centre = center();
    std::stable_sort(corners.begin(), corners.end(),
                     [centre](const MiniPlayerCorner& a, const MiniPlayerCorner& b) {
                         return a.DistanceTo(centre) < b.DistanceTo(centre);
                     });
    return corners;
}

void MiniPlayerView::SnapToNearestCorner(bool animated)
{
    const auto corners = GetCornersByDistance();
    if (!corners.empty())
        PlaceAtCorner(corners.front(), animated);
}

void MiniPlayerView::SnapToCorner(std::optional<std::int64_t> cornerId, bool animated)
{
    const std::int64_t id = cornerId.value_or(currentCorner_);
    // Checked before the container is looked at, so a bad id throws even when the view has no
    // superview. A valid id without a superview does nothing.
    if (id != 1 && id != 2 && id != 4 && id != 8)
        throw std::out_of_range("MiniPlayerView: corner " + std::to_string(id) +
                                " is not 1, 2, 4 or 8");
    for (const auto& corner : GetCornersByDistance())
        if (corner.Id == id)
            return PlaceAtCorner(corner, animated);
}

void MiniPlayerView::PlaceAtCorner(const MiniPlayerCorner& corner, bool animated)
{
    // Stored before the early return below, so the choice is remembered even when the view isn't
    // moved now.
    currentCorner_ = corner.Id;
    auto* container = Container();
    ui::EdgeInsets insets = container ? container->safeAreaInsets() : safeAreaInsets();
    // An edge without a safe-area inset gets the margin; a nonzero inset is used as it stands.
    for (double* inset : {&insets.top, &insets.left, &insets.bottom, &insets.right})
        if (*inset == 0)
            *inset = Margin;
    // Above the tab bar and below the navigation bar, with the margin to each.
    if (container) {
        ui::EdgeInsets bars;
        CoverOfBars(*container, *container, *this, bars);
        // The larger value wins and the two are not added, because a bar at the edge usually
        // overlaps the safe area there.
        if (bars.top > 0)
            insets.top = std::max(insets.top, bars.top + Margin);
        if (bars.bottom > 0)
            insets.bottom = std::max(insets.bottom, bars.bottom + Margin);
    }
    const double w = frame().width(), h = frame().height();
    const bool left = corner.Id == 1 || corner.Id == 4;
    const bool top = corner.Id == 1 || corner.Id == 2;
    // The corner is where the view's own corner would touch, so the centre lies half the size plus
    // the inset inwards. For a 160 x 90 view in a 400 x 800 container with insets of 16, corner 8
    // gives the centre (400 - 80 - 16, 800 - 45 - 16) = (304, 739) and the origin (224, 694).
    const ui::Point centre{left ? corner.X + w / 2 + insets.left : corner.X - w / 2 - insets.right,
                           top ? corner.Y + h / 2 + insets.top : corner.Y - h / 2 - insets.bottom};
    // A drag in progress, or the place it already goes to, needs no new placement.
    if (animated && (dragging_ || placedCentre_ == centre))
        return;
    // Recorded before the animation starts, so the same request repeated during the flight is
    // recognised and doesn't restart it. An unanimated request gets here in any case, even during
    // a drag.
    placedCentre_ = centre;
    MiniPlayerOrigin = {centre.x - w / 2, centre.y - h / 2};
    if (!animated) {
        setCenter(centre);
        return;
    }
    std::weak_ptr<View> weak = weak_from_this();
    ui::View::animate(FadeDuration, [weak, centre] {
        if (auto self = weak.lock())
            self->setCenter(centre);
    });
}

void MiniPlayerView::HandlePan(ui::PanGestureRecognizer& recognizer)
{
    ui::View* container = Container() ? Container() : this;
    switch (recognizer.state()) {
    case ui::GestureRecognizerState::Began:
    case ui::GestureRecognizerState::Changed: {
        dragging_ = true;
        // The finger has taken the view away from its last place. Without the reset, letting go
        // near the same corner would match the old centre and leave the view where it was dropped.
        placedCentre_.reset();
        const ui::Point translation = recognizer.translationInView(container);
        setCenter({center().x + translation.x, center().y + translation.y});
        // The recognizer reports the distance since its last reset. Two steps of 5 points would
        // otherwise read as 5 and then 10, moving the view 15 for a finger that went 10.
        recognizer.setTranslation({0, 0}, container);
        break;
    }
    case ui::GestureRecognizerState::Ended:
    case ui::GestureRecognizerState::Cancelled:
    case ui::GestureRecognizerState::Failed: {
        // Has to be cleared before the snap, since PlaceAtCorner ignores animated requests while a
        // drag is on. Cancelled and failed drags also end here, so they don't leave the view
        // stranded between corners.
        dragging_ = false;
        // The container's own rectangle: inside it the view snaps, outside it closes.
        const ui::Rect area = Container() ? Container()->bounds() : frame();
        // The view's centre decides, not the finger, so a view that is partly outside still snaps
        // back. Without a superview the frame contains its own centre, and the snap then finds no
        // corners and does nothing.
        if (area.contains(center()))
            SnapToNearestCorner(true);
        else
            PlayerViewParts::Run(CloseCommand);
        break;
    }
    default:
        break;
    }
}

// Leaves the icon alone: it changes when the engine reports playing or paused, so it shows what
// really happened.
void MiniPlayerView::TogglePlayPause()
{
    if (Engine().IsPlaying())
        Engine().Pause();
    else
        Engine().Resume();
    UpdateSliderVisibility();
}

void MiniPlayerView::UpdateSliderVisibility()
{
    controlStrip_->SetShowsSlider(Engine().IsSeekable());
}

void MiniPlayerView::UpdateTime(std::int64_t length, float position)
{
    auto& slider = controlStrip_->SliderView();
    // The elapsed text is computed from the slider's value, not from the reported position, so
    // during a scrub it follows the thumb.
    const auto texts =
        PlayerSliderView::TimeTexts(length, slider.TimeSlider().value(), Engine().IsSeekable(), "");
    slider.CurrentTimeLabel().setText(texts.elapsed);
    slider.DurationLabel().setText(texts.length);
    // While the user holds the thumb, playback progress must not pull it away.
    if (!slider.TimeSlider().isTracking())
        slider.TimeSlider().setValue(position);
}

void MiniPlayerView::SeekToSlider()
{
    // No conversion is needed: UpdateTime puts the engine's position into the slider unchanged, so
    // both use the same scale.
    Engine().SetPosition(controlStrip_->SliderView().TimeSlider().value());
}

void MiniPlayerView::Dismiss()
{
    std::weak_ptr<View> weak = weak_from_this();
    ui::View::animate(
        DismissDuration,
        [weak] {
            if (auto self = weak.lock())
                self->setAlpha(0);
        },
        [weak](bool) {
            // Alpha goes back to 1 so that un-hiding the view is enough to show it again; left at
            // 0, it would come back invisible.
            if (auto self = weak.lock()) {
                self->setAlpha(1);
                self->setHidden(true);
            }
        });
    // Runs right after the fade is started, not when it ends, so playback doesn't wait for the
    // animation.
    Engine().Stop();
}

async::Task<void> MiniPlayerView::CloseAsync()
{
    Dismiss();
    co_return;
}

async::Task<void> MiniPlayerView::Close(std::weak_ptr<MiniPlayerView> weak)
{
    auto view = weak.lock();
    if (!view)
        co_return;
    // The local shared_ptr stays in the coroutine's frame across this wait, so the view lives
    // until CloseAsync is done even if its owner lets go of it.
    co_await view->CloseAsync();
}

async::Task<void> MiniPlayerView::Expand(std::weak_ptr<MiniPlayerView> weak)
{
    auto view = weak.lock();
    if (!view)
        co_return;
    // Hides without stopping the engine, unlike Dismiss, so playback is not ended by the move to
    // the full player.
    view->setHidden(true);
    auto navigation = view->Services().Navigation;
    if (!navigation)
        co_return;
    const auto address = view->Engine().CurrentSource();
    // The source and the navigation service are copied out first, because both are reached through
    // the view. Letting go of it here means the wait below doesn't keep the mini player alive.
    view.reset();
    co_await navigation->NavigateAsync<AppPlayerViewModel>(address);
}

} // namespace tavlo::player
