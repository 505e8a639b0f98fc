#pragma once

#include "core/app/playlists/PlaylistContent.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

#include <optional>
#include <string>

namespace tavlo::app {

// The playlist work that spans several services. Shared; any thread may call; every operation
// may overlap another, except imports, which run one at a time.
class IAppCoordinator {
public:
    virtual ~IAppCoordinator() = default;

    // Downloads, reads and stores the playlist's content; the state moves 5, 2, 6, 0, or ends
    // at 1 on any failure. Completes normally after a reported failure.
    virtual async::Task<void> UpdatePlaylistAsync(models::ServiceRecordK playlist, bool showLoading,
                                                  async::CancellationToken token) = 0;
    // Looks the text up, imports the playlist it names and stores it, one import at a time.
    // Failures are logged and told to the user; the task completes normally.
    virtual async::Task<void> ImportPlaylistAsync(std::string text, async::CancellationToken token,
                                                  std::optional<std::string> password) = 0;
    // Reads the playlist again and, only when that succeeded, replaces its content, keeping the
    // user's marks and dropping links to what is gone. A failed read leaves everything as it
    // was (state 1). Answers whether the content was replaced.
    virtual async::Task<bool> ReloadPlaylistAsync(models::ServiceRecordK playlist, bool showAlerts,
                                                  async::CancellationToken token) = 0;
    // Gives the groups and entries new keys, links them to the playlist, corrects entry titles,
    // stores them (state 6, then 0) and notifies the counts. Fails with the stores' errors.
    virtual async::Task<void> StorePlaylistContentAsync(PlaylistContent content,
                                                        async::CancellationToken token) = 0;
};

} // namespace tavlo::app
