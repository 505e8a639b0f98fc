#pragma once

#include "platform/base/TimeSpan.h"

#include <memory>

namespace tavlo::base {
class Preferences;
}

namespace tavlo::player {

// Media options the engine adds to every item it opens. The caching spans are settings so that
// tests and tools can start playback without the default ten seconds of buffering.
class PlaybackSettings {
public:
    static constexpr const char* kFileCachingKey = "player.file_caching_ms";
    static constexpr const char* kNetworkCachingKey = "player.network_caching_ms";
    static constexpr const char* kHardwareDecodingKey = "player.hardware_decoding";
    static constexpr base::TimeSpan kDefaultCaching = base::TimeSpan::FromSeconds(10);

    base::TimeSpan FileCaching = kDefaultCaching;
    base::TimeSpan NetworkCaching = kDefaultCaching;
    bool HardwareDecoding = true;

    // Reads the three settings, keeping the default for a missing or negative value.
    static PlaybackSettings FromPreferences(const base::Preferences& preferences);
};

} // namespace tavlo::player
