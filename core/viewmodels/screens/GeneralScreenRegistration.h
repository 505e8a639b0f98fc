#pragma once

#include "platform/di/ServiceCollection.h"

namespace tavlo::viewmodels {

// Registers the general screens' view models (transients) and the services of this folder (lazy
// singletons): the forms' playlist store, the guide synchronisation with its status and entry
// stores, and what they need of the data layer when it is not registered yet. Call it after
// app::CoreServiceRegistration::AddCoreServices. The services behind the screens that other
// layers provide are registered by the shell: ISyncSubjectSource, ISyncEntrySource,
// IFreeListService, ICustomGuideChecker, ICustomGuideStore, IGuideNumberSource,
// IAppStartupService and IAppInfoService, plus mvvm::NavigationService and its presenter.
class GeneralScreenRegistration {
public:
    static void AddGeneralScreens(di::ServiceCollection& services);
};

} // namespace tavlo::viewmodels
