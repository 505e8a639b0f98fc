/*
 * Places the shared video surface and a casting overlay in a player view and turns engine and
 * casting events into calls of the view's virtual methods. The constructor only takes the
 * services; Initialize then builds the overlay, lets the subclass create its views, attaches the
 * video and subscribes last, so that events find every part in place. Attaching can run again, so
 * it first undoes the recognisers and constraints of the previous attach. Event handlers copy the
 * values they need and go through OnMainThread, which drops the action if the view has died.
 */
#include "player/views/BasePlayerView.h"

#include "platform/async/MainThread.h"
#include "platform/mvvm/MainThreadDispatcher.h"
#include "player/CastingService.h"
#include "player/PlayerEngine.h"
#include "player/views/CastingOverlayingView.h"
#include "player/views/ExternalDisplayHandler.h"
#include "player/views/PlayerVideoView.h"

namespace tavlo::player {

BasePlayerView::BasePlayerView(PlayerViewServices services) : services_(std::move(services))
{
    // Engine and VideoView are dereferenced below without a null test, so they must be present
    // from here on; Casting and DisplayHandler may be null.
    services_.RequireEssentials();
}

// Members are destroyed in reverse order, so subscriptions_, declared last, goes first, while the
// overlay and the services still exist.
BasePlayerView::~BasePlayerView() = default;

void BasePlayerView::RoundCorners(ui::View& view, unsigned corners, double radius)
{
    auto& layer = view.layer();
    layer.setCornerRadius(radius);
    layer.setMaskedCorners(corners);
    layer.setMasksToBounds(true);
}

// This cannot be part of the constructor: there CreateViews would not reach a subclass's override,
// and weak_from_this would give an empty pointer.
void BasePlayerView::Initialize()
{
    setBackgroundColor(ui::Color::black());
    castingOverlay_ = std::make_shared<CastingOverlayingView>(services_.Casting);
    // Otherwise constraints derived from the frame would compete with the four below.
    castingOverlay_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The first state is set without a fade; later changes come through SetCastingOverlayVisible.
    // Without a casting service the overlay starts transparent.
    castingOverlay_->setAlpha(services_.Casting && services_.Casting->IsCasting() ? 1.0 : 0.0);
    addSubview(castingOverlay_);
    // The overlay covers this view, wherever the video is: a second screen's window shares no
    // ancestor with this view, so the overlay could not be pinned to it.
    overlayConstraints_ = {
        castingOverlay_->topAnchor().constraintEqualTo(topAnchor()),
        castingOverlay_->bottomAnchor().constraintEqualTo(bottomAnchor()),
        castingOverlay_->trailingAnchor().constraintEqualTo(trailingAnchor()),
        castingOverlay_->leadingAnchor().constraintEqualTo(leadingAnchor()),
    };
    ui::LayoutConstraint::activate(overlayConstraints_);
    CreateViews();
    AttachVideoView();
    Subscribe();
}

void BasePlayerView::AttachVideoView()
{
    auto& video = *services_.VideoView;
    video.removeFromSuperview();
    // The surface now belongs to this view alone: the recognisers of whoever showed it before,
    // and this view's own from an earlier attach, go first so that none is added twice.
    const auto previous = video.gestureRecognizers();
    // `previous` is a copy, so removing recognisers does not disturb the loop.
    for (const auto& recognizer : previous)
        video.removeGestureRecognizer(recognizer.get());
    // Null on the first attach. The overlay belongs to this view, so only the tap added here is
    // taken off it.
    if (overlayTap_)
        castingOverlay_->removeGestureRecognizer(overlayTap_.get());

    ui::View* container = this;
    if (services_.DisplayHandler && services_.DisplayHandler->ExternalWindow())
        container = services_.DisplayHandler->ExternalWindow();
    container->insertSubview(services_.VideoView, 0);

    // The recognisers are held by this view and by the shared surface, so a strong pointer in
    // their callback would keep the view alive. Once the view is gone, a tap does nothing.
    std::weak_ptr<View> weak = weak_from_this();
    auto tapped = [weak](ui::GestureRecognizer&) {
        if (auto self = std::static_pointer_cast<BasePlayerView>(weak.lock()))
            self->OnVideoTapped(self->VideoView());
    };
    videoTap_ = std::make_shared<ui::TapGestureRecognizer>(tapped);
    overlayTap_ = std::make_shared<ui::TapGestureRecognizer>(tapped);
    video.addGestureRecognizer(videoTap_);
    castingOverlay_->addGestureRecognizer(overlayTap_);

    // The old set is switched off before its list is replaced; afterwards nothing here could reach
    // it, and the video would stay pinned to its former container as well. On the first attach the
    // list is empty.
    ui::LayoutConstraint::deactivate(videoConstraints_);
    videoConstraints_ = {
        video.topAnchor().constraintEqualTo(container->topAnchor()),
        video.trailingAnchor().constraintEqualTo(container->trailingAnchor()),
        video.leadingAnchor().constraintEqualTo(container->leadingAnchor()),
        video.bottomAnchor().constraintEqualTo(container->bottomAnchor()),
    };
    ui::LayoutConstraint::activate(videoConstraints_);
    // The overlay stays right above the video when the video is in this view.
    if (container == this)
        insertSubviewAbove(castingOverlay_, &video);
    container->setNeedsLayout();
    // The container may be the external window, so this view asks for its own layout pass too.
    setNeedsLayout();
}

void BasePlayerView::SetCastingOverlayVisible(bool isCasting)
{
    // The animation block holds its own reference, so the overlay outlives the view if the view
    // goes away first.
    auto overlay = castingOverlay_;
    ui::View::animate(CastingFadeDuration,
                      [overlay, isCasting] { overlay->setAlpha(isCasting ? 1.0 : 0.0); });
}

void BasePlayerView::OnMainThread(std::function<void(BasePlayerView&)> action)
{
    // The weak pointer lets a posted action outlive the view without prolonging its life; a
    // successful lock then keeps the view alive until the action has finished.
    std::weak_ptr<View> weak = weak_from_this();
    mvvm::MainThreadDispatcher::RunOrPost([weak, action = std::move(action)] {
        if (auto self = std::static_pointer_cast<BasePlayerView>(weak.lock()))
            action(*self);
    });
}

void BasePlayerView::Subscribe()
{
    auto& engine = *services_.Engine;
    subscriptions_.push_back(
        engine.LengthChanged.Subscribe([this](const PlayerLengthChangedArgs& args) {
            // Copied out because `args` is only a reference, while the posted action may run after
            // the handler has returned.
            const auto length = args.Length;
            OnMainThread([length](BasePlayerView& view) {
                view.OnLengthChanged(length, view.Engine().Position());
            });
        }));
    subscriptions_.push_back(
        engine.TimeChanged.Subscribe([this](const PlayerTimeChangedArgs& args) {
            const auto time = args.Time;
            const auto length = args.Duration;
            // The position is read when the action runs, so it can be slightly newer than the time
            // and length that came with the event.
            OnMainThread([time, length](BasePlayerView& view) {
                view.OnTimeChanged(time, length, view.Engine().Position());
            });
        }));
    subscriptions_.push_back(engine.Playing.Subscribe(
        [this] { OnMainThread([](BasePlayerView& view) { view.OnPlaying(); }); }));
    subscriptions_.push_back(engine.Paused.Subscribe(
        [this] { OnMainThread([](BasePlayerView& view) { view.OnPaused(); }); }));
    // Both ends of playback read as a pause: the picture stays, play starts it again.
    subscriptions_.push_back(engine.PlaybackEnded.Subscribe(
        [this] { OnMainThread([](BasePlayerView& view) { view.OnStopped(); }); }));
    // One playback may raise both events, so OnStopped overrides have to tolerate a second call.
    subscriptions_.push_back(engine.Stopped.Subscribe(
        [this] { OnMainThread([](BasePlayerView& view) { view.OnStopped(); }); }));
    if (services_.Casting)
        subscriptions_.push_back(
            services_.Casting->CastingStateChanged.Subscribe([this](bool isCasting) {
                OnMainThread([isCasting](BasePlayerView& view) {
                    view.SetCastingOverlayVisible(isCasting);
                });
            }));
}

} // namespace tavlo::player
