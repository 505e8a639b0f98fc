/*
 * Writes raw preference texts, reads them back as PlaybackSettings and checks which values are
 * taken and which fall back to a default.
 */
#include "player/PlaybackSettings.h"

#include "platform/base/Preferences.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace tavlo::player {
namespace {

TEST(PlaybackSettingsTest, ReadsCachingAndDecodingFromPreferences)
{
    struct Case {
        std::optional<std::string> fileCaching;
        std::optional<std::string> hardware;
        double expectedFileMs;
        bool expectedHardware;
    };
    // Zero is a valid caching time and is kept, whereas a negative number or a text that is no
    // number gives 10000 ms. Without a stored choice, hardware decoding is on.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, 10000, true},
        {"250", "false", 250, false},
        {"0", "true", 0, true},
        {"-5", std::nullopt, 10000, true},
        {"soon", std::nullopt, 10000, true},
    };
    tavlo::testing::TempDir folder;
    for (const auto& c : cases) {
        base::Preferences preferences(folder / "preferences");
        // The rows share one file, so keys of an earlier row must go before a row that expects
        // them missing.
        preferences.Clear();
        if (c.fileCaching)
            preferences.Set(PlaybackSettings::kFileCachingKey, *c.fileCaching);
        if (c.hardware)
            preferences.Set(PlaybackSettings::kHardwareDecodingKey, *c.hardware);
        const auto settings = PlaybackSettings::FromPreferences(preferences);
        EXPECT_EQ(settings.FileCaching.TotalMilliseconds(), c.expectedFileMs)
            << c.fileCaching.value_or("(missing)");
        // Only the file caching key is set, and it must not spill over into network caching.
        EXPECT_EQ(settings.NetworkCaching, PlaybackSettings::kDefaultCaching);
        EXPECT_EQ(settings.HardwareDecoding, c.expectedHardware);
    }
}

} // namespace
} // namespace tavlo::player
