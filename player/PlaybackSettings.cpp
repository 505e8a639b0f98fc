/*
 * Builds the playback settings from stored preferences, putting a default wherever a value is
 * missing or cannot be used.
 */
#include "player/PlaybackSettings.h"

#include "platform/base/Preferences.h"

namespace tavlo::player {

namespace {

base::TimeSpan ReadCaching(const base::Preferences& preferences, const char* key)
{
    const auto value = preferences.GetInt(key);
    // Zero is a valid choice and means no caching span: 0 stays 0, while -1 gives the default ten
    // seconds.
    if (!value || *value < 0)
        return PlaybackSettings::kDefaultCaching;
    return base::TimeSpan::FromMilliseconds(double(*value));
}

} // namespace

PlaybackSettings PlaybackSettings::FromPreferences(const base::Preferences& preferences)
{
    PlaybackSettings settings;
    settings.FileCaching = ReadCaching(preferences, kFileCachingKey);
    settings.NetworkCaching = ReadCaching(preferences, kNetworkCachingKey);
    settings.HardwareDecoding = preferences.GetBool(kHardwareDecodingKey).value_or(true);
    return settings;
}

} // namespace tavlo::player
