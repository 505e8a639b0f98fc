#pragma once

#include "core/app/playlists/CoordinatorServices.h"
#include "core/data/LocalStore8.h"

namespace tavlo::app {

// Finds the stored playlist whose address is the text, and stores a new one for an address not
// seen before when asked to. Shared; any thread may call.
class PlaylistResolver : public IPlaylistResolver {
public:
    PlaylistResolver(std::shared_ptr<data::LocalStore8> playlists,
                     std::shared_ptr<IPlaylistStore> store);

    async::Task<std::optional<PlaylistLookup>>
    LookupAsync(std::string text, async::CancellationToken token, bool create) override;

    // The name a new playlist gets: its address without credentials.
    static std::string NameFor(const std::string& address);

private:
    std::shared_ptr<data::LocalStore8> playlists_;
    std::shared_ptr<IPlaylistStore> store_;
};

} // namespace tavlo::app
