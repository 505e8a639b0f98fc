#pragma once

#include "core/models/PlaylistRecordFields.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

#include <stdexcept>

namespace tavlo::viewmodels {

// A new playlist's content could not be read (no server, an error status, no playlist in what
// came), so nothing was stored. The user has already been told why.
class PlaylistNotLoadedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the playlist forms store what the user entered. Shared; any thread.
class IPlaylistFormStore {
public:
    virtual ~IPlaylistFormStore() = default;
    // Stores a new playlist and reads its content; answers the stored record. Throws
    // PlaylistNotLoadedError when the content could not be read.
    virtual async::Task<models::PlaylistRecord> SavePlaylistAsync(models::PlaylistRecord playlist,
                                                                  async::CancellationToken token,
                                                                  bool readContent) = 0;
    // Stores the changes to a stored playlist and reads its content again; answers the record.
    virtual async::Task<models::PlaylistRecord> UpdateAsync(models::PlaylistRecord playlist,
                                                            async::CancellationToken token) = 0;
};

} // namespace tavlo::viewmodels
