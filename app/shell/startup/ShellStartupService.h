#pragma once

#include "core/viewmodels/screens/AppStartServices.h"
#include "platform/base/Clock.h"
#include "platform/di/ServiceProvider.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tavlo::shell {

// What the landing screen's start-up does after the jobs: the demo (or the playlist the command
// line names) is added or reloaded through the coordinator, the periodic guide synchronisation
// starts its timer, then the root screen is shown.
// A playlist that fails is alerted by the playlist road; the root screen comes either way.
class ShellStartupService : public viewmodels::IAppStartupService {
public:
    struct Sources {
        std::filesystem::path demoFolder;
        // Where the demo's playlist and guide files are written.
        std::filesystem::path workFolder;
        // Replaces the demo when given.
        std::optional<std::string> playlist;
    };

    ShellStartupService(std::weak_ptr<di::ServiceProvider> provider, Sources sources);

    async::Task<void> StartAsync(async::CancellationToken token) override;

    // Runs once the root screen was asked for (the window's check waits for it).
    std::function<void()> Finished;

private:
    std::weak_ptr<di::ServiceProvider> provider_;
    Sources sources_;
};

} // namespace tavlo::shell
