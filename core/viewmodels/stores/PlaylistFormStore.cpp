#include "core/viewmodels/stores/PlaylistFormStore.h"

#include "core/app/CoreConstants.h"

#include <algorithm>
#include <cctype>

namespace tavlo::viewmodels {

PlaylistFormStore::PlaylistFormStore(std::shared_ptr<app::PlaylistRepository> playlists,
                                     std::shared_ptr<app::AppCoordinator> coordinator,
                                     std::shared_ptr<app::PlaylistFeedback> feedback)
    : playlists_(std::move(playlists)), coordinator_(std::move(coordinator)),
      feedback_(std::move(feedback))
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
    auto feedback = feedback_;
    if (!readContent || IsCodePlaylist(playlist)) {
        auto stored = co_await playlists->SaveAsync(std::move(playlist), token);
        co_return stored;
    }
    auto outcome =
        co_await feedback->RunAsync(coordinator->AddOrReloadAsync(std::move(playlist), token),
                                    app::PlaylistFeedback::Loading::Shown);
    co_return outcome.Playlist;
}

async::Task<models::PlaylistRecord> PlaylistFormStore::UpdateAsync(models::PlaylistRecord playlist,
                                                                   async::CancellationToken token)
{
    auto playlists = playlists_;
    auto coordinator = coordinator_;
    auto feedback = feedback_;
    auto stored = co_await playlists->SaveAsync(std::move(playlist), token);
    if (!IsCodePlaylist(stored))
        co_await feedback->RunAsync(coordinator->AddOrReloadAsync(stored, token),
                                    app::PlaylistFeedback::Loading::Hidden);
    co_return stored;
}

} // namespace tavlo::viewmodels
