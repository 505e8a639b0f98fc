#pragma once

#include "platform/ui/Color.h"

#include <optional>

namespace tavlo::ui {

// Colours of a bar. Each bar class keeps one set of defaults (NavigationBar::appearance() and
// so on), which the palette changes; a bar's own settings win over them.
struct BarAppearance {
    // What bars use when neither they nor their class say otherwise.
    static constexpr Color kDefaultBarColor = Color::rgba8(249, 249, 249, 242);
    static constexpr Color kDefaultSeparatorColor = Color::rgba8(0, 0, 0, 50);

    std::optional<Color> barTintColor;
    std::optional<Color> tintColor;
    std::optional<Color> titleColor;
    std::optional<Color> largeTitleColor;
    std::optional<Color> separatorColor;

    // The bar's own value, else the class default, else `fallback`.
    static Color resolve(const std::optional<Color>& own, const std::optional<Color>& shared,
                         Color fallback)
    {
        return own ? *own : shared ? *shared : fallback;
    }
};

} // namespace tavlo::ui
