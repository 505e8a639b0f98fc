#include "app/shell/sections/SectionTableViewCell.h"

#include "platform/ui/Label.h"

namespace tavlo::shell {

SectionTableViewCell::SectionTableViewCell()
{
    setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    SetMinimumHeight(56);
}

void SectionTableViewCell::Configure(const std::string& name, const std::string& subtitle)
{
    TitleLabel->setText(name);
    SubtitleLabel->setText(subtitle);
    SubtitleLabel->setHidden(subtitle.empty());
}

} // namespace tavlo::shell
