#pragma once

#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/Guid.h"

#include <any>

namespace tavlo::viewmodels {

// Answers the record linked to an item's key (empty when there is none); the items only hand it
// on, so its type is the caller's business.
class ILinkedRecordSource {
public:
    virtual ~ILinkedRecordSource() = default;
    virtual async::Task<std::any> GetByIdAsync(base::Guid id, async::CancellationToken token) = 0;
};

} // namespace tavlo::viewmodels
