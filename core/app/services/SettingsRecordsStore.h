#pragma once

#include "core/app/jobs/JobServices.h"
#include "core/data/DataService.h"
#include "core/data/Entities.h"

#include <memory>

namespace tavlo::data {
class LocalStore12;
} // namespace tavlo::data

namespace tavlo::app {

// The settings records in the local database: read by kind through their store, written through
// their data service (which raises its Changed event). Any thread may call it.
class SettingsRecordsStore : public ISettingsRecords {
public:
    using RecordWriter = data::DataService<data::StoredRecordF, models::ServiceRecordF>;

    SettingsRecordsStore(std::shared_ptr<data::LocalStore12> store,
                         std::shared_ptr<RecordWriter> writer);

    async::Task<std::optional<models::ServiceRecordF>>
    GetRecordAsync(std::int32_t kind, async::CancellationToken token) override;
    async::Task<void> SaveRecordsAsync(std::vector<models::ServiceRecordF> records,
                                       async::CancellationToken token) override;

private:
    std::shared_ptr<data::LocalStore12> store_;
    std::shared_ptr<RecordWriter> writer_;
};

} // namespace tavlo::app
