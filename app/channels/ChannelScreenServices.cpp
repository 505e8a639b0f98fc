/*
 * Holds one process-wide set of services, empty until Install replaces it as a whole. Current
 * hands out a reference to that same object, so a reference taken earlier sees the newly installed
 * members.
 */
#include "app/channels/ChannelScreenServices.h"

#include "app/shell/style/PaletteService.h"
#include "platform/mvvm/TextProvider.h"

namespace tavlo::channels {

namespace {

ChannelScreenServices& Installed()
{
    static ChannelScreenServices services;
    return services;
}

} // namespace

ChannelPalette ChannelPalette::From(const shell::PaletteService& palette)
{
    // The order must match the field declarations: all five are colours, so a swap would still
    // compile.
    return {palette.TextColor().ToColor(), palette.TintColor().ToColor(),
            palette.SubtitleColor().ToColor(), palette.SecondaryColor().ToColor(),
            palette.BackgroundColor().ToColor()};
}

const ChannelScreenServices& ChannelScreenServices::Current()
{
    return Installed();
}

void ChannelScreenServices::Install(ChannelScreenServices services)
{
    Installed() = std::move(services);
}

std::string ChannelScreenServices::Text(const std::string& key) const
{
    if (!Texts)
        return {};
    return Texts->TryGetText(std::nullopt, std::nullopt, key).value_or(std::string());
}

} // namespace tavlo::channels
