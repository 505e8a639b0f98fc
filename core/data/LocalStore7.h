#pragma once

#include "core/data/StoreBase.h"
#include "core/models/ServiceRecords.h"

namespace tavlo::data {

// The rows of StoredRecordC, looked up by Text1.
class LocalStore7 : public StoreBase<StoredRecordC, models::ServiceRecordC> {
public:
    using StoreBase::StoreBase;

    // The first row whose Text1 is `text`, loaded again in full by its key; none when no row
    // matches or the database stayed busy.
    async::Task<std::optional<models::ServiceRecordC>>
    FindRecordByTextAsync(std::optional<std::string> text);
};

} // namespace tavlo::data
