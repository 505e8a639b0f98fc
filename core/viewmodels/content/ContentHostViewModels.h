#pragma once

#include "core/viewmodels/content/ContentViewModelC.h"
#include "core/viewmodels/screens/HostViewModels.h"

namespace tavlo::viewmodels {

// The hosts of the content groups: they own no data and show their child screens, in order,
// once, the first time their view appears (a child that is not shown does not stop the others;
// one that fails does, and the next appearance starts again). The screens layer names the
// children: three for the downloads host, two for the films and the series hosts.
template <typename TFirst, typename TSecond, typename TThird>
using DownloadsHostViewModel = RootHostViewModel<TFirst, TSecond, TThird>;
template <typename TFirst, typename TSecond>
using KindOneHostViewModel = RootHostViewModel<TFirst, TSecond>;
template <typename TFirst, typename TSecond>
using KindTwoHostViewModel = RootHostViewModel<TFirst, TSecond>;

// The entries the latest playlist load brought, one list per kind (the lists a refresh message
// fills).
using NewEntriesHostViewModel =
    RootHostViewModel<KindZeroViewModelC, KindOneViewModelC, KindTwoViewModelC>;

} // namespace tavlo::viewmodels
