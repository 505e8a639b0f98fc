/*
 * Shows one settings row and measures its height from the wrapped text. The constructor fixes the
 * layout limits, Configure fills in a row's icon, texts and colours, and heightFittingWidth gives
 * both labels their wrapping width before the base class measures, so its result depends on the
 * texts set last.
 */
#include "app/shell/settings/SettingTableViewCell.h"

#include "app/shell/screens/ShellIcons.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"

namespace tavlo::shell {

SettingTableViewCell::SettingTableViewCell() : BaseAvatarSubtitleTableViewCell(kAvatarSize)
{
    SubtitleLabel->setNumberOfLines(3);
    SubtitleLabel->setLineBreakMode(ui::LineBreakMode::ByTruncatingTail);
    setBackgroundColor(ui::Color::clear());
    AvatarImageView->setContentMode(ui::ContentMode::Center);
    SetMinimumHeight(64);
}

double SettingTableViewCell::heightFittingWidth(double width)
{
    const ui::EdgeInsets insets = ContentInsets();
    const double labels = width - contentView().layoutMargins().left -
                          contentView().layoutMargins().right - insets.left + insets.right -
                          kAvatarSize - RowStack->spacing();
    // A width too small to leave the labels any room keeps their previous wrapping width instead
    // of setting zero or a negative one.
    if (labels > 0) {
        TitleLabel->setPreferredMaxLayoutWidth(labels);
        SubtitleLabel->setPreferredMaxLayoutWidth(labels);
    }
    return BaseAvatarSubtitleTableViewCell::heightFittingWidth(width);
}

void SettingTableViewCell::Configure(const std::string& icon, const std::string& title,
                                     const std::string& description,
                                     const std::optional<ScreenPalette>& palette)
{
    // Without a palette the icons keep their own colours.
    AvatarImageView->setRenderingMode(palette ? ui::ImageRenderingMode::AlwaysTemplate
                                              : ui::ImageRenderingMode::AlwaysOriginal);
    // Without a palette the label colours stay as they were, while the rendering mode above is set
    // either way.
    if (palette) {
        AvatarImageView->setTintColor(palette->TintColor);
        TitleLabel->setTextColor(palette->TextColor);
        SubtitleLabel->setTextColor(palette->SubtitleColor);
    }
    // The 26-point icon is centred, not stretched, in the 40-point avatar; an empty name clears
    // the image a reused cell still holds.
    AvatarImageView->setImage(icon.empty() ? nullptr : ShellIcons::Named(icon, 26));
    TitleLabel->setText(title);
    SubtitleLabel->setText(description);
    SubtitleLabel->setHidden(description.empty());
}

} // namespace tavlo::shell
