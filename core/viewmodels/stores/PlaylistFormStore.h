#pragma once

#include "core/app/playlists/CoordinatorServices.h"
#include "core/app/playlists/IAppCoordinator.h"
#include "core/viewmodels/screens/PlaylistFormServices.h"

#include <memory>

namespace tavlo::viewmodels {

// Stores the forms' playlists through the playlist store and has the coordinator read them:
// a new playlist is updated (downloaded, read, stored), an edited one reloaded keeping the
// user's marks. Playlists added by code are not read from an address, so they are only stored.
// Shared; any thread.
class PlaylistFormStore : public IPlaylistFormStore {
public:
    PlaylistFormStore(std::shared_ptr<app::IPlaylistStore> playlists,
                      std::shared_ptr<app::IAppCoordinator> coordinator);

    async::Task<models::PlaylistRecord> SavePlaylistAsync(models::PlaylistRecord playlist,
                                                          async::CancellationToken token,
                                                          bool readContent) override;
    async::Task<models::PlaylistRecord> UpdateAsync(models::PlaylistRecord playlist,
                                                    async::CancellationToken token) override;

    static bool IsCodePlaylist(const models::PlaylistRecord& playlist);

private:
    std::shared_ptr<app::IPlaylistStore> playlists_;
    std::shared_ptr<app::IAppCoordinator> coordinator_;
};

} // namespace tavlo::viewmodels
