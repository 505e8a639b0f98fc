/*
 * Builds a row of three blurred segments, each holding a button that runs one of the view's
 * commands. The constructor creates the segments from the trailing end and then chains them
 * leftwards, so only the trailing one is pinned to the view itself. Rounding waits for
 * layoutSubviews, because it is applied to segments that layout has already sized.
 */
#include "player/views/PlayerInfoActionView.h"

#include "platform/ui/LayoutConstraint.h"
#include "player/views/BasePlayerView.h"
#include "player/views/PlayerViewParts.h"

namespace tavlo::player {

namespace {
constexpr double kSegmentWidth = 60;
constexpr double kSegmentHeight = 48;
constexpr double kButtonSide = 30;
} // namespace

PlayerInfoActionView::PlayerInfoActionView()
{
    setTag(InfoActionTag);
    // The command is passed as a pointer to member and read at the moment of the tap, so the owner
    // may set or replace it after construction; while it is null a tap does nothing. The handler
    // holds a bare `this`, so a button must not fire once the view is gone.
    auto segment = [this](PlayerIcons::Icon icon, PlayerViewParts::Tint tint,
                          std::shared_ptr<mvvm::ICommand> PlayerInfoActionView::*command,
                          std::shared_ptr<ui::Button>& button) {
        auto blur = PlayerViewParts::BlurPanel(int(ui::BlurStyle::Dark));
        button = PlayerViewParts::IconButton(icon, tint);
        button->addAction(ui::ControlEvent::TouchUpInside,
                          [this, command](ui::Control&) { PlayerViewParts::Run(this->*command); });
        blur->contentView().addSubview(button);
        addSubview(blur);
        return blur;
    };
    // The trailing button keeps the system tint: the application's own action stands out.
    trailingSegment_ = segment(PlayerIcons::Icon::Info, PlayerViewParts::Tint::Default,
                               &PlayerInfoActionView::FirstActionCommand, trailingButton_);
    middleSegment_ = segment(PlayerIcons::Icon::AudioTracks, PlayerViewParts::Tint::White,
                             &PlayerInfoActionView::AudioTracksCommand, middleButton_);
    leadingSegment_ = segment(PlayerIcons::Icon::Subtitles, PlayerViewParts::Tint::White,
                              &PlayerInfoActionView::SubtitlesCommand, leadingButton_);

    // Only the trailing segment has constant sizes; the others copy their neighbour, so changing
    // the two constants resizes the whole row. In a view 180 wide the segments span 120 to 180, 60
    // to 120 and 0 to 60. Nothing here ties the leading or bottom edge to the view, so its own
    // size must come from its owner.
    std::vector<std::shared_ptr<ui::LayoutConstraint>> constraints = {
        trailingSegment_->heightAnchor().constraintEqualToConstant(kSegmentHeight),
        trailingSegment_->widthAnchor().constraintEqualToConstant(kSegmentWidth),
        trailingSegment_->topAnchor().constraintEqualTo(topAnchor()),
        trailingSegment_->rightAnchor().constraintEqualTo(rightAnchor()),
        middleSegment_->heightAnchor().constraintEqualTo(trailingSegment_->heightAnchor()),
        middleSegment_->widthAnchor().constraintEqualTo(trailingSegment_->widthAnchor()),
        middleSegment_->rightAnchor().constraintEqualTo(trailingSegment_->leftAnchor()),
        middleSegment_->centerYAnchor().constraintEqualTo(trailingSegment_->centerYAnchor()),
        leadingSegment_->heightAnchor().constraintEqualTo(middleSegment_->heightAnchor()),
        leadingSegment_->widthAnchor().constraintEqualTo(middleSegment_->widthAnchor()),
        leadingSegment_->rightAnchor().constraintEqualTo(middleSegment_->leftAnchor()),
        leadingSegment_->centerYAnchor().constraintEqualTo(middleSegment_->centerYAnchor()),
    };
    for (auto [button, blur] :
         {std::pair{trailingButton_, trailingSegment_}, std::pair{middleButton_, middleSegment_},
          std::pair{leadingButton_, leadingSegment_}}) {
        // A 30 x 30 button centred in a 60 x 48 segment leaves 15 points on either side and 9
        // above and below.
        constraints.push_back(button->heightAnchor().constraintEqualToConstant(kButtonSide));
        constraints.push_back(button->widthAnchor().constraintEqualTo(button->heightAnchor()));
        constraints.push_back(button->centerXAnchor().constraintEqualTo(blur->centerXAnchor()));
        constraints.push_back(button->centerYAnchor().constraintEqualTo(blur->centerYAnchor()));
    }
    ui::LayoutConstraint::activate(constraints);
    setNeedsLayout();
}

void PlayerInfoActionView::layoutSubviews()
{
    ui::View::layoutSubviews();
    // The middle segment stays square so that the three join into one pill.
    BasePlayerView::RoundCorners(*leadingSegment_, 5, BasePlayerView::CornerRadius);
    BasePlayerView::RoundCorners(*trailingSegment_, 10, BasePlayerView::CornerRadius);
}

} // namespace tavlo::player
