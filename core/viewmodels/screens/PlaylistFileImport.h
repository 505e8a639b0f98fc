#pragma once

#include "core/viewmodels/screens/PlaylistFormServices.h"
#include "platform/async/Task.h"
#include "platform/base/Logger.h"

#include <memory>
#include <string>
#include <vector>

namespace tavlo::deviceservices {
class DocumentImportService;
}

namespace tavlo::viewmodels {

// Adds playlists from files on this computer. The user chooses them in the file chooser; each is
// copied into the application's import folder, so that moving or deleting the file later keeps
// the playlist, and stored like an address the forms add, named after its file. A file that
// cannot be read is told by the import; content that is no playlist is told by the store, and
// its copy is removed again. A cancelled chooser changes nothing. Main thread.
class PlaylistFileImport {
public:
    PlaylistFileImport(std::shared_ptr<deviceservices::DocumentImportService> documents,
                       std::shared_ptr<IPlaylistFormStore> store,
                       std::shared_ptr<base::ILoggerFactory> loggers);

    // Shows the chooser and completes at once; what was chosen is added later, file by file.
    async::Task<void> ChooseAndAddAsync();
    // Adds the copies, one after the other; answers the ones stored.
    async::Task<std::vector<models::PlaylistRecord>>
    AddCopiesAsync(std::vector<std::string> copies);

private:
    std::shared_ptr<deviceservices::DocumentImportService> documents_;
    std::shared_ptr<IPlaylistFormStore> store_;
    std::shared_ptr<base::ILogger> logger_;
    // Lives as long as this service; the chooser's answer holds it weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace tavlo::viewmodels
