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

bool PlaylistFormStore::IsCodePlaylist(const models::ServiceRecordK& playlist)
{
    if (!playlist.Text3)
        return false;
    return base::StartsWithIgnoringAsciiCase(*playlist.Text3, app::kCodePlaylistPrefix);
}

async::Task<models::ServiceRecordK>
PlaylistFormStore::SavePlaylistAsync(models::ServiceRecordK playlist,
                                     async::CancellationToken token, bool readContent)
{
    auto playlists = playlists_;
    auto coordinator = coordinator_;
    auto stored = co_await playlists->SaveAsync(std::move(playlist), token);
    if (readContent && !IsCodePlaylist(stored))
        co_await coordinator->UpdatePlaylistAsync(stored, true, token);
    co_return stored;
}

async::Task<models::ServiceRecordK> PlaylistFormStore::UpdateAsync(models::ServiceRecordK playlist,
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
