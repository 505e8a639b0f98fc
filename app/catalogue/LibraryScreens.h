#pragma once

#include "core/viewmodels/content/ContentHostViewModels.h"
#include "core/viewmodels/content/DownloadsViewModelE.h"
#include "core/viewmodels/content/KindOneDownloadsViewModelE.h"
#include "core/viewmodels/content/MarkedContentViewModel.h"
#include "core/viewmodels/content/RecentContentViewModel.h"
#include "core/viewmodels/screens/DownloadsTabViewModel.h"
#include "core/viewmodels/screens/HostViewModels.h"

#include <memory>

namespace tavlo::di {
class ServiceCollection;
class ServiceProvider;
} // namespace tavlo::di
namespace tavlo::ui {
class ViewControllerRegistry;
}

namespace tavlo::catalogue {

// The library's tab screens, named by their children in tab order.
using DownloadsTabsViewModel =
    viewmodels::DownloadsTabViewModel<viewmodels::KindOneDownloadsViewModelE,
                                      viewmodels::DownloadsViewModelE>;
using RecentsTabsViewModel =
    viewmodels::RootHostViewModel<viewmodels::KindZeroViewModelB, viewmodels::KindOneViewModelB,
                                  viewmodels::KindTwoViewModelB>;
using FavouritesTabsViewModel =
    viewmodels::RootHostViewModel<viewmodels::KindZeroViewModelD, viewmodels::KindOneViewModelD,
                                  viewmodels::KindTwoViewModelD>;

// The entries the latest playlist load brought, one list per kind.
using NewEntriesTabsViewModel = viewmodels::NewEntriesHostViewModel;

// Adds the three tab screens' view models (the core adds the new entries' host) to the container
// (their children come with the content screens' registration).
void AddLibraryHosts(di::ServiceCollection& services);

// Adds the library screens (film detail and poster, downloads, recents, favourites, new
// entries) to the
// registry. `services` is where the screens try to resolve the texts, the image loader, the
// calendar and the desktop opener; without it they keep their defaults.
void RegisterLibraryScreens(ui::ViewControllerRegistry& registry,
                            std::shared_ptr<di::ServiceProvider> services = nullptr);

} // namespace tavlo::catalogue
