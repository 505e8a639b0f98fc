/*
 * Stacks two centred labels in a table row. The constructor creates them and asks for a constraint
 * pass, in which updateConstraints places them once.
 */
#include "app/catalogue/detail/VodChannelTitleTableViewCell.h"

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"

namespace tavlo::catalogue {

VodChannelTitleTableViewCell::VodChannelTitleTableViewCell()
{
    // The loop runs over the addresses of the two fields, so the assignment fills the fields
    // themselves and not copies.
    for (auto* label : {&TitleLabel, &FactsLabel}) {
        *label = std::make_shared<ui::Label>();
        (*label)->setTranslatesAutoresizingMaskIntoConstraints(false);
        (*label)->setTextAlignment(ui::TextAlignment::Center);
        contentView().addSubview(*label);
    }
    setNeedsUpdateConstraints();
}

void VodChannelTitleTableViewCell::updateConstraints()
{
    TableViewCell::updateConstraints();
    if (constraintsCreated_)
        return;
    constraintsCreated_ = true;
    // The constraints form an unbroken chain from the top margin through both labels to the bottom
    // margin, so the height of the content follows from the labels.
    auto& guide = contentView().layoutMarginsGuide();
    ui::LayoutConstraint::activate({
        TitleLabel->topAnchor().constraintEqualTo(guide.topAnchor()),
        TitleLabel->leadingAnchor().constraintEqualTo(guide.leadingAnchor()),
        TitleLabel->trailingAnchor().constraintEqualTo(guide.trailingAnchor()),
        FactsLabel->topAnchor().constraintEqualTo(TitleLabel->bottomAnchor(), 4),
        FactsLabel->leadingAnchor().constraintEqualTo(guide.leadingAnchor()),
        FactsLabel->trailingAnchor().constraintEqualTo(guide.trailingAnchor()),
        FactsLabel->bottomAnchor().constraintEqualTo(guide.bottomAnchor()),
    });
}

} // namespace tavlo::catalogue
