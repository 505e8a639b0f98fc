/*
 * Builds a table row with a single close button, drawn in the given tint or else in white. A tap
 * runs the command the cell holds at that moment, so the command may be set after construction;
 * without one, or when it cannot run, the tap does nothing.
 */
#include "app/catalogue/detail/VodChannelCloseTableViewCell.h"

#include "app/catalogue/library/LibraryIcons.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"

namespace tavlo::catalogue {

VodChannelCloseTableViewCell::VodChannelCloseTableViewCell(std::optional<ui::Color> tint)
{
    CloseButton = ui::Button::create(ui::ButtonType::System);
    CloseButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    CloseButton->setImage(LibraryIcons::Close());
    CloseButton->setTintColor(tint.value_or(ui::Color::white()));
    CloseButton->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
        if (CloseCommand && CloseCommand->CanExecute())
            CloseCommand->Execute();
    });
    contentView().addSubview(CloseButton);
    setNeedsUpdateConstraints();
}

void VodChannelCloseTableViewCell::updateConstraints()
{
    TableViewCell::updateConstraints();
    // Constraint passes can come repeatedly, so the flag keeps a later pass from activating a
    // second set of the same constraints.
    if (constraintsCreated_)
        return;
    constraintsCreated_ = true;
    auto& guide = contentView().layoutMarginsGuide();
    ui::LayoutConstraint::activate({
        CloseButton->topAnchor().constraintEqualTo(guide.topAnchor()),
        CloseButton->bottomAnchor().constraintEqualTo(guide.bottomAnchor()),
        CloseButton->trailingAnchor().constraintEqualTo(guide.trailingAnchor()),
        CloseButton->widthAnchor().constraintEqualTo(CloseButton->heightAnchor()),
    });
}

} // namespace tavlo::catalogue
