#pragma once

#include "ui/kit/cells/BaseSubtitleTableViewCell.h"

namespace tavlo::kit {

// A title over two lower lines, with narrower side margins.
class BaseMultiSubtitleTableViewCell : public BaseSubtitleTableViewCell {
public:
    BaseMultiSubtitleTableViewCell();
    std::shared_ptr<ui::Label> DetailLabel;

protected:
    ui::EdgeInsets ContentInsets() const override { return Insets(4, 8); }
};

} // namespace tavlo::kit
