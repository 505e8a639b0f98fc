#pragma once

#include "core/data/StoreAliases.h"
#include "core/viewmodels/stores/IDownloadLookup.h"

#include <memory>

namespace tavlo::viewmodels {

// The download lookup over the local database's download store.
class DownloadLookup : public IDownloadLookup {
public:
    explicit DownloadLookup(std::shared_ptr<data::DownloadStore> store);

    async::Task<std::optional<models::DownloadModel>>
    GetByKeyAsync(std::string key, async::CancellationToken token) override;

private:
    std::shared_ptr<data::DownloadStore> store_;
};

} // namespace tavlo::viewmodels
