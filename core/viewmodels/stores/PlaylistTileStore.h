#pragma once

#include "core/app/playlists/AppCoordinator.h"
#include "core/app/playlists/LinkRepository.h"
#include "core/app/playlists/PlaylistFeedback.h"
#include "core/app/playlists/PlaylistRepository.h"
#include "core/viewmodels/content/PlaylistOpener.h"
#include "core/viewmodels/content/PlaylistTileServices.h"
#include "core/viewmodels/stores/IChannelModelStore.h"
#include "platform/base/Logger.h"
#include "platform/base/Subscription.h"

#include <memory>

namespace tavlo::viewmodels {

// The playlist tiles over the stored playlists: each with its entry count and its state (this
// run's, else the stored one), reloading through the coordinator with the loading indicator and
// the failure alert, and deleting a playlist with its content in one transaction, then the links
// that named its entries. Changed follows every state change and every saved or deleted
// playlist. Shared; any thread.
class PlaylistTileStore : public IPlaylistTileServices {
public:
    struct Services {
        std::shared_ptr<app::PlaylistRepository> Playlists;
        std::shared_ptr<app::AppCoordinator> Coordinator;
        std::shared_ptr<app::PlaylistFeedback> Feedback;
        std::shared_ptr<app::LinkRepository> Links;
        std::shared_ptr<IChannelModelStore> Entries;
        // Absent: a chosen playlist opens nothing (and says so in the log).
        std::shared_ptr<IPlaylistOpener> Opener;
        std::shared_ptr<base::ILoggerFactory> Loggers;
    };

    explicit PlaylistTileStore(Services services);

    async::Task<std::vector<PlaylistSummary>>
    GetPlaylistsAsync(async::CancellationToken token) override;
    base::Event<>& Changed() override { return changed_; }
    async::Task<void> OpenAsync(models::ServiceRecordK playlist,
                                async::CancellationToken token) override;
    async::Task<void> ReloadAsync(models::ServiceRecordK playlist,
                                  async::CancellationToken token) override;
    async::Task<std::vector<base::Guid>>
    GetMarkedEntriesAsync(base::Guid playlist, async::CancellationToken token) override;
    // Takes the user's mark off the entry.
    async::Task<void> RemoveMarkedEntryAsync(base::Guid entry,
                                             async::CancellationToken token) override;
    async::Task<void> DeletePlaylistAsync(base::Guid playlist,
                                          async::CancellationToken token) override;

private:
    Services services_;
    std::shared_ptr<base::ILogger> logger_;
    base::Event<> changed_;
    base::Subscription stateSubscription_;
    base::Subscription playlistsSubscription_;
};

} // namespace tavlo::viewmodels
