/*
 * Copies the palette's colours into a plain value, so a screen that holds the result doesn't see
 * later palette changes.
 */
#include "app/shell/screens/ScreenPalette.h"

#include "app/shell/style/PaletteService.h"
#include "platform/di/ServiceProvider.h"

namespace tavlo::shell {

// The colours are filled by position, in the order the struct declares them. All have the same
// type, so a swapped pair would still compile and show the wrong colours.
std::optional<ScreenPalette> ScreenPalette::Resolve(di::ServiceProvider* services)
{
    if (services == nullptr)
        return std::nullopt;
    // The application's palette first; a screen palette of their own serves the tests and the
    // gallery.
    if (auto palette = services->TryResolve<PaletteService>())
        return ScreenPalette{palette->BackgroundColor().ToColor(),
                             palette->SecondaryColor().ToColor(),
                             palette->TextColor().ToColor(),
                             palette->TintColor().ToColor(),
                             palette->SubtitleColor().ToColor(),
                             palette->AccentColor().ToColor(),
                             palette->LandingBackgroundColor().ToColor()};
    if (auto palette = services->TryResolve<ScreenPalette>())
        return *palette;
    return std::nullopt;
}

} // namespace tavlo::shell
