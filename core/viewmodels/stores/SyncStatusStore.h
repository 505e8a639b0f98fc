#pragma once

#include "core/data/DataService.h"
#include "core/data/LocalStore2.h"
#include "core/data/StoreAliases.h"
#include "core/viewmodels/screens/SyncServices.h"

#include <memory>

namespace tavlo::viewmodels {

// The status records of the synchronisation in the local database: read by kind through the
// store, written through the data service of the same table. Any thread.
class SyncStatusStore : public ISyncStatusReader, public ISyncStatusWriter {
public:
    using StatusDataService = data::DataService<data::StoredRecordA, models::ServiceRecordA>;

    SyncStatusStore(std::shared_ptr<data::StatusStore> store,
                    std::shared_ptr<StatusDataService> dataService);

    async::Task<std::optional<models::ServiceRecordA>>
    GetStatusAsync(std::int32_t kind, async::CancellationToken token) override;
    async::Task<models::ServiceRecordA> SaveStatusAsync(models::ServiceRecordA record,
                                                        async::CancellationToken token,
                                                        bool notify) override;

private:
    std::shared_ptr<data::StatusStore> store_;
    std::shared_ptr<StatusDataService> dataService_;
};

} // namespace tavlo::viewmodels
