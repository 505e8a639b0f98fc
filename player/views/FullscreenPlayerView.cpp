/*
 * Lays the controls over the video and connects them to the engine, the casting service and the
 * controller's command slots. CreateViews builds and wires everything; the playback, layout and
 * panel methods use what it made, so it must run before them. The bar and pills show and hide
 * together through the fader, while each panel fades by itself through TogglePanel. Engine reports
 * end in OnTimeChanged, which ShowCurrentTimes also calls to fill the display without a report.
 * The live flag overrides the engine both there and in seeking.
 */
#include "player/views/FullscreenPlayerView.h"

#include "platform/ui/LayoutGuide.h"
#include "platform/ui/Window.h"
#include "player/CastingService.h"
#include "player/PlayerEngine.h"
#include "player/views/PickerPanelView.h"
#include "player/views/PlayerActionView.h"
#include "player/views/PlayerControlView.h"
#include "player/views/PlayerInfoActionView.h"
#include "player/views/PlayerViewParts.h"

#include <algorithm>

namespace tavlo::player {

namespace {
constexpr double kPortraitBarHeight = 108;
constexpr double kLandscapeBarHeight = 50;
constexpr double kPanelWidth = 280;
constexpr double kPanelHeight = 220;
constexpr double kPanelGap = 12;

// A command that runs `action` with the view while it lives.
template <typename View>
std::shared_ptr<mvvm::ICommand> ViewCommand(const std::shared_ptr<View>& view,
                                            std::function<void(View&)> action)
{
    // The view owns the subviews that hold these commands, so a strong pointer here would form a
    // cycle and keep the view alive for good.
    std::weak_ptr<View> weak = view;
    return std::make_shared<mvvm::Command<>>([weak, action = std::move(action)] {
        if (auto strong = weak.lock())
            action(*strong);
    });
}
} // namespace

// The fader's callback goes through the virtual HideControls, so an override in a derived view
// applies to it too. The subviews are not built here because CreateViews calls shared_from_this(),
// which needs a shared_ptr to own the view already.
FullscreenPlayerView::FullscreenPlayerView(PlayerViewServices services)
    : BasePlayerView(std::move(services)),
      fader_(std::make_shared<PlayerControlsFader>([this] { HideControls(true); }))
{}

FullscreenPlayerView::~FullscreenPlayerView() = default;

void FullscreenPlayerView::CreateViews()
{
    auto self = std::static_pointer_cast<FullscreenPlayerView>(shared_from_this());
    ToggleControlsCommand = ViewCommand<FullscreenPlayerView>(
        self, [](FullscreenPlayerView& v) { v.ToggleControls(); });

    actionView_ = std::make_shared<PlayerActionView>();
    actionView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The view's slot is read when the button is pressed, not copied now, so a command the
    // controller binds or replaces later takes effect. The other forwarding commands below work
    // the same way.
    actionView_->LeftActionCommand = ViewCommand<FullscreenPlayerView>(
        self, [](FullscreenPlayerView& v) { PlayerViewParts::Run(v.CloseCommand); });
    actionView_->RightActionCommand = ViewCommand<FullscreenPlayerView>(
        self, [](FullscreenPlayerView& v) { PlayerViewParts::Run(v.RightActionCommand); });

    infoActionView_ = std::make_shared<PlayerInfoActionView>();
    infoActionView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    infoActionView_->AudioTracksCommand = ViewCommand<FullscreenPlayerView>(
        self, [](FullscreenPlayerView& v) { v.ToggleAudioTracksPanel(); });
    infoActionView_->SubtitlesCommand = ViewCommand<FullscreenPlayerView>(
        self, [](FullscreenPlayerView& v) { v.ToggleSubtitlesPanel(); });

    controlBar_ = std::make_shared<PlayerControlView>(Services().Casting);
    controlBar_->setTranslatesAutoresizingMaskIntoConstraints(false);
    controlBar_->SeekBackwardCommand = ViewCommand<FullscreenPlayerView>(
        self, [](FullscreenPlayerView& v) { PlayerViewParts::Run(v.SeekBackwardCommand); });
    controlBar_->SeekForwardCommand = ViewCommand<FullscreenPlayerView>(
        self, [](FullscreenPlayerView& v) { PlayerViewParts::Run(v.SeekForwardCommand); });
    controlBar_->PlayPauseCommand = ViewCommand<FullscreenPlayerView>(
        self, [](FullscreenPlayerView& v) { PlayerViewParts::Run(v.PlayPauseCommand); });
    controlBar_->ExtraCommand = ViewCommand<FullscreenPlayerView>(
        self, [](FullscreenPlayerView& v) { PlayerViewParts::Run(v.ExtraCommand); });
    controlBar_->CastCommand = ViewCommand<FullscreenPlayerView>(
        self, [](FullscreenPlayerView& v) { v.ToggleCastPanel(); });

    castPanel_ = std::make_shared<ChromecastDiscovererView>(Services().Casting);
    castPanel_->setTranslatesAutoresizingMaskIntoConstraints(false);
    castPanel_->setHidden(true);
    audioTracksPanel_ = std::make_shared<AudioTracksView>(Services().Engine);
    subtitlesPanel_ = std::make_shared<SubtitlesView>(Services().Engine);
    for (PickerPanelView* panel :
         std::initializer_list<PickerPanelView*>{audioTracksPanel_.get(), subtitlesPanel_.get()}) {
        panel->setTranslatesAutoresizingMaskIntoConstraints(false);
        panel->setHidden(true);
    }
    // Added before the pills and the bar, so these two panels draw beneath them; the cast panel is
    // added last and draws above them.
    addSubview(audioTracksPanel_);
    addSubview(subtitlesPanel_);

    if (auto casting = Services().Casting) {
        Subscriptions().push_back(casting->RendererNamesChanged.Subscribe([this] {
            OnMainThread([](BasePlayerView& base) {
                auto& view = static_cast<FullscreenPlayerView&>(base);
                auto casting = view.Services().Casting;
                // Checked on the main thread, so it sees the list as it is when the panel would
                // close. Just an open panel with no renderers left fades away.
                if (!casting->RendererNames().empty() || view.castPanel_->isHidden())
                    return;
                // The closures hold the panel itself, which keeps it alive until the fade ends
                // even if the view goes first.
                auto panel = view.castPanel_;
                ui::View::animate(
                    FadeDuration, [panel] { panel->setAlpha(0); },
                    [panel](bool) {
                        panel->setHidden(true);
                        // Restored while hidden, so the panel is not left transparent for whoever
                        // unhides it next.
                        panel->setAlpha(1);
                    });
            });
        }));
        // Choosing a renderer closes the cast panel; the controls follow the casting state.
        Subscriptions().push_back(casting->CastingStateChanged.Subscribe([this](bool) {
            OnMainThread([](BasePlayerView& base) {
                auto& view = static_cast<FullscreenPlayerView&>(base);
                view.ToggleControls();
                // The toggle would open a hidden panel, so it is called just when there is one to
                // close.
                if (!view.castPanel_->isHidden())
                    view.ToggleCastPanel();
            });
        }));
    }
    // Seeking follows the slider when the user lets go of it (the slider reports only then).
    controlBar_->SliderView().TimeSlider().addAction(ui::ControlEvent::ValueChanged,
                                                     [this](ui::Control&) { SeekToSlider(); });
    // Playback may have started before this view existed; OnPlaying and OnPaused cover the changes
    // from here on.
    controlBar_->SetIsPlaying(Engine().IsPlaying());

    // Registering a view for the shared fade is separate from adding it as a subview. The three
    // panels are not registered, so hiding the controls leaves an open panel in place.
    ControlViews().push_back(actionView_);
    ControlViews().push_back(infoActionView_);
    addSubview(actionView_);
    addSubview(infoActionView_);
    ControlViews().push_back(controlBar_);
    addSubview(controlBar_);
    addSubview(castPanel_);

    auto& guide = safeAreaLayoutGuide();
    // These two constraints are kept because ApplyLayout changes them later. They start in
    // portrait form, in step with landscape_ being false.
    controlBarHeight_ = controlBar_->heightAnchor().constraintEqualToConstant(kPortraitBarHeight);
    castPanelAlignment_ =
        castPanel_->leadingAnchor().constraintEqualTo(controlBar_->leadingAnchor());
    ui::LayoutConstraint::activate({
        controlBar_->leadingAnchor().constraintEqualTo(guide.leadingAnchor(), Margin),
        controlBar_->trailingAnchor().constraintEqualTo(guide.trailingAnchor(), -Margin),
        controlBar_->bottomAnchor().constraintEqualTo(guide.bottomAnchor(), -Margin),
        controlBarHeight_,
        actionView_->widthAnchor().constraintEqualToConstant(120),
        actionView_->topAnchor().constraintEqualTo(guide.topAnchor(), 8),
        actionView_->leadingAnchor().constraintEqualTo(guide.leadingAnchor(), 20),
        actionView_->heightAnchor().constraintEqualToConstant(50),
        castPanel_->bottomAnchor().constraintEqualTo(controlBar_->topAnchor(), -kPanelGap),
        castPanel_->heightAnchor().constraintEqualToConstant(kPanelHeight),
        castPanel_->widthAnchor().constraintEqualToConstant(kPanelWidth),
        castPanelAlignment_,
        infoActionView_->topAnchor().constraintEqualTo(guide.topAnchor(), 8),
        infoActionView_->trailingAnchor().constraintEqualTo(guide.trailingAnchor(), -20),
        infoActionView_->heightAnchor().constraintEqualTo(actionView_->heightAnchor()),
        infoActionView_->widthAnchor().constraintEqualToConstant(180),
        audioTracksPanel_->heightAnchor().constraintEqualToConstant(kPanelHeight),
        audioTracksPanel_->widthAnchor().constraintEqualToConstant(kPanelWidth),
        audioTracksPanel_->topAnchor().constraintEqualTo(infoActionView_->bottomAnchor(),
                                                         kPanelGap),
        audioTracksPanel_->trailingAnchor().constraintEqualTo(infoActionView_->trailingAnchor()),
        subtitlesPanel_->heightAnchor().constraintEqualToConstant(kPanelHeight),
        subtitlesPanel_->widthAnchor().constraintEqualToConstant(kPanelWidth),
        subtitlesPanel_->topAnchor().constraintEqualTo(infoActionView_->bottomAnchor(), kPanelGap),
        subtitlesPanel_->trailingAnchor().constraintEqualTo(infoActionView_->trailingAnchor()),
    });
    setNeedsLayout();
    // The controls start out visible without a ShowControls call, so their first automatic hide is
    // armed here.
    ScheduleAutoHide();
    UpdateSeekingEnabled();
    ShowCurrentTimes();
}

void FullscreenPlayerView::layoutSubviews()
{
    BasePlayerView::layoutSubviews();
    WatchPointer();
    for (ui::View* panel : std::initializer_list<ui::View*>{
             castPanel_.get(), audioTracksPanel_.get(), subtitlesPanel_.get()})
        RoundCorners(*panel, unsigned(ui::CornerMask::All), CornerRadius);
}

void FullscreenPlayerView::didMoveToSuperview()
{
    BasePlayerView::didMoveToSuperview();
    WatchPointer();
}

void FullscreenPlayerView::WatchPointer()
{
    auto* window = dynamic_cast<ui::Window*>(root());
    // Layout calls this often; the same window, or still none, keeps the current subscription. A
    // root that is not a window counts as none.
    if (window == watchedWindow_.lock().get())
        return;
    // Dropped before the new window is watched, so a view moved to another window no longer reacts
    // to the pointer in the old one.
    pointerSubscription_.Reset();
    watchedWindow_.reset();
    if (!window)
        return;
    watchedWindow_ = window->weak_from_this();
    std::weak_ptr<View> weak = weak_from_this();
    pointerSubscription_ = window->pointerMoved.Subscribe([weak](ui::Point) {
        if (auto self = std::static_pointer_cast<FullscreenPlayerView>(weak.lock()))
            self->OnPointerMoved();
    });
}

void FullscreenPlayerView::OnPlaying()
{
    controlBar_->SetIsPlaying(true);
}

void FullscreenPlayerView::OnPaused()
{
    controlBar_->SetIsPlaying(false);
}

void FullscreenPlayerView::OnStopped()
{
    // A stop before the end leaves the last reported times in place; just a film that ran out is
    // moved to its end below.
    controlBar_->SetIsPlaying(false);
    // The last report came a moment before the end.
    if (Engine().HasEnded())
        ShowCurrentTimes();
}

void FullscreenPlayerView::OnTimeChanged(std::int64_t, std::int64_t length, float position)
{
    // Read again on each report, so the seek controls follow the engine when its answer changes
    // during playback.
    UpdateSeekingEnabled();
    auto& slider = controlBar_->SliderView();
    // Returns before the reported length and position are used, so nothing the engine says can
    // replace the live mark.
    if (live_) {
        slider.CurrentTimeLabel().setText(kLiveMark);
        slider.CurrentTimeLabel().setTextColor(kLiveMarkColor);
        slider.DurationLabel().setText("");
        slider.TimeSlider().setValue(1);
        return;
    }
    // Undoes the live colour after a switch from a live stream to a film.
    slider.CurrentTimeLabel().setTextColor(ui::Color::white());
    // The texts take the slider's value, not the reported position. During a drag they therefore
    // show the time under the thumb, while playback goes on reporting its own.
    const auto texts = PlayerSliderView::TimeTexts(
        length, slider.TimeSlider().value(), Engine().IsSeekable(), PlayerSliderView::kPlaceholder);
    slider.CurrentTimeLabel().setText(texts.elapsed);
    slider.DurationLabel().setText(texts.length);
    // The thumb stays under the finger while the user drags it.
    if (!slider.TimeSlider().isTracking())
        slider.TimeSlider().setValue(position);
}

void FullscreenPlayerView::OnLengthChanged(std::int64_t, float)
{
    UpdateSeekingEnabled();
}

void FullscreenPlayerView::OnVideoTapped(ui::View&)
{
    // A tap while the fader is busy is dropped, not queued.
    if (!IsBusy())
        ToggleControls();
}

void FullscreenPlayerView::ToggleControls()
{
    // Showing is immediate and hiding fades.
    if (!AreControlsVisible())
        ShowControls(false);
    else
        HideControls(true);
}

void FullscreenPlayerView::HideControls(bool animated)
{
    fader_->Hide(animated);
}

void FullscreenPlayerView::ShowControls(bool animated)
{
    fader_->Show(animated);
}

void FullscreenPlayerView::OnPointerMoved()
{
    // Movement can show the controls but not hide them. Pointer events come in bursts, and the
    // visibility check stops each one from starting another show.
    if (!IsBusy() && !AreControlsVisible())
        ShowControls(true);
}

void FullscreenPlayerView::UpdateSeekingEnabled()
{
    controlBar_->SetSeekingEnabled(!live_ && Engine().IsSeekable());
}

void FullscreenPlayerView::SetIsLive(bool live)
{
    live_ = live;
    // Works in both directions: the call ends in OnTimeChanged, which redraws the labels for the
    // new flag and updates the seek controls as well.
    ShowCurrentTimes();
}

void FullscreenPlayerView::ShowCurrentTimes()
{
    auto& engine = Engine();
    // A film played to its end stays at its end until it plays again.
    const float position = engine.HasEnded() ? 1.0f : std::max(0.0f, engine.Position());
    // The slider must be set first, because OnTimeChanged builds the elapsed text from the
    // slider's value; the other way round, the label would show the old place. The time argument
    // is passed as 0 because OnTimeChanged does not use it.
    controlBar_->SliderView().TimeSlider().setValue(position);
    OnTimeChanged(0, engine.MediaLength(), position);
}

void FullscreenPlayerView::SeekToSlider()
{
    // The value is a fraction of the length, not a time: 0.5 asks for the middle.
    Engine().SetPosition(controlBar_->SliderView().TimeSlider().value());
}

void FullscreenPlayerView::LayoutForPortrait()
{
    ApplyLayout(false);
}

void FullscreenPlayerView::LayoutForLandscape()
{
    ApplyLayout(true);
}

void FullscreenPlayerView::ApplyLayout(bool landscape)
{
    landscape_ = landscape;
    // The height can change in place through its constant, but the panel's alignment moves to a
    // different edge and needs a new constraint.
    controlBarHeight_->setConstant(landscape ? kLandscapeBarHeight : kPortraitBarHeight);
    if (landscape)
        controlBar_->ApplyLandscapeLayout();
    else
        controlBar_->ApplyPortraitLayout();
    // The old alignment goes first. With both active, the panel would be pinned to both edges of
    // the bar while its width is fixed at 280, which fits only a bar exactly that wide.
    ui::LayoutConstraint::deactivate({castPanelAlignment_});
    castPanelAlignment_ =
        landscape ? castPanel_->trailingAnchor().constraintEqualTo(controlBar_->trailingAnchor())
                  : castPanel_->leadingAnchor().constraintEqualTo(controlBar_->leadingAnchor());
    ui::LayoutConstraint::activate({castPanelAlignment_});
    setNeedsLayout();
    // Lays out within this call, so the new frames are in place when it returns.
    layoutIfNeeded();
}

void FullscreenPlayerView::ToggleCastPanel()
{
    TogglePanel(*castPanel_);
}

void FullscreenPlayerView::ToggleAudioTracksPanel()
{
    // Reloaded just before opening, so the list shows the engine's current tracks; closing skips
    // the work. Must come before TogglePanel, which clears the hidden flag.
    if (audioTracksPanel_->isHidden())
        audioTracksPanel_->ReloadTracks();
    TogglePanel(*audioTracksPanel_);
}

void FullscreenPlayerView::ToggleSubtitlesPanel()
{
    if (subtitlesPanel_->isHidden())
        subtitlesPanel_->ReloadTracks();
    TogglePanel(*subtitlesPanel_);
}

void FullscreenPlayerView::TogglePanel(PickerPanelView& panel)
{
    // Read once, before the flag changes below, and captured by value so that the animation and
    // its completion agree on the direction.
    const bool show = panel.isHidden();
    auto strong = std::static_pointer_cast<PickerPanelView>(panel.shared_from_this());
    // Sets the starting alpha outside any running animation. For an opening panel this comes
    // before it is unhidden, so it does not flash at full strength before fading in from 0.
    ui::View::performWithoutAnimation([&] { panel.setAlpha(show ? 0 : 1); });
    if (show)
        panel.setHidden(false);
    ui::View::animate(
        FadeDuration, [strong, show] { strong->setAlpha(show ? 1 : 0); },
        [strong, show](bool finished) {
            // An interrupted fade leaves the hidden flag and alpha alone, so it cannot override
            // whatever animation replaced it.
            if (!finished)
                return;
            strong->setHidden(!show);
            // After a fade-out the panel is hidden yet opaque again, so the hidden flag alone
            // tells whether it is open.
            strong->setAlpha(1);
        });
}

} // namespace tavlo::player
