#pragma once

#include "platform/ui/Color.h"

#include <optional>

namespace tavlo::di {
class ServiceProvider;
}

namespace tavlo::shell {

// The palette colours the shell's screens read. Screens look the palette up when they build
// their views and keep the toolkit's default colours when there is none.
struct ScreenPalette {
    ui::Color BackgroundColor;
    ui::Color SecondaryColor;
    ui::Color TextColor;
    ui::Color TintColor;
    ui::Color SubtitleColor;
    ui::Color AccentColor;
    ui::Color LandingBackgroundColor;

    // The palette registered in `services`, or none (also without a container). This is the
    // one place that knows where the palette comes from.
    static std::optional<ScreenPalette> Resolve(di::ServiceProvider* services);
};

} // namespace tavlo::shell
