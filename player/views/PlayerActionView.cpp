/*
 * Builds a two-segment pill once in the constructor and leaves it to constraints; the two concrete
 * views differ only in right icon and metrics. A tap travels from a button's action to
 * PlayerViewParts::Run with whichever command the owner has stored in the public member at that
 * moment, so commands can be set or replaced after construction.
 */
#include "player/views/PlayerActionView.h"

#include "platform/ui/LayoutConstraint.h"
#include "player/views/BasePlayerView.h"
#include "player/views/PlayerViewParts.h"

namespace tavlo::player {

ActionPillView::ActionPillView(PlayerIcons::Icon rightIcon, Metrics metrics) : metrics_(metrics)
{
    leftSegment_ = PlayerViewParts::BlurPanel(int(ui::BlurStyle::ExtraDark));
    leftButton_ = PlayerViewParts::IconButton(PlayerIcons::Icon::Close);
    leftButton_->addAction(ui::ControlEvent::TouchUpInside,
                           [this](ui::Control&) { PlayerViewParts::Run(LeftActionCommand); });
    leftSegment_->contentView().addSubview(leftButton_);
    addSubview(leftSegment_);

    rightSegment_ = PlayerViewParts::BlurPanel(int(ui::BlurStyle::Dark));
    rightButton_ = PlayerViewParts::IconButton(rightIcon, PlayerViewParts::Tint::White);
    rightButton_->addAction(ui::ControlEvent::TouchUpInside,
                            [this](ui::Control&) { PlayerViewParts::Run(RightActionCommand); });
    rightSegment_->contentView().addSubview(rightButton_);
    addSubview(rightSegment_);

    // The right segment copies the left one's height, width and vertical centre, so resizing the
    // left resizes both. Nothing here sizes the view itself: its content covers 120 points by
    // segmentHeight.
    ui::LayoutConstraint::activate({
        leftSegment_->heightAnchor().constraintEqualToConstant(metrics_.segmentHeight),
        leftSegment_->widthAnchor().constraintEqualToConstant(60),
        leftSegment_->topAnchor().constraintEqualTo(topAnchor()),
        leftSegment_->leadingAnchor().constraintEqualTo(leadingAnchor()),
        leftButton_->centerXAnchor().constraintEqualTo(leftSegment_->centerXAnchor()),
        leftButton_->centerYAnchor().constraintEqualTo(leftSegment_->centerYAnchor()),
        leftButton_->heightAnchor().constraintEqualToConstant(metrics_.leftButtonSide),
        leftButton_->widthAnchor().constraintEqualTo(leftButton_->heightAnchor()),
        rightSegment_->heightAnchor().constraintEqualTo(leftSegment_->heightAnchor()),
        rightSegment_->widthAnchor().constraintEqualTo(leftSegment_->widthAnchor()),
        rightSegment_->leadingAnchor().constraintEqualTo(leftSegment_->trailingAnchor()),
        rightSegment_->centerYAnchor().constraintEqualTo(leftSegment_->centerYAnchor()),
        rightButton_->centerXAnchor().constraintEqualTo(rightSegment_->centerXAnchor()),
        rightButton_->centerYAnchor().constraintEqualTo(rightSegment_->centerYAnchor()),
        rightButton_->heightAnchor().constraintEqualToConstant(metrics_.rightButtonSide),
        rightButton_->widthAnchor().constraintEqualTo(rightButton_->heightAnchor()),
    });
    setNeedsLayout();
}

void ActionPillView::layoutSubviews()
{
    ui::View::layoutSubviews();
    // Rounding is reapplied after the base layout on each pass. The masks 5 (0101) and 10 (1010)
    // share no bit, so the segments round different corners.
    BasePlayerView::RoundCorners(*leftSegment_, 5, metrics_.cornerRadius);
    BasePlayerView::RoundCorners(*rightSegment_, 10, metrics_.cornerRadius);
}

// The braces fill Metrics by position: radius, segment height, left side, right side. Here the
// 48-point segment leaves 4 points above and below the 40-point button, and 7 around the 34-point
// one.
PlayerActionView::PlayerActionView()
    : ActionPillView(PlayerIcons::Icon::Extra, {BasePlayerView::CornerRadius, 48, 40, 34})
{}

MiniPlayerActionView::MiniPlayerActionView()
    : ActionPillView(PlayerIcons::Icon::Expand, {kCornerRadius, 30, 22, 20})
{}

} // namespace tavlo::player
