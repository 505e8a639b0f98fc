/*
 * Runs the landing screen's start-up as one coroutine: a playlist source first, then the periodic
 * guide service, then the root screen. The first two steps each catch and log their own
 * std::exception, so a failure there does not keep the later steps from running. The services come
 * from the container at run time, through a weak pointer locked once at the start.
 */
#include "app/shell/startup/ShellStartupService.h"

#include "app/shell/demo/DemoInstaller.h"
#include "app/shell/root/RootScreen.h"
#include "core/viewmodels/screens/PeriodicSyncService.h"
#include "platform/base/Logger.h"
#include "platform/mvvm/NavigationService.h"

namespace tavlo::shell {

ShellStartupService::ShellStartupService(std::weak_ptr<di::ServiceProvider> provider,
                                         Sources sources)
    : provider_(std::move(provider)), sources_(std::move(sources))
{}

async::Task<void> ShellStartupService::StartAsync(async::CancellationToken)
{
    // The locked pointer keeps the container alive across every co_await below. If the container
    // is already gone, the task ends quietly and Finished is not called.
    auto provider = provider_.lock();
    if (!provider)
        co_return;
    auto logger = provider->Resolve<base::ILoggerFactory>()->CreateLogger("Startup");
    try {
        if (sources_.playlist) {
            // A file of this computer is handed over as its absolute path.
            const std::filesystem::path given = *sources_.playlist;
            const auto address = sources_.playlist->find("://") == std::string::npos
                                     ? std::filesystem::absolute(given).string()
                                     : *sources_.playlist;
            auto outcome =
                co_await DemoInstaller::AddPlaylistAsync(provider, address, given.stem().string());
            logger->Info("the playlist holds {} entries", outcome.EntryCount);
        } else {
            DemoInstaller installer(sources_.demoFolder, sources_.workFolder,
                                    provider->Resolve<base::IClock>());
            auto outcome = co_await installer.InstallAsync(provider);
            logger->Info("the demo holds {} entries", outcome.EntryCount);
        }
    } catch (const std::exception& error) {
        // The application still opens: the user can add a playlist of their own.
        logger->Error("the start-up playlist could not be installed: {}", error.what());
    }
    // From now on the guides of the stored channels are kept fresh on the service's timer.
    try {
        // The service is resolved only for the effect of creating it; null means it is not
        // registered, which is logged and tolerated.
        if (!provider->TryResolve<viewmodels::PeriodicSyncService>())
            logger->Info("no periodic guide synchronisation is registered");
    } catch (const std::exception& error) {
        logger->Error("the periodic guide synchronisation could not start: {}", error.what());
    }
    auto navigation = provider->Resolve<mvvm::NavigationService>();
    auto shown = co_await RootScreen::ShowAsync(navigation);
    if (!shown)
        logger->Error("the root screen could not be shown");
    // Called even when the root screen could not be shown, so a waiter is released in both cases.
    if (Finished)
        Finished();
}

} // namespace tavlo::shell
