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
#include "core/viewmodels/content/RecentContentViewModel.h"
#include "core/viewmodels/content/SettingsRootViewModel.h"
#include "core/viewmodels/content/SettingsServiceDeskViewModel.h"
#include "core/viewmodels/content/SettingsSocialViewModel.h"
#include "core/viewmodels/content/SwitchSettingsViewModel.h"
#include "core/viewmodels/screens/DownloadsTabViewModel.h"
#include "core/viewmodels/screens/HostViewModels.h"
#include "core/viewmodels/screens/SettingsCustomEpgViewModel.h"
#include "core/viewmodels/sections/SectionListViewModels.h"
#include "core/viewmodels/sections/SectionsHostViewModel.h"

namespace tavlo::shell {

// The pages of the application's settings list.
struct AppSettingsPages {
    using Streaming = viewmodels::EmptySettingsViewModel;
    using Downloads = viewmodels::SwitchSettingsViewModel;
    using Recents = viewmodels::NumberSettingsViewModel;
    using CustomGuide = viewmodels::SettingsCustomEpgViewModel;
    using Social = viewmodels::SettingsSocialViewModel;
    using ServiceDesk = viewmodels::SettingsServiceDeskViewModel;
};
using AppSettingsViewModel = viewmodels::SettingsRootViewModel<AppSettingsPages>;

// The favourites, recents and downloads screens the menu opens: tab screens over the content
// lists.
using AppFavouritesViewModel =
    viewmodels::RootHostViewModel<viewmodels::KindZeroViewModelD, viewmodels::KindOneViewModelD,
                                  viewmodels::KindTwoViewModelD>;
using AppRecentsViewModel =
    viewmodels::RootHostViewModel<viewmodels::KindZeroViewModelB, viewmodels::KindOneViewModelB,
                                  viewmodels::KindTwoViewModelB>;
using AppDownloadsViewModel =
    viewmodels::DownloadsTabViewModel<viewmodels::KindOneDownloadsViewModelE,
                                      viewmodels::DownloadsViewModelE>;

// The section lists of live TV, films and series as tabs, opened at the tab of one kind.
template <std::int32_t TSelected>
using AppSectionsViewModel =
    viewmodels::SectionsHostViewModel<viewmodels::KindZeroViewModelF, viewmodels::KindOneViewModelF,
                                      viewmodels::KindTwoViewModelF, TSelected>;
using AppLiveSectionsViewModel = AppSectionsViewModel<0>;
using AppFilmSectionsViewModel = AppSectionsViewModel<1>;
using AppSeriesSectionsViewModel = AppSectionsViewModel<2>;

// The screen a playlist chosen on its tile opens: the section lists of that playlist at the
// live tab (the menu opens the same tabs without a playlist, over every playlist).
using AppPlaylistScreen = AppLiveSectionsViewModel;

// The screens the side menu opens, in menu order: the playlist tiles, the sections of films,
// the favourites, the recents (where a user looks for what they watched: beside what they
// keep), the sections of series, the downloads and the settings.
struct AppMenuScreens {
    using First = viewmodels::PlaylistsViewModel;
    using Second = AppFilmSectionsViewModel;
    using Third = AppFavouritesViewModel;
    using Recents = AppRecentsViewModel;
    using Fourth = AppSeriesSectionsViewModel;
    using Downloads = AppDownloadsViewModel;
    using Last = AppSettingsViewModel;
};
using AppMenuViewModel = viewmodels::IconMenuViewModel<AppMenuScreens>;

} // namespace tavlo::shell
