/*
 * Lays out the player's bottom bar and turns taps into the owner's commands. The constructor
 * builds the transport stack, slider and cast stack inside one blurred panel, then switches on the
 * constraints both orientations share and starts in portrait. The two layout methods swap the
 * remaining constraints, while changes in the casting service's renderer list flow through
 * UpdateCastButtons into the cast stack's width. The bar sets no height of its own, so the owner
 * has to give it one. Playing state here is display only: it picks an icon and runs no command.
 */
#include "player/views/PlayerControlView.h"

#include "player/CastingService.h"
#include "player/views/BasePlayerView.h"
#include "player/views/PlayerViewParts.h"

namespace tavlo::player {

namespace {
constexpr double kCastButtonWidth = 35;
constexpr double kPanelInset = 16;
} // namespace

PlayerControlView::PlayerControlView(std::shared_ptr<CastingService> casting)
    : casting_(std::move(casting))
{
    background_ = PlayerViewParts::BlurPanel(int(ui::BlurStyle::Dark));
    addSubview(background_);
    auto& panel = background_->contentView();

    // The stack is fixed at 120 points wide with gaps of 16, so its buttons share what is left:
    // three get (120 - 32) / 3, about 29.3 points each, and a fourth brings that down to (120 -
    // 48) / 4 = 18.
    transportStack_ = std::make_shared<ui::StackView>();
    transportStack_->setTranslatesAutoresizingMaskIntoConstraints(false);
    transportStack_->setDistribution(ui::StackViewDistribution::FillEqually);
    transportStack_->setAxis(ui::LayoutAxis::Horizontal);
    transportStack_->setSpacing(16);
    transportStack_->setAlpha(BasePlayerView::ControlAlpha);
    panel.addSubview(transportStack_);

    sliderView_ = std::make_shared<PlayerSliderView>();
    sliderView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    sliderView_->setAlpha(BasePlayerView::ControlAlpha);
    panel.addSubview(sliderView_);

    seekBackwardButton_ =
        CommandButton(PlayerIcons::Icon::SeekBackward, &PlayerControlView::SeekBackwardCommand);
    playPauseButton_ = CommandButton(PlayerIcons::Icon::Play, &PlayerControlView::PlayPauseCommand);
    seekForwardButton_ =
        CommandButton(PlayerIcons::Icon::SeekForward, &PlayerControlView::SeekForwardCommand);
    for (const auto& button : {seekBackwardButton_, playPauseButton_, seekForwardButton_})
        transportStack_->addArrangedSubview(button);

    castStack_ = std::make_shared<ui::StackView>();
    castStack_->setTranslatesAutoresizingMaskIntoConstraints(false);
    castStack_->setAxis(ui::LayoutAxis::Horizontal);
    castStack_->setAlignment(ui::StackViewAlignment::Fill);
    castStack_->setDistribution(ui::StackViewDistribution::FillEqually);
    castStack_->setSpacing(8);
    castStack_->setAlpha(BasePlayerView::ControlAlpha);
    // Without clipping, the cast button could draw outside the group while its width is 0 or still
    // animating.
    castStack_->setClipsToBounds(true);
    castButton_ = CommandButton(PlayerIcons::Icon::Cast, &PlayerControlView::CastCommand);
    castButton_->setHidden(true);
    castStack_->addArrangedSubview(castButton_);
    panel.addSubview(castStack_);
    // Subscribed only once castButton_ exists, because the handler touches it without a null
    // check.
    if (casting_) {
        renderersSubscription_ = casting_->RendererNamesChanged.Subscribe([this] {
            // The casting service changes its list on the main thread only.
            UpdateCastButtons();
        });
    }

    // Starts collapsed. The pointer is kept so that UpdateCastButtons can change the constant
    // later without rebuilding constraints.
    castWidth_ = castStack_->widthAnchor().constraintEqualToConstant(0);
    ui::LayoutConstraint::activate({
        castWidth_,
        background_->topAnchor().constraintEqualTo(topAnchor()),
        background_->bottomAnchor().constraintEqualTo(bottomAnchor()),
        background_->trailingAnchor().constraintEqualTo(trailingAnchor()),
        background_->leadingAnchor().constraintEqualTo(leadingAnchor()),
        transportStack_->widthAnchor().constraintEqualToConstant(120),
        transportStack_->heightAnchor().constraintEqualToConstant(30),
        castStack_->heightAnchor().constraintEqualTo(transportStack_->heightAnchor()),
    });
    ApplyPortraitLayout();
    setNeedsLayout();
    // Covers renderers that were known before this view subscribed; for those no change
    // notification need come.
    UpdateCastButtons();
}

// Takes a pointer to the command member rather than the command itself, since the members are
// still empty when the constructor calls this. The member is read at each tap. The action holds a
// raw this, so a button must not outlive the view.
std::shared_ptr<ui::Button>
PlayerControlView::CommandButton(PlayerIcons::Icon icon,
                                 std::shared_ptr<mvvm::ICommand> PlayerControlView::*command)
{
    auto button = PlayerViewParts::IconButton(icon);
    button->setAlpha(1); // the stacks carry the controls' alpha
    button->addAction(ui::ControlEvent::TouchUpInside,
                      [this, command](ui::Control&) { PlayerViewParts::Run(this->*command); });
    return button;
}

void PlayerControlView::layoutSubviews()
{
    ui::View::layoutSubviews();
    BasePlayerView::RoundCorners(*background_, unsigned(ui::CornerMask::All),
                                 BasePlayerView::CornerRadius);
}

// The other orientation is switched off first, because both sets position the same three views and
// would conflict if active together. The constraints are built on first use and reused afterwards;
// IsPortrait reads the first of them, so the set must be activated and deactivated as a whole.
void PlayerControlView::ApplyPortraitLayout()
{
    ui::LayoutConstraint::deactivate(landscape_);
    auto& panel = background_->contentView();
    if (portrait_.empty())
        portrait_ = {
            sliderView_->topAnchor().constraintEqualTo(panel.topAnchor(),
                                                       BasePlayerView::Margin / 1.3f),
            sliderView_->leadingAnchor().constraintEqualTo(panel.leadingAnchor(), kPanelInset),
            sliderView_->trailingAnchor().constraintEqualTo(panel.trailingAnchor(), -kPanelInset),
            sliderView_->heightAnchor().constraintEqualToConstant(40),
            transportStack_->bottomAnchor().constraintEqualTo(panel.bottomAnchor(), -kPanelInset),
            transportStack_->centerXAnchor().constraintEqualTo(panel.centerXAnchor()),
            castStack_->centerYAnchor().constraintEqualTo(transportStack_->centerYAnchor()),
            castStack_->leadingAnchor().constraintEqualTo(panel.leadingAnchor(), kPanelInset),
        };
    ui::LayoutConstraint::activate(portrait_);
    sliderView_->ApplyStackedLayout();
    setNeedsLayout();
}

void PlayerControlView::ApplyLandscapeLayout()
{
    ui::LayoutConstraint::deactivate(portrait_);
    auto& panel = background_->contentView();
    // No constraint gives the slider a width here: it takes what lies between the transport and
    // cast stacks. In a 600-point panel that is 600 - 184 = 416 points with the cast group
    // collapsed and 381 with it at 35. The 30-point cast height repeats the shared rule that it
    // equals the transport height, so the two must change together.
    if (landscape_.empty())
        landscape_ = {
            transportStack_->leadingAnchor().constraintEqualTo(panel.leadingAnchor(), kPanelInset),
            transportStack_->centerYAnchor().constraintEqualTo(panel.centerYAnchor()),
            sliderView_->leadingAnchor().constraintEqualTo(transportStack_->trailingAnchor(),
                                                           kPanelInset),
            sliderView_->centerYAnchor().constraintEqualTo(transportStack_->centerYAnchor()),
            sliderView_->heightAnchor().constraintEqualToConstant(30),
            castStack_->leadingAnchor().constraintEqualTo(sliderView_->trailingAnchor(),
                                                          kPanelInset),
            castStack_->trailingAnchor().constraintEqualTo(panel.trailingAnchor(), -kPanelInset),
            castStack_->centerYAnchor().constraintEqualTo(panel.centerYAnchor()),
            castStack_->heightAnchor().constraintEqualToConstant(30),
        };
    ui::LayoutConstraint::activate(landscape_);
    sliderView_->ApplyInlineLayout();
    setNeedsLayout();
}

void PlayerControlView::SetSeekingEnabled(bool enabled)
{
    seekBackwardButton_->setEnabled(enabled);
    seekForwardButton_->setEnabled(enabled);
    sliderView_->TimeSlider().setEnabled(enabled);
}

void PlayerControlView::SetIsPlaying(bool value)
{
    isPlaying_ = value;
    // The icon shows what the next tap will do, hence Pause while playing.
    playPauseButton_->setImage(
        PlayerIcons::Image(value ? PlayerIcons::Icon::Pause : PlayerIcons::Icon::Play));
}

void PlayerControlView::SetShowsExtraButton(bool value)
{
    showsExtraButton_ = value;
    // Hiding before the button was ever shown creates nothing, so ExtraButton stays null in that
    // case.
    if (value)
        ShowExtraButton();
    else if (extraButton_)
        extraButton_->setHidden(true);
}

void PlayerControlView::ShowExtraButton()
{
    if (!extraButton_)
        extraButton_ = CommandButton(PlayerIcons::Icon::Extra, &PlayerControlView::ExtraCommand);
    // Added to the stack only when it has no parent, so showing it repeatedly keeps one entry,
    // placed after seek forward.
    if (!extraButton_->superview())
        transportStack_->addArrangedSubview(extraButton_);
    extraButton_->setHidden(false);
}

void PlayerControlView::UpdateCastButtons()
{
    const bool hasRenderers = casting_ && !casting_->RendererNames().empty();
    // Visibility changes at once while the width follows over 0.3 s; when the last renderer goes,
    // the button disappears first and the gap then closes.
    castButton_->setHidden(!hasRenderers);
    // The desktop has no system wireless routes beside the cast renderers.
    const double width = hasRenderers ? kCastButtonWidth : 0;
    // Going from one renderer to two leaves the width at 35 and starts no animation. The exact
    // comparison works because the constant is only ever set to 0 or 35. The null check covers a
    // notification that comes before the constructor has made the constraint.
    if (!castWidth_ || castWidth_->constant() == width)
        return;
    ui::View::animate(0.3, [this, width] {
        castWidth_->setConstant(width);
        // Laying out inside the block is what makes the new constant animate. The whole bar is
        // laid out too, since in landscape the slider's trailing edge follows the cast group.
        castStack_->layoutIfNeeded();
        layoutIfNeeded();
    });
}

} // namespace tavlo::player
