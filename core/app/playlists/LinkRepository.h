#pragma once

#include "core/app/playlists/CoordinatorServices.h"
#include "core/data/DataServiceCoordinator.h"
#include "core/data/LocalStore10.h"
#include "core/data/LocalStore3.h"
#include "core/data/LocalStore8.h"

namespace tavlo::app {

// The link rows and the test whether a record a link names by text still exists. Shared; any
// thread may call.
class LinkRepository : public ILinkService {
public:
    LinkRepository(std::shared_ptr<data::LocalStore10> links,
                   std::shared_ptr<data::DataServiceCoordinator> linkWriter,
                   std::shared_ptr<data::LocalStore3> entries,
                   std::shared_ptr<data::LocalStore8> playlists);

    async::Task<std::vector<models::LinkModel>>
    GetLinksAsync(async::CancellationToken token) override;
    async::Task<void> DeleteLinkAsync(base::Guid link, async::CancellationToken token) override;
    // Entries are found by stream address and playlists by address; a record of any other
    // type is taken to exist, so its links stay.
    async::Task<bool> ExistsAsync(std::string typeName, std::string text,
                                  async::CancellationToken token) override;

private:
    std::shared_ptr<data::LocalStore10> links_;
    std::shared_ptr<data::DataServiceCoordinator> linkWriter_;
    std::shared_ptr<data::LocalStore3> entries_;
    std::shared_ptr<data::LocalStore8> playlists_;
};

} // namespace tavlo::app
