#pragma once

#include "core/data/StoreBase.h"
#include "core/models/SectionModel.h"

namespace tavlo::data {

// The channel groups.
class LocalStore4 : public StoreBase<SectionEntity, models::SectionModel> {
public:
    using StoreBase::StoreBase;

    // The latest update time of any group; none for an empty table (rows without a time last).
    async::Task<std::optional<base::DateTime>> GetFirstUpdateTimeAsync();
    async::Task<std::int64_t> CountAsync();
};

} // namespace tavlo::data
