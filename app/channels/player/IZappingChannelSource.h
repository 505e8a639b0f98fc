#pragma once

#include "core/models/ChannelModel.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/Guid.h"

#include <cstdint>
#include <vector>

namespace tavlo::channels {

// The channels the zapping panel lists, in list order: those of a section, or those of the
// group a channel belongs to.
class IZappingChannelSource {
public:
    virtual ~IZappingChannelSource() = default;
    // `offset` is where the list starts (the panel always asks from the first channel).
    virtual async::Task<std::vector<models::ChannelModel>>
    GetSectionChannelsAsync(base::Guid section, std::int32_t offset,
                            async::CancellationToken token) = 0;
    virtual async::Task<std::vector<models::ChannelModel>>
    GetGroupChannelsAsync(base::Guid group, async::CancellationToken token) = 0;
};

} // namespace tavlo::channels
