#pragma once

#include "core/app/texts/TextService.h"
#include "core/viewmodels/content/SettingsRootViewModel.h"
#include "platform/di/ServiceCollection.h"
#include "platform/mvvm/NavigationService.h"

namespace tavlo::viewmodels {

// Registers the content screens' view models (transients) and the query and store services they
// need of this layer (lazy singletons, each only when not registered yet). The item-action
// services (IOpenService, IGateService, IActionService, IMembershipService), the readiness
// source (app::IStatusSource), the recording services and IDownloadSettings come from the
// application core and the shell. Called by GeneralScreenRegistration::AddGeneralScreens.
class ContentScreenRegistration {
public:
    static void AddContentScreens(di::ServiceCollection& services);

    // For the screens layer, which names the child screens of its hosts: a host screen whose
    // view model needs only the logger and the navigation (the tab hosts).
    template <typename THost> static void AddHost(di::ServiceCollection& services)
    {
        services.AddTransient<THost, THost, base::ILoggerFactory, mvvm::NavigationService>();
    }

    // The settings root over the pages `TScreens` names; the optional pages are offered when
    // their screens are registered in the same container, the support form only while a
    // service desk is configured (without one, no request could ever be sent). Each opening of
    // the settings asks again.
    template <typename TScreens> static void AddSettingsRoot(di::ServiceCollection& services)
    {
        using Root = SettingsRootViewModel<TScreens>;
        services.AddFactory<Root>(di::Lifetime::Transient, [](di::ServiceProvider& p) {
            auto pages = SettingsPages::Registered<TScreens>(p);
            pages.ServiceDesk = pages.ServiceDesk && HasServiceDesk(p);
            return std::make_shared<Root>(p.Resolve<base::ILoggerFactory>(),
                                          p.Resolve<mvvm::NavigationService>(),
                                          p.Resolve<app::TextService>(), pages);
        });
    }

    // Whether the installation's service desk has an address and an account to send with.
    static bool HasServiceDesk(di::ServiceProvider& provider);
};

} // namespace tavlo::viewmodels
