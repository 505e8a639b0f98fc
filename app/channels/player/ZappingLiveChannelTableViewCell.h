#pragma once

#include "app/channels/live/LiveChannelTableViewCell.h"

namespace tavlo::channels {

// The live channel row on the zapping panel: the list's row without a background of its own,
// so the panel's frosted backdrop shows through, except on the channel playing now.
class ZappingLiveChannelTableViewCell : public LiveChannelTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZappingLiveChannelTableViewCell";

    ZappingLiveChannelTableViewCell();

    // Marks the row of the channel playing now: a tinted band with a bar at its leading edge.
    void SetPlaying(bool playing);
    bool IsPlaying() const { return !playingBar_->isHidden(); }

private:
    std::shared_ptr<ui::View> playingBar_;
};

} // namespace tavlo::channels
