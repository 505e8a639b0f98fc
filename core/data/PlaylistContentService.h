#pragma once

#include "core/data/DataAccessBase.h"
#include "core/data/Entities.h"
#include "core/data/Mapper.h"
#include "core/data/PlaylistContentStaging.h"
#include "core/models/ChannelModel.h"
#include "core/models/ServiceRecords.h"
#include "platform/async/Cancellation.h"
#include "platform/base/Event.h"

#include <vector>

namespace tavlo::data {

// Writes a playlist's content: its groups (owner records whose OwnerId is the
// playlist), its items (OwnerKey is the playlist) and the membership rows that put each item in
// its group. Shared; any thread may call. Changed is raised after every successful write.
class PlaylistContentService : public DataAccessBase {
public:
    PlaylistContentService(std::shared_ptr<DatabaseProvider> provider,
                           std::shared_ptr<Mapper> mapper)
        : DataAccessBase(std::move(provider)), mapper_(std::move(mapper))
    {}

    base::Event<const void*> Changed;

    // One transaction for the whole swap: writes the playlist's record, removes its old groups
    // and items that are gone (their memberships go with them), writes the new ones, and marks
    // every new item whose stream address belonged to a marked old item. A new item whose stream
    // address an old item had keeps that item's key (the n-th occurrence of an address takes the
    // n-th old one's), so what the user filed under the key survives, in the user's lists too;
    // the other items keep theirs. On any failure, a kill included, the record, the old content
    // and its marks stay exactly as they were; after a failed write the write-ahead log is
    // truncated, so a full disk does not stay full. Throws std::invalid_argument when the
    // playlist, a group or an item has no key, and the database's error (SqliteError) when the
    // write fails. Answers the marks carried over.
    async::Task<std::size_t> ReplaceContentAsync(models::ServiceRecordK playlist,
                                                 std::vector<PlaylistContentGroup> groups,
                                                 async::CancellationToken token);

    // Begins writing a new content of the playlist beside the stored one, part by part, to be
    // swapped in by the staging's CommitAsync with what ReplaceContentAsync does in one call.
    // Reads the keys of the stored items and groups (see KeptKeys) once, now.
    async::Task<std::shared_ptr<PlaylistContentStaging>> BeginStagingAsync(
        base::Guid playlist,
        PlaylistContentStaging::Positions positions = PlaylistContentStaging::Positions::AsGiven);
    // Swaps the staged content in (PlaylistContentStaging::CommitAsync) and raises Changed.
    async::Task<std::size_t> SwapInAsync(PlaylistContentStaging& staging,
                                         models::ServiceRecordK playlist,
                                         async::CancellationToken token);
    // Deletes the playlist's record with everything stored for it (its groups, items, their
    // memberships and its state) in one transaction: a failure leaves it all as it was.
    async::Task<void> DeletePlaylistAsync(base::Guid playlist);

    // Whether setting a state also records the time as the playlist's last update.
    enum class StateUpdate { StateOnly, LastUpdate };

    // Stores the playlist's loading state with the time it was set, when the playlist's record
    // is stored (a first add that fails leaves nothing behind).
    async::Task<void> SaveStateAsync(base::Guid playlist, std::int32_t state, StateUpdate update);
    // The stored state of the playlist; none when none was stored.
    async::Task<std::optional<PlaylistStateEntity>> GetStateAsync(base::Guid playlist);

    // Whether a write failed because the disk (or the file size limit) is full.
    static bool IsDiskFull(const std::exception& error);

private:
    std::shared_ptr<Mapper> mapper_;
};

} // namespace tavlo::data
