#pragma once

#include "app/channels/live/LiveChannelTableViewCell.h"

namespace tavlo::channels {

// The live channel row on the zapping panel: the list's row without a background of its own,
// so the panel's frosted backdrop shows through.
class ZappingLiveChannelTableViewCell : public LiveChannelTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZappingLiveChannelTableViewCell";

    ZappingLiveChannelTableViewCell();
};

} // namespace tavlo::channels
