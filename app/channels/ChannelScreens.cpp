/*
 * Binds the poster grid template to two view model types, each registered separately under its own
 * type.
 */
#include "app/channels/ChannelScreens.h"

#include "core/viewmodels/content/KindContentListViewModel.h"

namespace tavlo::channels {

void RegisterChannelScreens(ui::ViewControllerRegistry& registry)
{
    RegisterPosterGrid<viewmodels::KindOneContentListViewModel>(registry);
    RegisterPosterGrid<viewmodels::KindTwoContentListViewModel>(registry);
}

} // namespace tavlo::channels
