#pragma once

#include <memory>

namespace tavlo::di {
class ServiceProvider;
}
namespace tavlo::ui {
class ViewControllerRegistry;
}

namespace tavlo::catalogue {

// Adds the library screens (film detail and poster, downloads, recents, favourites) to the
// registry. `services` is where the screens try to resolve the texts, the image loader, the
// calendar and the desktop opener; without it they keep their defaults.
void RegisterLibraryScreens(ui::ViewControllerRegistry& registry,
                            std::shared_ptr<di::ServiceProvider> services = nullptr);

} // namespace tavlo::catalogue
