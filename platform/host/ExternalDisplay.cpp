/*
 * Decides from the arguments or SDL's display count whether a second HostWindow is wanted, and
 * opens it black at 960 by 540.
 */
#include "platform/host/ExternalDisplay.h"

#include <SDL.h>

#include <algorithm>

namespace tavlo::host {

bool ExternalDisplay::isWanted(const std::vector<std::string>& arguments)
{
    return std::find(arguments.begin(), arguments.end(), kArgument) != arguments.end() ||
           displayCount() > 1;
}

int ExternalDisplay::displayCount()
{
    // Until a HostWindow has started SDL video the count is 0, so isWanted then rests on the
    // argument alone.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return 0;
    return std::max(0, SDL_GetNumVideoDisplays());
}

ExternalDisplay::ExternalDisplay(std::string title)
{
    HostOptions options;
    options.title = std::move(title);
    options.width = 960;
    options.height = 540;
    options.display = displayCount() > 1 ? 1 : 0;
    window_ = std::make_unique<HostWindow>(options);
    window_->root().setBackgroundColor(ui::Color::black());
}

} // namespace tavlo::host
