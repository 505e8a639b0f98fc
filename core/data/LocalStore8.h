#pragma once

#include "core/data/StoreBase.h"
#include "core/models/ServiceRecords.h"

namespace tavlo::data {

// The rows of StoredRecordD (model ServiceRecordK); Text3 is the lookup text.
class LocalStore8 : public StoreBase<StoredRecordD, models::ServiceRecordK> {
public:
    // Loads a record in full from elsewhere: (key, period, flag).
    using FurtherLoad = std::function<async::Task<std::optional<models::ServiceRecordK>>(
        base::Guid, std::optional<std::int32_t>, bool)>;

    LocalStore8(std::shared_ptr<DatabaseProvider> provider, std::shared_ptr<Mapper> mapper,
                FurtherLoad furtherLoad = {})
        : StoreBase(std::move(provider), std::move(mapper)), furtherLoad_(std::move(furtherLoad))
    {}

    // Number of items held by the owner record `key`.
    async::Task<std::int64_t> RunStatementForKeyAsync(base::Guid key);
    // Number of rows whose Integer is 2.
    async::Task<std::int64_t> RunFixedStatementAsync();
    // With `flag` set, a found row is handed (key, value, true) to the further load, whose
    // answer is returned; throws std::logic_error when no further load was given.
    async::Task<std::optional<models::ServiceRecordK>>
    FindByLookupTextAsync(std::optional<std::string> text, std::optional<std::int32_t> value,
                          bool flag);
    async::Task<std::vector<models::ServiceRecordK>> GetValueTwoWithTextAsync();
    async::Task<std::optional<models::ServiceRecordK>> FindForKeyAsync(base::Guid key);
    // Newest LastTime first.
    async::Task<std::vector<models::ServiceRecordK>> GetAllOrderedAsync();

private:
    FurtherLoad furtherLoad_;
};

} // namespace tavlo::data
