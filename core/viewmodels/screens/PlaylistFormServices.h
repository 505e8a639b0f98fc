#pragma once

#include "core/models/PlaylistRecordFields.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

namespace tavlo::viewmodels {

// Where the playlist forms store what the user entered. Shared; any thread.
class IPlaylistFormStore {
public:
    virtual ~IPlaylistFormStore() = default;
    // Stores a new playlist and reads its content; answers the stored record.
    virtual async::Task<models::PlaylistRecord> SavePlaylistAsync(models::PlaylistRecord playlist,
                                                                  async::CancellationToken token,
                                                                  bool readContent) = 0;
    // Stores the changes to a stored playlist and reads its content again; answers the record.
    virtual async::Task<models::PlaylistRecord> UpdateAsync(models::PlaylistRecord playlist,
                                                            async::CancellationToken token) = 0;
};

} // namespace tavlo::viewmodels
