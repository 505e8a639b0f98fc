#pragma once

#include "core/data/StoreBase.h"
#include "core/models/LinkModel.h"

namespace tavlo::data {

// The link rows: one per linked record, found by the record's reference text.
class LocalStore10 : public StoreBase<StoredLinkRecord, models::LinkModel> {
public:
    using StoreBase::StoreBase;

    // The link row of a channel model (by its key); none when there is none.
    async::Task<std::optional<models::LinkModel>>
    FindLinkForAsync(std::optional<base::Guid> modelId);

    // The text a channel's link row is found by; none for a model without a key.
    static std::optional<std::string> LinkTextOf(const std::optional<base::Guid>& modelId);
};

} // namespace tavlo::data
