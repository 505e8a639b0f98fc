#pragma once

#include "core/models/ChannelModel.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

namespace tavlo::viewmodels {

// Writes one playlist item back and answers the stored state.
class IChannelModelStore {
public:
    virtual ~IChannelModelStore() = default;
    virtual async::Task<models::ChannelModel>
    SaveAsync(models::ChannelModel model, async::CancellationToken token, bool flag) = 0;
};

} // namespace tavlo::viewmodels
