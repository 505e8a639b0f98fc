#include "core/viewmodels/stores/PlaylistFormStore.h"

#include "core/app/CoreConstants.h"
#include "platform/base/AsciiText.h"

#include <algorithm>
#include <cctype>

namespace tavlo::viewmodels {

PlaylistFormStore::PlaylistFormStore(std::shared_ptr<app::IPlaylistStore> playlists,
                                     std::shared_ptr<app::IAppCoordinator> coordinator)
    : playlists_(std::move(playlists)), coordinator_(std::move(coordinator))
{}

bool PlaylistFormStore::IsCodePlaylist(const models::PlaylistRecord& playlist)
{
    if (!models::PlaylistAddress(playlist))
        return false;
    return base::StartsWithIgnoringAsciiCase(*models::PlaylistAddress(playlist), app::kCodePlaylistPrefix);
}

async::Task<models::PlaylistRecord>
PlaylistFormStore::SavePlaylistAsync(models::PlaylistRecord playlist,
                                     async::CancellationToken token, bool readContent)
{
    auto playlists = playlists_;
    auto coordinator = coordinator_;
    auto stored = co_await playlists->SaveAsync(std::move(playlist), token);
    if (readContent && !IsCodePlaylist(stored))
        co_await coordinator->UpdatePlaylistAsync(stored, true, token);
    co_return stored;
}

async::Task<models::PlaylistRecord> PlaylistFormStore::UpdateAsync(models::PlaylistRecord playlist,
                                                                   async::CancellationToken token)
{
    auto playlists = playlists_;
    auto coordinator = coordinator_;
    auto stored = co_await playlists->SaveAsync(std::move(playlist), token);
    if (!IsCodePlaylist(stored))
        co_await coordinator->ReloadPlaylistAsync(stored, true, token);
    co_return stored;
}

} // namespace tavlo::viewmodels
