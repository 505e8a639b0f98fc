#pragma once

#include "platform/mvvm/ICommand.h"
#include "platform/ui/Button.h"
#include "platform/ui/lists/TableViewCell.h"

#include <memory>
#include <optional>

namespace tavlo::catalogue {

// The detail's first row: a round close button at the trailing edge, as high as the row.
class VodChannelCloseTableViewCell : public ui::TableViewCell {
public:
    explicit VodChannelCloseTableViewCell(std::optional<ui::Color> tint);

    std::shared_ptr<ui::Button> CloseButton;
    // Set once per cell; a reused cell keeps it.
    std::shared_ptr<mvvm::ICommand> CloseCommand;

    void updateConstraints() override;

private:
    bool constraintsCreated_ = false;
};

} // namespace tavlo::catalogue
