/*
 * Fills a section list cell in two stages: the constructor sets its fixed look, and Configure then
 * writes each row's texts and, given a palette, their colours.
 */
#include "app/shell/sections/SectionTableViewCell.h"

#include "platform/ui/Label.h"

namespace tavlo::shell {

SectionTableViewCell::SectionTableViewCell()
{
    setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    SetMinimumHeight(56);
    setBackgroundColor(ui::Color::clear());
}

void SectionTableViewCell::Configure(const std::string& name, const std::string& subtitle,
                                     const std::optional<ScreenPalette>& palette)
{
    if (palette) {
        TitleLabel->setTextColor(palette->TextColor);
        SubtitleLabel->setTextColor(palette->SubtitleColor);
    }
    TitleLabel->setText(name);
    SubtitleLabel->setText(subtitle);
    // Set on each call, so a reused cell shows its subtitle again after a row without one.
    SubtitleLabel->setHidden(subtitle.empty());
}

} // namespace tavlo::shell
