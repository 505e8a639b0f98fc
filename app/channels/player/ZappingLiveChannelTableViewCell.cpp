/*
 * Adds a thin bar and a tint to the live channel row to mark the one that plays. The constructor
 * creates the bar hidden, so it exists before any marking, and its hidden flag is the only record
 * of the row's state.
 */
#include "app/channels/player/ZappingLiveChannelTableViewCell.h"

#include "app/channels/ChannelScreenServices.h"
#include "platform/ui/LayoutConstraint.h"

namespace tavlo::channels {

namespace {
constexpr double kPlayingBarWidth = 4;
constexpr double kPlayingTint = 0.25;
} // namespace

ZappingLiveChannelTableViewCell::ZappingLiveChannelTableViewCell()
{
    setBackgroundColor(ui::Color::clear());
    contentView().setBackgroundColor(ui::Color::clear());
    playingBar_ = std::make_shared<ui::View>();
    playingBar_->setTranslatesAutoresizingMaskIntoConstraints(false);
    playingBar_->setHidden(true);
    contentView().addSubview(playingBar_);
    ui::LayoutConstraint::activate({
        playingBar_->leadingAnchor().constraintEqualTo(contentView().leadingAnchor()),
        playingBar_->topAnchor().constraintEqualTo(contentView().topAnchor()),
        playingBar_->bottomAnchor().constraintEqualTo(contentView().bottomAnchor()),
        playingBar_->widthAnchor().constraintEqualToConstant(kPlayingBarWidth),
    });
}

void ZappingLiveChannelTableViewCell::SetPlaying(bool playing)
{
    const auto& palette = ChannelScreenServices::Current().Palette;
    // The accent is read at each call, so a changed palette shows the next time the row is bound;
    // without a palette the view's own tint is used.
    const ui::Color accent = palette ? palette->TintColor : tintColor();
    playingBar_->setBackgroundColor(accent);
    playingBar_->setHidden(!playing);
    // The clear branch removes the tint left by an earlier use of the cell.
    contentView().setBackgroundColor(playing ? accent.withAlphaComponent(kPlayingTint)
                                             : ui::Color::clear());
}

} // namespace tavlo::channels
