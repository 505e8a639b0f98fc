#pragma once

#include "core/viewmodels/sections/ChannelListViewModels.h"
#include "core/viewmodels/sections/LiveChannelsParentViewModel.h"
#include "core/viewmodels/sections/SectionListViewModel.h"

namespace tavlo::viewmodels {

// The section list of each content kind; each opens a group in its kind's channel list.
using KindZeroViewModelF =
    KindSectionListViewModel<models::ContentKind::Live, LiveChannelsParentViewModel>;
using KindOneViewModelF = KindSectionListViewModel<models::ContentKind::Film, FilmListViewModel>;
using KindTwoViewModelF =
    KindSectionListViewModel<models::ContentKind::Series, SeriesListViewModel>;
// The same lists opening a group in the plain content list of its kind.
using KindOneSecondaryViewModelF =
    KindSectionListViewModel<models::ContentKind::Film, KindOneContentListViewModel>;
using KindTwoSecondaryViewModelF =
    KindSectionListViewModel<models::ContentKind::Series, KindTwoContentListViewModel>;

} // namespace tavlo::viewmodels
