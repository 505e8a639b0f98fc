/*
 * Draws one menu entry: the constructor sets what is the same for all entries, and Configure fills
 * in the rest each time the cell is used.
 */
#include "app/shell/sidebar/MenuTableViewCell.h"

#include "app/shell/screens/ShellIcons.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace tavlo::shell {

MenuTableViewCell::MenuTableViewCell() : BaseAvatarSubtitleTableViewCell(kIconSize)
{
    SubtitleLabel->setNumberOfLines(3);
    setBackgroundColor(ui::Color::clear());
    // Template rendering paints the icon's shape in the tint colour Configure sets; centring keeps
    // the icon unscaled.
    AvatarImageView->setRenderingMode(ui::ImageRenderingMode::AlwaysTemplate);
    AvatarImageView->setContentMode(ui::ContentMode::Center);
}

void MenuTableViewCell::Configure(const viewmodels::IconMenuEntry& entry,
                                  const std::optional<ScreenPalette>& palette)
{
    if (palette) {
        AvatarImageView->setTintColor(palette->TintColor);
        TitleLabel->setTextColor(palette->TextColor);
        SubtitleLabel->setTextColor(palette->SubtitleColor);
    }
    // Cells are reused, so image and visibility are set both ways; otherwise an entry without an
    // icon would keep the previous one's.
    AvatarImageView->setImage(entry.Icon.empty() ? nullptr : ShellIcons::Named(entry.Icon, 24));
    AvatarImageView->setHidden(entry.Icon.empty());
    setShowsSeparator(false);
    TitleLabel->setText(entry.Title);
    SubtitleLabel->setText(entry.Subtitle);
    SubtitleLabel->setHidden(entry.Subtitle.empty());
}

} // namespace tavlo::shell
