#pragma once

#include "app/shell/screens/ScreenPalette.h"
#include "ui/kit/cells/BaseAvatarSubtitleTableViewCell.h"

#include <optional>
#include <string>

namespace tavlo::shell {

// One row of the settings list: an icon beside a title over a description of up to three
// lines.
class SettingTableViewCell : public kit::BaseAvatarSubtitleTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "SettingTableViewCell";
    static constexpr double kAvatarSize = 40;

    SettingTableViewCell();
    void Configure(const std::string& icon, const std::string& title,
                   const std::string& description, const std::optional<ScreenPalette>& palette);

    // Measures the description at the width it will have, so a row of several lines is as
    // high as its text.
    double heightFittingWidth(double width) override;
};

} // namespace tavlo::shell
