#pragma once

#include "core/data/StoreBase.h"
#include "core/models/ServiceRecords.h"

namespace tavlo::data {

// The rows of StoredRecordA, found by their kind (Integer2) and text.
class LocalStore2 : public StoreBase<StoredRecordA, models::ServiceRecordA> {
public:
    using StoreBase::StoreBase;

    async::Task<std::optional<models::ServiceRecordA>> FindFirstByKindAsync(std::int32_t kind);
    async::Task<std::optional<models::ServiceRecordA>>
    FindFirstByKindAndTextAsync(std::optional<std::string> text, std::int32_t kind);
};

} // namespace tavlo::data
