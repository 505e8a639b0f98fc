#pragma once

#include "core/data/DataServiceCoordinator.h"
#include "core/data/LocalStore10.h"
#include "core/data/LocalStore3.h"
#include "core/data/LocalStore8.h"
#include "core/models/LinkModel.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

namespace tavlo::app {

// The link rows and the test whether a record a link names by text still exists. Shared; any
// thread may call.
class LinkRepository {
public:
    LinkRepository(std::shared_ptr<data::LocalStore10> links,
                   std::shared_ptr<data::DataServiceCoordinator> linkWriter,
                   std::shared_ptr<data::LocalStore3> entries,
                   std::shared_ptr<data::LocalStore8> playlists);

    async::Task<std::vector<models::LinkModel>> GetLinksAsync(async::CancellationToken token);
    async::Task<void> DeleteLinkAsync(base::Guid link, async::CancellationToken token);
    // Entries are found by stream address and playlists by address; a record of any other
    // type is taken to exist, so its links stay.
    async::Task<bool> ExistsAsync(std::string typeName, std::string text,
                                  async::CancellationToken token);
    // Deletes the links whose target is gone: an entry named by key, or a record named by text
    // (see ExistsAsync). A link whose text does not parse names nothing known and stays.
    async::Task<void> PurgeLinksToMissingAsync(async::CancellationToken token);

private:
    std::shared_ptr<data::LocalStore10> links_;
    std::shared_ptr<data::DataServiceCoordinator> linkWriter_;
    std::shared_ptr<data::LocalStore3> entries_;
    std::shared_ptr<data::LocalStore8> playlists_;
};

} // namespace tavlo::app
