/*
 * Backs the playlist tiles: it builds a summary with counts and load state for each playlist, and
 * carries out opening, reloading, unmarking and deleting. Lists and states come from the playlist
 * repository, reloads run through the coordinator under the feedback indicator, and unmarking
 * saves through the entry store. Two repository events feed the one changed_ event. The coroutines
 * copy the services they need into locals before the first await, so they do not reach back into
 * this object after resuming.
 */
#include "core/viewmodels/stores/PlaylistTileStore.h"

#include "core/models/ChannelModelFields.h"

#include <stdexcept>

namespace tavlo::viewmodels {
namespace {

// Turns the map into the fixed order live, film, series. A kind missing from the map counts as 0,
// so a map holding only 12 films gives 0, 12, 0. The 64-bit counts are narrowed and must fit in 32
// bits.
ContentCounts CountsOf(const std::map<models::ContentKind, std::int64_t>& perKind)
{
    const auto count = [&perKind](models::ContentKind kind) {
        const auto found = perKind.find(kind);
        return found == perKind.end() ? 0 : static_cast<std::int32_t>(found->second);
    };
    return {count(models::ContentKind::Live), count(models::ContentKind::Film),
            count(models::ContentKind::Series)};
}

} // namespace

PlaylistTileStore::PlaylistTileStore(Services services) : services_(std::move(services))
{
    // Opener is left out of this check because it is optional; OpenAsync copes with its absence.
    if (!services_.Playlists || !services_.Coordinator || !services_.Feedback || !services_.Links ||
        !services_.Entries || !services_.Loggers)
        throw std::invalid_argument("PlaylistTileStore needs its services");
    logger_ = services_.Loggers->CreateLogger("PlaylistTiles");
    // Both handlers capture this, so the subscriptions must end before changed_ is destroyed. The
    // event's key and state are dropped, and listeners learn only that something changed.
    stateSubscription_ = services_.Playlists->StateChanged.Subscribe(
        [this](base::Guid, app::PlaylistState) { changed_.Raise(); });
    playlistsSubscription_ =
        services_.Playlists->PlaylistsChanged.Subscribe([this] { changed_.Raise(); });
}

async::Task<std::vector<PlaylistSummary>>
PlaylistTileStore::GetPlaylistsAsync(async::CancellationToken token)
{
    auto repository = services_.Playlists;
    auto playlists = co_await repository->GetPlaylistsAsync(token);
    std::vector<PlaylistSummary> summaries;
    summaries.reserve(playlists.size());
    for (auto& playlist : playlists) {
        PlaylistSummary summary;
        // A playlist without an Id is still listed, with the summary's default counts and state.
        if (playlist.Id) {
            const auto id = *playlist.Id;
            // The queries run one after another: each playlist with an Id costs one count and at
            // most one read of the stored state.
            const auto counts = co_await repository->CountEntriesPerKindAsync(id, token);
            summary.Counts = CountsOf(counts);
            // This run's state is the newest; a playlist this run has not touched shows the
            // state an earlier run left.
            auto state = repository->GetState(id);
            if (!state) {
                // Awaited into a local: GCC 12 miscompiles an await inside a condition.
                const auto stored = co_await repository->GetStoredStateAsync(id, token);
                if (stored)
                    state = stored->State;
            }
            // With neither a state from this run nor a stored one, the playlist shows as Ready.
            summary.State = static_cast<std::int32_t>(state.value_or(app::PlaylistState::Ready));
        }
        // Moved only now, because playlist.Id is read above.
        summary.Playlist = std::move(playlist);
        summaries.push_back(std::move(summary));
    }
    co_return summaries;
}

async::Task<void> PlaylistTileStore::OpenAsync(models::ServiceRecordK playlist,
                                               async::CancellationToken token)
{
    auto opener = services_.Opener;
    if (!opener) {
        logger_->Warning("no screen is registered to open a playlist with");
        co_return;
    }
    co_await opener->OpenAsync(std::move(playlist), token);
}

async::Task<void> PlaylistTileStore::ReloadAsync(models::ServiceRecordK playlist,
                                                 async::CancellationToken token)
{
    auto coordinator = services_.Coordinator;
    auto feedback = services_.Feedback;
    // The user can stop a reload that takes long (a slow server) with the indicator's button.
    app::PlaylistFeedback::StoppableWork work =
        [coordinator, playlist = std::move(playlist)](async::CancellationToken stop) {
            return coordinator->AddOrReloadAsync(playlist, stop);
        };
    // The outcome of the load is not passed back to the caller.
    co_await feedback->RunCancellableAsync(std::move(work), token);
}

async::Task<std::vector<base::Guid>>
PlaylistTileStore::GetMarkedEntriesAsync(base::Guid playlist, async::CancellationToken token)
{
    auto repository = services_.Playlists;
    const auto marked = co_await repository->GetMarkedEntriesAsync(playlist, token);
    std::vector<base::Guid> keys;
    // Entries without an Id are skipped, so the answer can be shorter than the list of marked
    // entries.
    for (const auto& entry : marked)
        if (entry.Id)
            keys.push_back(*entry.Id);
    co_return keys;
}

async::Task<void> PlaylistTileStore::RemoveMarkedEntryAsync(base::Guid entry,
                                                            async::CancellationToken token)
{
    auto repository = services_.Playlists;
    auto entries = services_.Entries;
    auto found = co_await repository->FindEntryAsync(entry, token);
    // A missing or already unmarked entry ends here without a write, so repeating the call changes
    // nothing.
    if (!found || !models::IsMarked(*found))
        co_return;
    models::IsMarked(*found) = false;
    co_await entries->SaveAsync(std::move(*found), token, true);
}

async::Task<void> PlaylistTileStore::DeletePlaylistAsync(base::Guid playlist,
                                                         async::CancellationToken token)
{
    auto repository = services_.Playlists;
    auto links = services_.Links;
    // The delete must come first: the purge removes links whose target is missing, and until then
    // this playlist's links still have one.
    co_await repository->DeleteAsync(playlist, token);
    // The recents and other links that named the playlist or its entries name nothing now.
    co_await links->PurgeLinksToMissingAsync(token);
}

} // namespace tavlo::viewmodels
