/*
 * Stores a playlist from a form and, unless its address has the code prefix, can load its content
 * through the coordinator. A new playlist goes straight to the coordinator, while an edited one is
 * saved first and reloaded afterwards.
 */
#include "core/viewmodels/stores/PlaylistFormStore.h"

#include "core/app/CoreConstants.h"
#include "platform/base/AsciiText.h"

#include <algorithm>
#include <cctype>

namespace tavlo::viewmodels {

PlaylistFormStore::PlaylistFormStore(std::shared_ptr<app::PlaylistRepository> playlists,
                                     std::shared_ptr<app::AppCoordinator> coordinator,
                                     std::shared_ptr<app::PlaylistFeedback> feedback)
    : playlists_(std::move(playlists)), coordinator_(std::move(coordinator)),
      feedback_(std::move(feedback))
{}

// The prefix test ignores ASCII case. A playlist without an address does not count as a code
// playlist, so it still takes the loading path.
bool PlaylistFormStore::IsCodePlaylist(const models::PlaylistRecord& playlist)
{
    if (!models::PlaylistAddress(playlist))
        return false;
    return base::StartsWithIgnoringAsciiCase(*models::PlaylistAddress(playlist),
                                             app::kCodePlaylistPrefix);
}

async::Task<models::PlaylistRecord>
PlaylistFormStore::SavePlaylistAsync(models::PlaylistRecord playlist,
                                     async::CancellationToken token, bool readContent)
{
    auto playlists = playlists_;
    auto coordinator = coordinator_;
    auto feedback = feedback_;
    if (!readContent || IsCodePlaylist(playlist)) {
        auto stored = co_await playlists->SaveAsync(std::move(playlist), token);
        co_return stored;
    }
    // The user can stop a load that takes long (a slow server) with the indicator's button.
    app::PlaylistFeedback::StoppableWork work =
        [coordinator, playlist = std::move(playlist)](async::CancellationToken stop) {
            // The load gets the stop token that the feedback hands in; the caller's token goes to
            // RunCancellableAsync instead.
            return coordinator->AddOrReloadAsync(playlist, stop);
        };
    auto outcome = co_await feedback->RunCancellableAsync(std::move(work), token);
    // A load that did not succeed becomes an exception carrying its reason, so a normal return
    // means the content was loaded.
    if (!outcome.Loaded())
        throw PlaylistNotLoadedError(outcome.Reason);
    co_return outcome.Playlist;
}

async::Task<models::PlaylistRecord> PlaylistFormStore::UpdateAsync(models::PlaylistRecord playlist,
                                                                   async::CancellationToken token)
{
    auto playlists = playlists_;
    auto coordinator = coordinator_;
    auto feedback = feedback_;
    // The edit is written before the reload starts. From here on only stored is used, because
    // playlist has been moved from.
    auto stored = co_await playlists->SaveAsync(std::move(playlist), token);
    if (!IsCodePlaylist(stored))
        co_await feedback->RunAsync(coordinator->AddOrReloadAsync(stored, token),
                                    app::PlaylistFeedback::Loading::Hidden);
    co_return stored;
}

} // namespace tavlo::viewmodels
