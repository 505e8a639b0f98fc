#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/lists/TableViewCell.h"

#include <memory>

namespace tavlo::catalogue {

// The detail's title row: the film's title and, under it, what else is known of it at a glance
// (its year); the source styles and fills both labels.
class VodChannelTitleTableViewCell : public ui::TableViewCell {
public:
    VodChannelTitleTableViewCell();

    std::shared_ptr<ui::Label> TitleLabel;
    std::shared_ptr<ui::Label> FactsLabel;

    void updateConstraints() override;

private:
    bool constraintsCreated_ = false;
};

} // namespace tavlo::catalogue
