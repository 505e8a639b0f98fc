/*
 * Keeps the gallery's current palette in one shared pointer, dark at first and replaced whole when
 * the mode changes.
 */
#include "GalleryPalette.h"

#include "app/channels/guide/GuideColors.h"

namespace tavlo::gallery {

namespace {
std::shared_ptr<shell::Palette>& Current()
{
    static auto palette = std::make_shared<shell::Palette>(shell::ColorMode::Dark);
    return palette;
}
} // namespace

std::shared_ptr<shell::Palette> CurrentPalette()
{
    return Current();
}

void UsePalette(shell::ColorMode mode)
{
    // Holders of the old palette keep its colours, so screens must be built after this call.
    Current() = std::make_shared<shell::Palette>(mode);
    Current()->ApplyAppearance();
    channels::GuideColors::SetCurrent(channels::GuideColors::From(*Current()));
}

std::string FolderName(shell::ColorMode mode)
{
    return mode == shell::ColorMode::Light ? "light" : "dark";
}

} // namespace tavlo::gallery
