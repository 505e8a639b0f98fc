/*
 * Binds the action service template to the application's downloads view model and registers it as
 * a lazy singleton; the dependency types follow the order of its constructor's parameters.
 */
#include "app/shell/notifications/NotificationActionService.h"

#include "app/shell/root/AppScreens.h"
#include "platform/di/ServiceCollection.h"

namespace tavlo::shell {

void AddNotificationActions(di::ServiceCollection& services)
{
    services.AddLazySingleton<INotificationActionService,
                              NotificationActionService<AppDownloadsViewModel>,
                              mvvm::NavigationService, viewmodels::IPlaylistOpener,
                              app::PlaylistRepository, base::ILoggerFactory>();
}

} // namespace tavlo::shell
