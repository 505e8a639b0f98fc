#pragma once

#include "app/channels/player/IZappingChannelSource.h"
#include "core/models/ChannelModel.h"
#include "core/models/IdentifiableModel.h"

#include <memory>
#include <optional>
#include <vector>

namespace tavlo::channels {

// The channels to zap through from `channel`, chosen from `section`: the live section's own
// channels when it is one, else those of the channel's group; none without either.
async::Task<std::optional<std::vector<models::ChannelModel>>>
ZappingChannelsAsync(std::shared_ptr<IZappingChannelSource> source,
                     std::shared_ptr<models::IdentifiableModel> section,
                     std::shared_ptr<models::ChannelModel> channel);

} // namespace tavlo::channels
