#pragma once

#include "core/data/StoreBase.h"
#include "core/models/ServiceRecords.h"

namespace tavlo::data {

// The rows of StoredRecordF (model ServiceRecordF), found by their kind.
class LocalStore12 : public StoreBase<StoredRecordF, models::ServiceRecordF> {
public:
    using StoreBase::StoreBase;

    async::Task<std::optional<models::ServiceRecordF>> FindByKindAsync(std::int32_t kind);
};

} // namespace tavlo::data
