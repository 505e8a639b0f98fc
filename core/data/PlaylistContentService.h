#pragma once

#include "core/data/DataAccessBase.h"
#include "core/data/Mapper.h"
#include "core/models/ChannelModel.h"
#include "core/models/ServiceRecords.h"
#include "platform/async/Cancellation.h"
#include "platform/base/Event.h"

#include <vector>

namespace tavlo::data {

// Writes and removes a playlist's content: its groups (owner records whose OwnerId is the
// playlist), its items (OwnerKey is the playlist) and the membership rows that put each item in
// its group. Shared; any thread may call. Changed is raised after every successful write.
class PlaylistContentService : public DataAccessBase {
public:
    PlaylistContentService(std::shared_ptr<DatabaseProvider> provider,
                           std::shared_ptr<Mapper> mapper)
        : DataAccessBase(std::move(provider)), mapper_(std::move(mapper))
    {}

    base::Event<const void*> Changed;

    // One unit of work: the groups, then the items with their memberships (`itemGroups[i]` is
    // the group of `items[i]`), in transactions of 500 rows. Throws std::invalid_argument when
    // the two lists differ in length or a group or item has no key.
    async::Task<void> SaveContentAsync(std::vector<models::ServiceRecordM> groups,
                                       std::vector<models::ChannelModel> items,
                                       std::vector<base::Guid> itemGroups,
                                       async::CancellationToken token);
    // One transaction: the playlist's items and groups (their memberships go with them).
    async::Task<void> RemoveContentAsync(base::Guid playlist, async::CancellationToken token);

private:
    std::shared_ptr<Mapper> mapper_;
};

} // namespace tavlo::data
