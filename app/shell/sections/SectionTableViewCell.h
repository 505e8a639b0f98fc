#pragma once

#include "app/shell/screens/ScreenPalette.h"
#include "ui/kit/cells/BaseSubtitleTableViewCell.h"

#include <optional>
#include <string>

namespace tavlo::shell {

// One section of a section list: its name over the number of its channels.
class SectionTableViewCell : public kit::BaseSubtitleTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "SectionTableViewCell";

    SectionTableViewCell();
    void Configure(const std::string& name, const std::string& subtitle,
                   const std::optional<ScreenPalette>& palette);
};

} // namespace tavlo::shell
