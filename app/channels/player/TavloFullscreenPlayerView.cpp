/*
 * Adds a sliding zapping panel, its anchor and a fading information band to the player's
 * full-screen view. Drags, springs and rotation all move the panel through one leading constraint,
 * and the anchor is pinned to the panel, so it travels along. zappingVisible_ holds the resting
 * state and changes when a spring completes; taps, drags and rotation read it to pick a direction
 * or a position. ShowPlayingItem sets the flags that gate these gestures and starts the guide
 * query, whose answer is matched to the item by a generation counter.
 */
#include "app/channels/player/TavloFullscreenPlayerView.h"

#include "app/channels/player/TavloPlayerInfoView.h"
#include "app/channels/player/TavloZappingAnchorView.h"
#include "app/channels/player/TavloZappingView.h"
#include "core/models/ChannelModelFields.h"
#include "platform/async/FireAndForget.h"
#include "platform/mvvm/Command.h"
#include "platform/ui/Control.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/ScrollView.h"
#include "player/views/PlayerActionView.h"
#include "player/views/PlayerControlView.h"
#include "player/views/PlayerInfoActionView.h"

namespace tavlo::channels {

namespace {

constexpr unsigned kAllCorners = 15;

// The label shows `text` when there is one and hides otherwise.
void ShowText(ui::Label& label, const std::optional<std::string>& text)
{
    // The text is cleared as well as hidden, so nothing of an earlier item stays in the label.
    label.setText(text.value_or(std::string()));
    label.setHidden(!text || text->empty());
}

} // namespace

// The zapping services are taken once, at construction; replacing the current ones later does not
// change this view.
TavloFullscreenPlayerView::TavloFullscreenPlayerView(player::PlayerViewServices services)
    : FullscreenPlayerView(std::move(services)), zapping_(ZappingServices::Current())
{}

TavloFullscreenPlayerView::~TavloFullscreenPlayerView() = default;

void TavloFullscreenPlayerView::CreateViews()
{
    // The base goes first: the code below uses its action views and control bar, and subviews
    // added later lie above earlier ones.
    FullscreenPlayerView::CreateViews();

    info_ = std::make_shared<TavloPlayerInfoView>();
    info_->setTranslatesAutoresizingMaskIntoConstraints(false);
    info_->setHidden(true);
    // weak_from_this is empty until a shared_ptr owns the view, so this must not run from the
    // constructor, or the handlers would never find the view. A strong capture would make the view
    // and its own button's command keep each other alive.
    std::weak_ptr<ui::View> weak = weak_from_this();
    InfoActionView().FirstActionCommand = std::make_shared<mvvm::Command<>>([weak] {
        if (auto self = std::static_pointer_cast<TavloFullscreenPlayerView>(weak.lock()))
            self->ToggleInfoView();
    });

    anchor_ = std::make_shared<TavloZappingAnchorView>();
    anchor_->setTranslatesAutoresizingMaskIntoConstraints(false);
    panel_ = std::make_shared<TavloZappingView>(zapping_);
    panel_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The panel lies above the anchor, both above the band and the player's own views.
    addSubview(info_);
    addSubview(anchor_);
    addSubview(panel_);

    CreateGestures();
    // IsZappingEnabled starts false, so the anchor stays out of the controls until an item turns
    // zapping on.
    UpdateAnchorExclusion();
    // Constraints come after the subviews are added, because views need a common ancestor before a
    // constraint between them can be activated.
    CreateConstraints();
    setNeedsUpdateConstraints();
}

void TavloFullscreenPlayerView::CreateGestures()
{
    std::weak_ptr<ui::View> weak = weak_from_this();
    anchorTap_ = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& tap) {
        if (auto self = std::static_pointer_cast<TavloFullscreenPlayerView>(weak.lock()))
            self->OnAnchorTapped(tap.state());
    });
    anchor_->addGestureRecognizer(anchorTap_);
    ControlViews().push_back(anchor_);

    pan_ = std::make_shared<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& recognizer) {
        auto self = std::static_pointer_cast<TavloFullscreenPlayerView>(weak.lock());
        auto* pan = dynamic_cast<ui::PanGestureRecognizer*>(&recognizer);
        if (self && pan)
            self->OnPan(pan->state(), pan->translationInView(self.get()).x);
    });
    pan_->maximumNumberOfTouches = 1;
    // Dragging a slider or scrolling the panel's list is not a drag of the panel.
    pan_->shouldBegin = [weak](ui::GestureRecognizer& recognizer) {
        auto self = weak.lock();
        if (!self)
            return false;
        // Walks from the touched view up through its superviews, since a touch may land on a child
        // of a control or of the list. Reaching this view without meeting either lets the drag
        // begin.
        for (auto* hit = self->hitTest(recognizer.locationInView(self.get()));
             hit && hit != self.get(); hit = hit->superview())
            if (dynamic_cast<ui::Control*>(hit) || dynamic_cast<ui::ScrollView*>(hit))
                return false;
        return true;
    };
    addGestureRecognizer(pan_);
}

void TavloFullscreenPlayerView::CreateConstraints()
{
    // A player built in landscape starts with the landscape offsets, so its anchor is on screen.
    const bool landscape = InLandscape();
    auto& guide = safeAreaLayoutGuide();
    // The offset is a positive distance, negated because the closed panel lies before the guide's
    // leading edge. In portrait the panel spans -350 to -30 and the anchor, 50 further, begins at
    // 20; in landscape it spans -394 to -74 and the anchor, 94 further, again begins at 20.
    zappingLeading_ =
        panel_->leadingAnchor().constraintEqualTo(guide.leadingAnchor(), -ZappingHiddenOffset());
    zappingWidth_ = panel_->widthAnchor().constraintEqualToConstant(kZappingWidth);
    anchorOffset_ = anchor_->leadingAnchor().constraintEqualTo(
        panel_->trailingAnchor(), landscape ? kLandscapeAnchorOffset : kPortraitAnchorOffset);
    ui::LayoutConstraint::activate({
        info_->leadingAnchor().constraintEqualTo(leadingAnchor()),
        info_->trailingAnchor().constraintEqualTo(trailingAnchor()),
        info_->bottomAnchor().constraintEqualTo(bottomAnchor()),
        info_->heightAnchor().constraintEqualToConstant(InfoViewHeight),
        zappingLeading_,
        // Between the close button and the control bar, so both stay in reach with the panel open.
        panel_->topAnchor().constraintEqualTo(ActionView().bottomAnchor(), kZappingOpenInset),
        panel_->bottomAnchor().constraintEqualTo(ControlBar().topAnchor(), -kZappingOpenInset),
        zappingWidth_,
        anchorOffset_,
        anchor_->centerYAnchor().constraintEqualTo(centerYAnchor()),
        anchor_->heightAnchor().constraintEqualToConstant(kAnchorHeight),
        anchor_->widthAnchor().constraintEqualToConstant(kAnchorWidth),
    });
}

void TavloFullscreenPlayerView::layoutSubviews()
{
    // The base lays out first, so the corners are rounded on the new frames; this repeats on each
    // pass because the frames can change.
    FullscreenPlayerView::layoutSubviews();
    RoundCorners(*panel_, kAllCorners, CornerRadius);
    RoundCorners(*anchor_, kAllCorners, CornerRadius);
}

bool TavloFullscreenPlayerView::InLandscape() const
{
    // An orientation callback in the services takes precedence over the player's own answer. It is
    // optional, hence the test before the call.
    if (zapping_.IsLandscape)
        return zapping_.IsLandscape();
    return IsLandscape();
}

double TavloFullscreenPlayerView::ZappingHiddenOffset() const
{
    return InLandscape() ? kLandscapeHiddenOffset : kPortraitHiddenOffset;
}

void TavloFullscreenPlayerView::LayoutForPortrait()
{
    FullscreenPlayerView::LayoutForPortrait();
    ApplyRestPosition(false);
}

void TavloFullscreenPlayerView::LayoutForLandscape()
{
    FullscreenPlayerView::LayoutForLandscape();
    ApplyRestPosition(true);
}

void TavloFullscreenPlayerView::ApplyRestPosition(bool landscape)
{
    // The orientation is that of the layout being applied, not a fresh InLandscape() answer. An
    // open panel keeps its inset through a rotation, while a closed one moves to the hidden offset
    // of the new orientation.
    anchorOffset_->setConstant(landscape ? kLandscapeAnchorOffset : kPortraitAnchorOffset);
    const double hidden = landscape ? kLandscapeHiddenOffset : kPortraitHiddenOffset;
    zappingLeading_->setConstant(zappingVisible_ ? kZappingOpenInset : -hidden);
    layoutIfNeeded();
}

void TavloFullscreenPlayerView::ShowControls(bool animated)
{
    // Refreshed before the base shows anything, so that it works with the zapping state of the
    // current item and not of the previous one.
    UpdateAnchorExclusion();
    FullscreenPlayerView::ShowControls(animated);
}

void TavloFullscreenPlayerView::UpdateAnchorExclusion()
{
    if (IsZappingEnabled)
        ExcludedControlTags().erase(TavloZappingAnchorView::AnchorViewTag);
    else
        ExcludedControlTags().insert(TavloZappingAnchorView::AnchorViewTag);
}

void TavloFullscreenPlayerView::ShowPlayingItem(const PlayingItem& item)
{
    ShowText(info_->TitleLabel(), item.Title);
    info_->TitleLabel().setHidden(!item.IsInfoAvailable);
    IsInfoEnabled = item.IsInfoAvailable;
    IsZappingEnabled = item.IsZappingAvailable;
    anchor_->setHidden(!item.IsZappingAvailable);
    SetIsLive(item.IsLive);
    panel_->SetSection(item.Section);
    panel_->SetChannel(item.Channel);
    ShowText(info_->SubtitleLabel(), item.Subtitle);
    ShowText(info_->FirstValueLabel(), PlayingItem::ValueText(item.FirstValue));
    ShowText(info_->SecondValueLabel(), PlayingItem::ValueText(item.SecondValue));
    info_->DescriptionLabel().setText(item.Description.value_or(std::string()));
    // Comes last, so the item's own texts are in place first and a guide answer can only replace
    // them afterwards.
    LoadProgramme(item);
}

void TavloFullscreenPlayerView::LoadProgramme(const PlayingItem& item)
{
    // A newer item makes every answer still on its way stale.
    const auto generation = ++programmeGeneration_;
    // The counter has already risen when this returns, so an item that needs no query still
    // cancels the answer to an earlier one. Either text of its own is enough to skip the guide.
    if (item.Subtitle || item.Description || !item.Channel || !zapping_.Programmes ||
        !models::GuideKey(*item.Channel))
        return;
    async::FireAndForget(ShowProgrammeAsync(weak_from_this(), item, generation), zapping_.Logger);
}

// Static with a weak view, so a slow guide does not keep a closed player alive. The item is taken
// by value because the caller's reference may be gone when the answer arrives.
async::Task<void> TavloFullscreenPlayerView::ShowProgrammeAsync(std::weak_ptr<ui::View> weak,
                                                                PlayingItem item,
                                                                std::uint64_t generation)
{
    // The source is held on its own through the wait; the strong reference to the view ends with
    // the if statement below.
    std::shared_ptr<viewmodels::IChannelProgrammeSource> programmes;
    if (auto view = std::static_pointer_cast<TavloFullscreenPlayerView>(weak.lock()))
        programmes = view->zapping_.Programmes;
    if (!programmes)
        co_return;
    // The guide key was checked in LoadProgramme before this coroutine was started.
    const auto programme =
        co_await programmes->GetCurrentProgrammeAsync(models::GuideKey(*item.Channel), {});
    auto view = std::static_pointer_cast<TavloFullscreenPlayerView>(weak.lock());
    // The view may be gone, the guide may have nothing, or another item may have taken over. If
    // item 4 is waiting when item 5 is shown, the answer for 4 finds the counter at 5 and is
    // dropped.
    if (!view || !programme || generation != view->programmeGeneration_)
        co_return;
    item.ShowProgramme(*programme);
    ShowText(view->info_->SubtitleLabel(), item.Subtitle);
    view->info_->DescriptionLabel().setText(item.Description.value_or(std::string()));
}

void TavloFullscreenPlayerView::OnVideoTapped(ui::View& videoView)
{
    // A click beside the open panel closes it, as a click beside a popover does.
    if (zappingVisible_) {
        HideZapping();
        // Returning here keeps the base from also handling the tap, so one tap has one effect.
        return;
    }
    FullscreenPlayerView::OnVideoTapped(videoView);
}

void TavloFullscreenPlayerView::OnAnchorTapped(ui::GestureRecognizerState state)
{
    if (!IsZappingEnabled || state != ui::GestureRecognizerState::Ended)
        return;
    if (zappingVisible_)
        HideZapping();
    else
        ShowZapping();
}

// The translation counts from the start of the gesture, so panLastX_ keeps the last value used and
// each change moves the panel by the difference: 30 followed by 50 moves it another 20.
void TavloFullscreenPlayerView::OnPan(ui::GestureRecognizerState state, double x)
{
    if (!IsZappingEnabled)
        return;
    switch (state) {
    case ui::GestureRecognizerState::Began:
        // A closed panel re-aligns with the current orientation first.
        if (!zappingVisible_)
            zappingLeading_->setConstant(-ZappingHiddenOffset());
        panLastX_ = x;
        break;
    case ui::GestureRecognizerState::Changed: {
        const double delta = x - panLastX_;
        // Dragging a closed panel towards the edge does not move it.
        if (delta < 0 && !zappingVisible_)
            return;
        // Movement ignored above does not reach this line, so it has to be retraced first. From 0,
        // a closed panel dragged to -40 and then to 10 moves 10 points, not 50.
        panLastX_ = x;
        const double hidden = ZappingHiddenOffset();
        // The constant is negative while the leading edge is outside the safe area: an open panel
        // at 12 dragged 30 points back goes to -18.
        const double candidate = zappingLeading_->constant() + delta;
        // No upper bound: the panel may be pulled past its open place and springs back.
        zappingLeading_->setConstant(candidate < -(hidden + kZappingOpenInset) ? -hidden
                                                                               : candidate);
        // Laying out at once makes the panel follow the finger instead of waiting for the next
        // pass.
        layoutIfNeeded();
        break;
    }
    case ui::GestureRecognizerState::Ended: {
        const double width = panel_->frame().width();
        // The constant plus the width is how far the trailing edge reaches into the safe area. At
        // width 320, a constant of -161 leaves 159 and closes the panel; -160 leaves 160, exactly
        // half, and opens it.
        const double visible = zappingLeading_->constant() + width;
        if (visible < width / 2)
            HideZapping();
        else
            ShowZapping();
        break;
    }
    default:
        break;
    }
}

void TavloFullscreenPlayerView::ShowZapping()
{
    // Both animation callbacks lock this reference afresh, since the view may be released before
    // the spring ends.
    std::weak_ptr<ui::View> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<TavloFullscreenPlayerView>(weak.lock()); };
    ui::View::animateWithSpring(
        kSpringDuration, 0, kSpringDamping, kSpringVelocity, ui::AnimationOptions::CurveEaseOut,
        [self] {
            auto view = self();
            if (!view)
                return;
            view->zappingLeading_->setConstant(kZappingOpenInset);
            // The panel and the controls do not show together.
            if (view->AreControlsVisible())
                view->HideControls(true);
            // Open, the panel spans 12 to 332 and the anchor begins at 382; in landscape this
            // draws it in from 94 to 50 points after the panel.
            view->anchorOffset_->setConstant(kPortraitAnchorOffset);
            // The layout must run inside the animation block: it turns the new constants into
            // frame changes that the spring animates. Left to a later pass, the panel would jump.
            view->layoutIfNeeded();
        },
        [self](bool) {
            // Set whether or not the animation reports that it finished. Until then taps and drags
            // still act on the previous state.
            if (auto view = self())
                view->zappingVisible_ = true;
        });
}

void TavloFullscreenPlayerView::HideZapping()
{
    // Read once and captured, so both constants below belong to the same orientation.
    const bool landscape = InLandscape();
    std::weak_ptr<ui::View> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<TavloFullscreenPlayerView>(weak.lock()); };
    ui::View::animateWithSpring(
        kSpringDuration, 0, kSpringDamping, kSpringVelocity, ui::AnimationOptions::CurveEaseIn,
        [self, landscape] {
            auto view = self();
            if (!view)
                return;
            view->zappingLeading_->setConstant(landscape ? -kLandscapeHiddenOffset
                                                         : -kPortraitHiddenOffset);
            view->anchorOffset_->setConstant(landscape ? kLandscapeAnchorOffset
                                                       : kPortraitAnchorOffset);
            view->layoutIfNeeded();
        },
        [self](bool) {
            if (auto view = self())
                view->zappingVisible_ = false;
        });
}

void TavloFullscreenPlayerView::ToggleInfoView()
{
    if (!IsInfoEnabled)
        return;
    const bool appearing = info_->isHidden();
    // The starting alpha is set before the band is unhidden, so it does not flash at full strength
    // before fading in.
    info_->setAlpha(appearing ? 0 : 1);
    if (appearing)
        info_->setHidden(false);
    std::weak_ptr<ui::View> weak = info_;
    ui::View::animate(
        kInfoFadeDuration,
        [weak, appearing] {
            if (auto band = weak.lock())
                band->setAlpha(appearing ? 1 : 0);
        },
        [weak, appearing](bool finished) {
            auto band = weak.lock();
            // A fade that was cut short leaves the hidden flag and the alpha as they are; only a
            // finished one settles them.
            if (!band || !finished)
                return;
            // Hiding waits for the end of the fade, because a band hidden at the start would
            // vanish without one.
            band->setHidden(!appearing);
            // After a fade-out the band is hidden by its flag alone, with the alpha back at its
            // normal value.
            band->setAlpha(1);
        });
}

} // namespace tavlo::channels
