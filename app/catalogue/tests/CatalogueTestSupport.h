/*
 * Gives the catalogue's tests a playlist store that lives in memory and a maker of chooser tiles.
 * What a form saves or updates lands in one list that a test can inspect, and the free lists on
 * offer are two fixed entries, so no database or network is needed.
 */
#pragma once

#include "app/shell/tests/ScreenTestSupport.h"
#include "core/viewmodels/content/PlaylistTileItem.h"
#include "core/viewmodels/screens/FreeListServices.h"
#include "core/viewmodels/screens/PlaylistFormServices.h"

#include <vector>

namespace tavlo::catalogue::testing {

// Keeps what the forms store, and answers the free lists on offer.
class RecordingFormStore : public viewmodels::IPlaylistFormStore,
                           public viewmodels::IFreeListService {
public:
    // Holds saves and updates alike, in the order of the calls; updating a saved playlist adds a
    // second record and does not replace the first.
    std::vector<models::PlaylistRecord> Saved;

    async::Task<models::PlaylistRecord> SavePlaylistAsync(models::PlaylistRecord playlist,
                                                          async::CancellationToken, bool) override
    {
        // The new identifier is set before the copy is kept, so the stored record and the returned
        // one carry the same one. It replaces whatever the caller passed in.
        playlist.Id = base::Guid::NewGuid();
        Saved.push_back(playlist);
        co_return playlist;
    }
    async::Task<models::PlaylistRecord> UpdateAsync(models::PlaylistRecord playlist,
                                                    async::CancellationToken) override
    {
        // An update keeps the identifier it came with, unlike a save.
        Saved.push_back(playlist);
        co_return playlist;
    }
    async::Task<models::OperationResult<std::vector<viewmodels::FreePlaylistEntry>>>
    GetEntriesAsync(async::CancellationToken) override
    {
        models::OperationResult<std::vector<viewmodels::FreePlaylistEntry>> result;
        result.Data = std::vector<viewmodels::FreePlaylistEntry>{
            {"en", "English channels", "http://127.0.0.1/en.m3u"},
            {"pt", "Canais em português", "http://127.0.0.1/pt.m3u"}};
        co_return result;
    }
    async::Task<models::OperationResult<std::string>>
    ResolveAddressAsync(std::optional<viewmodels::FreePlaylistEntry> entry,
                        async::CancellationToken) override
    {
        models::OperationResult<std::string> result;
        // With no entry, or an entry without an address, Data is left as the result type creates
        // it.
        if (entry && entry->Address)
            result.Data = *entry->Address;
        co_return result;
    }
};

// A stored playlist as the chooser lists it.
inline std::shared_ptr<viewmodels::PlaylistTileItem> Playlist(const char* name)
{
    // Each call makes a new identifier, so two tiles made with the same name still stand for
    // different playlists.
    models::ServiceRecordK record;
    record.Id = base::Guid::NewGuid();
    models::PlaylistName(record) = name;
    return std::make_shared<viewmodels::PlaylistTileItem>(record, 0);
}

} // namespace tavlo::catalogue::testing
