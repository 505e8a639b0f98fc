#include "core/viewmodels/stores/PlaylistFormStore.h"

#include "core/app/CoreConstants.h"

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
    const std::string_view address = *models::PlaylistAddress(playlist);
    const std::string_view prefix = app::kCodePlaylistPrefix;
    if (address.size() < prefix.size())
        return false;
    return std::equal(prefix.begin(), prefix.end(), address.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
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
