#pragma once

#include "platform/di/ServiceCollection.h"

namespace tavlo::viewmodels {

// Registers the content screens' view models (transients) and the query and store services they
// need of this layer (lazy singletons, each only when not registered yet). The item-action
// services (IOpenService, IGateService, IActionService, IMembershipService), the readiness
// source (app::IStatusSource), the recording services and IDownloadSettings come from the
// application core and the shell. Called by GeneralScreenRegistration::AddGeneralScreens.
class ContentScreenRegistration {
public:
    static void AddContentScreens(di::ServiceCollection& services);
};

} // namespace tavlo::viewmodels
