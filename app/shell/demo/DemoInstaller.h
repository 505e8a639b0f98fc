#pragma once

#include "core/app/playlists/PlaylistRepository.h"
#include "platform/async/Task.h"
#include "platform/base/Clock.h"
#include "platform/di/ServiceProvider.h"

#include <filesystem>
#include <memory>
#include <string>

namespace tavlo::shell {

// Installs the bundled demo the way a user's playlist is installed: its playlist, with
// addresses made absolute, is written to `workFolder` and added (or reloaded on later runs)
// through the coordinator; then a programme guide around today is generated there and imported
// under its own source key, replacing the one of an earlier run.
class DemoInstaller {
public:
    // The file name the demo playlist is stored under; its stem is the playlist's name.
    static constexpr const char* kPlaylistFileName = "Tavlo Demo.m3u";
    static constexpr const char* kGuideFileName = "demo-guide.xml";
    static constexpr const char* kGuideKey = "tavlo-demo-guide";

    DemoInstaller(std::filesystem::path demoFolder, std::filesystem::path workFolder,
                  std::shared_ptr<base::IClock> clock);

    // Writes the playlist with absolute addresses; answers its path.
    std::filesystem::path WritePlaylist() const;
    // Writes the guide for the local day of the clock's now; answers its path.
    std::filesystem::path WriteGuide() const;

    // Adds or reloads the demo playlist and imports its guide. A guide that cannot be imported
    // is logged; the playlist's outcome is answered either way.
    async::Task<app::PlaylistOutcome> InstallAsync(std::shared_ptr<di::ServiceProvider> provider);

    // Adds or reloads the playlist at `address` (a file of this computer or an address) through
    // the coordinator, named `name`; a failure is alerted. A file is handed over as its path.
    static async::Task<app::PlaylistOutcome>
    AddPlaylistAsync(std::shared_ptr<di::ServiceProvider> provider, std::string address,
                     std::string name);

private:
    std::filesystem::path demoFolder_;
    std::filesystem::path workFolder_;
    std::shared_ptr<base::IClock> clock_;
};

} // namespace tavlo::shell
