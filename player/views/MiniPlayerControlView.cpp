/*
 * Builds the mini player's bottom strip by nesting a play/pause button and a time slider in the
 * content view of a dark blur panel. A tap runs whatever command the strip holds at that moment,
 * so the strip itself never talks to the player. State comes back through the setters: the owner
 * reports playing or paused, and the icon follows.
 */
#include "player/views/MiniPlayerControlView.h"

#include "platform/ui/LayoutConstraint.h"
#include "player/views/BasePlayerView.h"
#include "player/views/PlayerViewParts.h"

namespace tavlo::player {

MiniPlayerControlView::MiniPlayerControlView()
{
    background_ = PlayerViewParts::BlurPanel(int(ui::BlurStyle::Dark));
    addSubview(background_);
    buttonStack_ = std::make_shared<ui::StackView>();
    buttonStack_->setTranslatesAutoresizingMaskIntoConstraints(false);
    buttonStack_->setDistribution(ui::StackViewDistribution::FillEqually);
    buttonStack_->setAxis(ui::LayoutAxis::Horizontal);
    buttonStack_->setSpacing(16);
    buttonStack_->setAlpha(BasePlayerView::ControlAlpha);
    background_->contentView().addSubview(buttonStack_);

    playPauseButton_ = PlayerViewParts::IconButton(PlayerIcons::Icon::Play);
    playPauseButton_->setAlpha(1);
    // The command is looked up when the tap comes, not captured here, so it may be assigned or
    // replaced after construction.
    playPauseButton_->addAction(ui::ControlEvent::TouchUpInside,
                                [this](ui::Control&) { PlayerViewParts::Run(PlayPauseCommand); });
    buttonStack_->addArrangedSubview(playPauseButton_);

    sliderView_ = std::make_shared<PlayerSliderView>();
    sliderView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    sliderView_->setAlpha(BasePlayerView::ControlAlpha);
    background_->contentView().addSubview(sliderView_);

    auto& content = background_->contentView();
    const double margin = BasePlayerView::Margin;
    // The button has a fixed 20-point width and the slider takes the rest: in a strip W wide it
    // gets W - 20 - 3 * Margin, one margin on each side of the button and one at the trailing
    // edge.
    ui::LayoutConstraint::activate({
        background_->topAnchor().constraintEqualTo(topAnchor()),
        background_->bottomAnchor().constraintEqualTo(bottomAnchor()),
        background_->trailingAnchor().constraintEqualTo(trailingAnchor()),
        background_->leadingAnchor().constraintEqualTo(leadingAnchor()),
        buttonStack_->widthAnchor().constraintEqualToConstant(20),
        buttonStack_->heightAnchor().constraintEqualToConstant(20),
        buttonStack_->centerYAnchor().constraintEqualTo(content.centerYAnchor()),
        buttonStack_->leadingAnchor().constraintEqualTo(content.leadingAnchor(), margin),
        sliderView_->leadingAnchor().constraintEqualTo(buttonStack_->trailingAnchor(), margin),
        sliderView_->trailingAnchor().constraintEqualTo(background_->trailingAnchor(), -margin),
        sliderView_->centerYAnchor().constraintEqualTo(buttonStack_->centerYAnchor()),
        sliderView_->heightAnchor().constraintEqualToConstant(20),
    });
    sliderView_->ApplyInlineLayout();
    setNeedsLayout();
}

void MiniPlayerControlView::SetIsPlaying(bool value)
{
    isPlaying_ = value;
    // The icon shows what a tap will do, not the current state: Pause while playing, Play
    // otherwise.
    playPauseButton_->setImage(
        PlayerIcons::Image(value ? PlayerIcons::Icon::Pause : PlayerIcons::Icon::Play));
}

void MiniPlayerControlView::SetShowsSlider(bool value)
{
    sliderView_->TimeSlider().setHidden(!value);
}

} // namespace tavlo::player
