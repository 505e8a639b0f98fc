#pragma once

#include "core/data/DataService.h"
#include "core/models/ServiceRecords.h"

namespace tavlo::data {

// Single-statement writes on the owner records (Owners).
class DataServiceTasks : public DataService<StoredRecordE, models::ServiceRecordM> {
public:
    DataServiceTasks(std::shared_ptr<DatabaseProvider> provider,
                     std::shared_ptr<DatabaseOptions> options, std::shared_ptr<Mapper> mapper,
                     std::shared_ptr<base::ILoggerFactory> loggerFactory,
                     std::shared_ptr<base::Messenger> messages)
        : DataService(std::move(provider), std::move(options), std::move(mapper),
                      std::move(loggerFactory), std::move(messages), "DataServiceTasks")
    {}

    // Sets Text1 of the model's row to the model's Text1. A model without a key changes nothing.
    async::Task<void> SetTextAsync(models::ServiceRecordM model);
    // Sets Integer of the row.
    async::Task<void> SetFirstNumberAsync(base::Guid key, std::int32_t number);
    // Sets Flag of the row (0 or not).
    async::Task<void> SetSecondNumberAsync(base::Guid key, std::int32_t number);
    // Deletes the items the record holds, its membership rows, then the record itself, each as
    // its own unit of work.
    async::Task<void> DeleteWithDependentsAsync(base::Guid key);

private:
    async::Task<void> WriteAsync(std::string sql, SqlArgs args);
};

} // namespace tavlo::data
