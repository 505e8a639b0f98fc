#pragma once

#include "app/shell/root/PlaylistOverviewViewModel.h"
#include "core/viewmodels/content/DownloadsViewModelE.h"
#include "core/viewmodels/content/EmptySettingsViewModel.h"
#include "core/viewmodels/content/IconMenuViewModel.h"
#include "core/viewmodels/content/KindContentListViewModel.h"
#include "core/viewmodels/content/KindOneDownloadsViewModelE.h"
#include "core/viewmodels/content/MarkedContentViewModel.h"
#include "core/viewmodels/content/NumberSettingsViewModel.h"
#include "core/viewmodels/content/PlaylistsViewModel.h"
#include "core/viewmodels/content/SettingsRootViewModel.h"
#include "core/viewmodels/content/SettingsSocialViewModel.h"
#include "core/viewmodels/content/SwitchSettingsViewModel.h"
#include "core/viewmodels/screens/DownloadsTabViewModel.h"
#include "core/viewmodels/screens/HostViewModels.h"
#include "core/viewmodels/screens/SettingsCustomEpgViewModel.h"

namespace tavlo::shell {

// The pages of the application's settings list.
struct AppSettingsPages {
    using Streaming = viewmodels::EmptySettingsViewModel;
    using Downloads = viewmodels::SwitchSettingsViewModel;
    using Recents = viewmodels::NumberSettingsViewModel;
    using CustomGuide = viewmodels::SettingsCustomEpgViewModel;
    using Social = viewmodels::SettingsSocialViewModel;
};
using AppSettingsViewModel = viewmodels::SettingsRootViewModel<AppSettingsPages>;

// The favourites and downloads screens the menu opens: tab screens over the content lists.
using AppFavouritesViewModel =
    viewmodels::RootHostViewModel<viewmodels::KindZeroViewModelD, viewmodels::KindOneViewModelD,
                                  viewmodels::KindTwoViewModelD>;
using AppDownloadsViewModel =
    viewmodels::DownloadsTabViewModel<viewmodels::KindOneDownloadsViewModelE,
                                      viewmodels::DownloadsViewModelE>;

// The screen a playlist chosen on its tile opens, with the playlist's record as its parameter:
// the playlist's entries in one list until its section lists (live, films, series) take this
// place.
using AppPlaylistScreen = PlaylistOverviewViewModel;

// The screens the side menu opens, in menu order: the playlist tiles, the films, the
// favourites, the series, the downloads and the settings.
struct AppMenuScreens {
    using First = viewmodels::PlaylistsViewModel;
    using Second = viewmodels::KindOneContentListViewModel;
    using Third = AppFavouritesViewModel;
    using Fourth = viewmodels::KindTwoContentListViewModel;
    using Downloads = AppDownloadsViewModel;
    using Last = AppSettingsViewModel;
};
using AppMenuViewModel = viewmodels::IconMenuViewModel<AppMenuScreens>;

} // namespace tavlo::shell
