#pragma once

#include "app/shell/screens/ScreenPalette.h"
#include "core/viewmodels/content/MenuEntry.h"
#include "ui/kit/cells/BaseAvatarSubtitleTableViewCell.h"

#include <optional>

namespace tavlo::shell {

// One entry of the side menu: its icon (hidden when the entry has none), title and subtitle
// (hidden when empty, at most three lines).
class MenuTableViewCell : public kit::BaseAvatarSubtitleTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "MenuTableViewCell";
    static constexpr double kIconSize = 40;

    MenuTableViewCell();

    void Configure(const viewmodels::IconMenuEntry& entry,
                   const std::optional<ScreenPalette>& palette);

protected:
    ui::EdgeInsets ContentInsets() const override { return {}; }
};

} // namespace tavlo::shell
