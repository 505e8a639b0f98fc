#pragma once

#include "core/models/DownloadModel.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

#include <optional>
#include <string>

namespace tavlo::viewmodels {

// Finds the stored download filed under a key.
class IDownloadLookup {
public:
    virtual ~IDownloadLookup() = default;
    virtual async::Task<std::optional<models::DownloadModel>>
    GetByKeyAsync(std::string key, async::CancellationToken token) = 0;
};

} // namespace tavlo::viewmodels
