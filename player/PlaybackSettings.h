#pragma once

#include "platform/base/TimeSpan.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tavlo::base {
class Preferences;
}

namespace tavlo::player {

// Media options the engine adds to every item it opens, and how its second player is made. The
// caching spans are settings so that tests and tools can start playback without the default ten
// seconds of buffering.
class PlaybackSettings {
public:
    static constexpr const char* kFileCachingKey = "player.file_caching_ms";
    static constexpr const char* kNetworkCachingKey = "player.network_caching_ms";
    static constexpr const char* kHardwareDecodingKey = "player.hardware_decoding";
    static constexpr base::TimeSpan kDefaultCaching = base::TimeSpan::FromSeconds(10);

    base::TimeSpan FileCaching = kDefaultCaching;
    base::TimeSpan NetworkCaching = kDefaultCaching;
    bool HardwareDecoding = true;
    // The second player that plays while casting: its instance's options (the silence loops)
    // and the silent file it plays (empty: "player/silence.wav" in the cache folder).
    std::vector<std::string> SecondaryEngineOptions{"--input-repeat=65535"};
    std::filesystem::path SecondaryMediaPath;

    // Reads the three settings, keeping the default for a missing or negative value.
    static PlaybackSettings FromPreferences(const base::Preferences& preferences);
};

} // namespace tavlo::player
