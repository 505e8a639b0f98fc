#include "app/shell/screens/ScreenPalette.h"

#include "platform/di/ServiceProvider.h"

namespace tavlo::shell {

std::optional<ScreenPalette> ScreenPalette::Resolve(di::ServiceProvider* services)
{
    if (services == nullptr)
        return std::nullopt;
    if (auto palette = services->TryResolve<ScreenPalette>())
        return *palette;
    return std::nullopt;
}

} // namespace tavlo::shell
