#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

namespace tavlo::kit {

// The kit's fixed colours and fonts, used where no colour scheme is registered.
class KitStyle {
public:
    static constexpr ui::Color PrimaryColor() { return ui::Color::label(); }
    static constexpr ui::Color SecondaryColor() { return ui::Color::rgba8(110, 110, 118); }
    static constexpr ui::Color SelectionColor() { return ui::Color::rgba8(0, 122, 255, 40); }
    static ui::Font EmptyStateFont() { return ui::Font::systemFont(17); }
    static ui::Font TitleFont() { return ui::Font::systemFont(17, ui::FontWeight::Semibold); }
    static ui::Font SubtitleFont() { return ui::Font::systemFont(14); }
    static ui::Font SingleLineFont() { return ui::Font::systemFont(16); }
};

} // namespace tavlo::kit
