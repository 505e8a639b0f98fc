#pragma once

#include "core/models/ServiceRecords.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/Guid.h"

#include <cstdint>
#include <optional>

namespace tavlo::viewmodels {

// Counts the items of one content kind that a record holds.
class IContentCounter {
public:
    virtual ~IContentCounter() = default;
    virtual async::Task<std::int32_t> CountAsync(base::Guid id, std::int32_t kind,
                                                 async::CancellationToken token) = 0;
};

// Finds the parent of a list entry (absent when there is none).
class IParentRecordSource {
public:
    virtual ~IParentRecordSource() = default;
    virtual async::Task<std::optional<models::ServiceRecordM>>
    GetAsync(base::Guid parentId, async::CancellationToken token, bool flag) = 0;
};

} // namespace tavlo::viewmodels
