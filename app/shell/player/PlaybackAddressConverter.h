#pragma once

#include "player/AppPlayerServices.h"

namespace tavlo::shell {

// Turns a stored location into the absolute address the player opens: an address with a
// scheme stays as it is, an absolute file path becomes a file:// address.
class PlaybackAddressConverter : public player::IPlaybackAddressConverter {
public:
    std::string ToPlaybackAddress(std::string location) override;
};

} // namespace tavlo::shell
