#pragma once

#include "core/data/StoreAliases.h"
#include "core/models/ChannelModel.h"
#include "core/models/ContentKind.h"
#include "platform/async/Task.h"
#include "platform/base/Guid.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::viewmodels {

// The queries of the content lists over the stored playlist entries: the entries of a group, the
// marked entries of a playlist or of every playlist, and a name search, each of one content kind.
// Every answer keeps the store's order.
class ContentQuery {
public:
    explicit ContentQuery(std::shared_ptr<data::EntryStore> store);

    // The entries of one kind that belong to a group.
    async::Task<std::vector<models::ChannelModel>> GetByOwnerAsync(base::Guid group,
                                                                   models::ContentKind kind);
    // The marked entries of one kind of a playlist.
    async::Task<std::vector<models::ChannelModel>> GetByParentAsync(base::Guid playlist,
                                                                    models::ContentKind kind);
    // The marked entries of one kind (every kind when absent) of all playlists.
    async::Task<std::vector<models::ChannelModel>>
    GetByKindAsync(std::optional<models::ContentKind> kind);
    // The entries of one kind whose name holds `filter`, within the group and the playlist given.
    async::Task<std::vector<models::ChannelModel>> QueryAsync(std::optional<std::string> filter,
                                                              std::optional<base::Guid> group,
                                                              std::optional<base::Guid> playlist,
                                                              models::ContentKind kind);

private:
    std::shared_ptr<data::EntryStore> store_;
};

} // namespace tavlo::viewmodels
