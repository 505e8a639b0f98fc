/*
 * Lays out one caption label inside a coloured band and reports the band's height for a given
 * width. The constraints and sizeThatFits apply the same insets separately, so a change to one
 * must be made in the other.
 */
#include "app/channels/episodes/SeasonHeaderView.h"

#include "app/channels/ChannelScreenServices.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"

#include <algorithm>

namespace tavlo::channels {

namespace {

// The section headers of the channel lists: a small bold caption in grey.
constexpr double kHeaderFontSize = 13;
constexpr ui::Color kHeaderTextColor = ui::Color::rgba8(142, 142, 147);

} // namespace

SeasonHeaderView::SeasonHeaderView(const std::string& title)
    : label_(std::make_shared<ui::Label>(title))
{
    if (const auto& palette = ChannelScreenServices::Current().Palette)
        setBackgroundColor(palette->SecondaryColor);
    // Otherwise the constraints derived from the autoresizing mask would conflict with those
    // activated below.
    label_->setTranslatesAutoresizingMaskIntoConstraints(false);
    label_->setFont(ui::Font::systemFont(kHeaderFontSize, ui::FontWeight::Semibold));
    label_->setTextColor(kHeaderTextColor);
    // Must come before the activation, since constraints need both views in one hierarchy.
    addSubview(label_);
    ui::LayoutConstraint::activate({
        label_->topAnchor().constraintEqualTo(topAnchor(), kVerticalInset),
        label_->bottomAnchor().constraintEqualTo(bottomAnchor(), -kVerticalInset),
        label_->trailingAnchor().constraintEqualTo(trailingAnchor(), -kHorizontalInset),
        label_->leadingAnchor().constraintEqualTo(leadingAnchor(), kHorizontalInset),
    });
}

ui::Size SeasonHeaderView::sizeThatFits(ui::Size size) const
{
    // A width smaller than the two side insets would turn negative, so it is held at zero.
    const double textWidth = std::max(0.0, size.width - 2 * kHorizontalInset);
    const auto text = label_->sizeThatFits({textWidth, size.height});
    // The offered width is returned unchanged; only the height follows the text.
    return {size.width, text.height + 2 * kVerticalInset};
}

} // namespace tavlo::channels
