#include "app/shell/player/PlaybackAddressConverter.h"

namespace tavlo::shell {

std::string PlaybackAddressConverter::ToPlaybackAddress(std::string location)
{
    if (location.starts_with('/'))
        return "file://" + location;
    return location;
}

} // namespace tavlo::shell
