#pragma once

#include "core/models/ProgrammeModel.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

#include <optional>
#include <string>

namespace tavlo::viewmodels {

// The programme on now and the one after it, for a channel's guide key.
class IChannelProgrammeSource {
public:
    virtual ~IChannelProgrammeSource() = default;
    virtual async::Task<std::optional<models::ProgrammeModel>>
    GetCurrentProgrammeAsync(std::optional<std::string> guideKey,
                             async::CancellationToken token) = 0;
    virtual async::Task<std::optional<models::ProgrammeModel>>
    GetNextProgrammeAsync(std::optional<std::string> guideKey, async::CancellationToken token) = 0;
};

} // namespace tavlo::viewmodels
