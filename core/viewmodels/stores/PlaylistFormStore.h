#pragma once

#include "core/app/playlists/AppCoordinator.h"
#include "core/app/playlists/PlaylistFeedback.h"
#include "core/viewmodels/screens/PlaylistFormServices.h"

#include <memory>

namespace tavlo::viewmodels {

// Stores the forms' playlists through the coordinator's one add-or-reload operation, with the
// loading indicator and the failure alert of PlaylistFeedback: a new playlist is stored with its
// content (or not at all), an edited one reloaded keeping the user's marks. Playlists added by
// code are not read from an address, so they are only stored. Shared; any thread.
class PlaylistFormStore : public IPlaylistFormStore {
public:
    PlaylistFormStore(std::shared_ptr<app::PlaylistRepository> playlists,
                      std::shared_ptr<app::AppCoordinator> coordinator,
                      std::shared_ptr<app::PlaylistFeedback> feedback);

    async::Task<models::PlaylistRecord> SavePlaylistAsync(models::PlaylistRecord playlist,
                                                          async::CancellationToken token,
                                                          bool readContent) override;
    async::Task<models::PlaylistRecord> UpdateAsync(models::PlaylistRecord playlist,
                                                    async::CancellationToken token) override;

    static bool IsCodePlaylist(const models::PlaylistRecord& playlist);

private:
    std::shared_ptr<app::PlaylistRepository> playlists_;
    std::shared_ptr<app::AppCoordinator> coordinator_;
    std::shared_ptr<app::PlaylistFeedback> feedback_;
};

} // namespace tavlo::viewmodels
