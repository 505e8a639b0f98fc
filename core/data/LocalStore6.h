#pragma once

#include "core/data/StoreBase.h"
#include "core/models/ServiceRecords.h"

namespace tavlo::data {

// The rows of StoredRecordB: a key and a text.
class LocalStore6 : public StoreBase<StoredRecordB, models::ServiceRecordB> {
public:
    using StoreBase::StoreBase;

    // An absent text matches no row.
    async::Task<bool> HasTextAsync(std::optional<std::string> text);
};

} // namespace tavlo::data
