/*
 * Checks the pure decisions behind seeking, cropping and the aspect modes with plain numbers,
 * without a player or a screen. The seek and crop tests are tables in which each row becomes a
 * test of its own; an empty optional as the expected value means that the player is to do nothing.
 */
#include "player/PlaybackRules.h"

#include <gtest/gtest.h>

namespace tavlo::player {
namespace {

struct SeekCase {
    // Becomes part of the test's name, for which GoogleTest takes only letters, digits and
    // underscores.
    const char* name;
    std::int64_t durationMs;
    // A fraction of the duration, not a time: 0.25 of 60000 ms is 15000 ms.
    float position;
    double seconds;
    bool forward;
    std::optional<std::int64_t> target;
};

class PlaybackRulesSeekTest : public ::testing::TestWithParam<SeekCase> {};

TEST_P(PlaybackRulesSeekTest, AppliesTheSeekGuards)
{
    const auto& c = GetParam();
    EXPECT_EQ(PlaybackRules::SeekTarget(c.durationMs, c.position,
                                        base::TimeSpan::FromSeconds(c.seconds), c.forward),
              c.target);
}

// From 0.5 of 60000 ms, 15 s back gives 30000 - 15000 = 15000. A target of zero or less is
// refused, and at position 0 even a forward seek is. The end is no limit: 54000 + 15000 = 69000
// stays. As 0.9f lies just below 0.9, cutting off a product taken in double would give 68999
// there.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaybackRulesSeekTest,
    ::testing::Values(SeekCase{"forward_at_start", 60000, 0.0f, 15, true, std::nullopt},
                      SeekCase{"backward_at_start", 60000, 0.0f, 15, false, std::nullopt},
                      SeekCase{"back_past_start_at_10s", 60000, 10.0f / 60.0f, 15, false,
                               std::nullopt},
                      SeekCase{"back_to_exactly_start", 60000, 0.25f, 15, false, std::nullopt},
                      SeekCase{"back_from_30s", 60000, 0.5f, 15, false, 15000},
                      SeekCase{"forward_from_30s", 60000, 0.5f, 15, true, 45000},
                      SeekCase{"forward_past_end_unclamped", 60000, 0.9f, 15, true, 69000},
                      SeekCase{"no_duration", 0, 0.5f, 15, true, std::nullopt},
                      SeekCase{"unknown_duration", -1, 0.5f, 15, true, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct CropCase {
    const char* name;
    // Width divided by height, so a portrait screen is below 1, while the crop text names the long
    // side first: 0.5625 gives 16:9.
    double ratio;
    bool notch;
    std::optional<std::string> crop;
};

class PlaybackRulesCropTest : public ::testing::TestWithParam<CropCase> {};

TEST_P(PlaybackRulesCropTest, ChoosesTheCropForTheScreen)
{
    const auto& c = GetParam();
    EXPECT_EQ(PlaybackRules::CropForScreen(c.ratio, c.notch), c.crop);
}

// The nearest ratio does not simply win: 320/568 is about 0.5634 and counts as 9:16, yet 375/667,
// about 0.5622 and closer to 0.5625, gets no crop. A notch overrides the ratio, so 0.75 gives
// 39:18 instead of 4:3.
INSTANTIATE_TEST_SUITE_P(Screens, PlaybackRulesCropTest,
                         ::testing::Values(CropCase{"nine_by_sixteen", 0.5625, false, "16:9"},
                                           CropCase{"narrowest", 320.0 / 568.0, false, "16:9"},
                                           CropCase{"near_nine_by_sixteen", 375.0 / 667.0, false,
                                                    std::nullopt},
                                           CropCase{"narrower_than_any", 0.4, false, std::nullopt},
                                           CropCase{"two_by_three", 2.0 / 3.0, false, "3:2"},
                                           CropCase{"three_by_four", 0.75, false, "4:3"},
                                           CropCase{"landscape", 16.0 / 9.0, false, std::nullopt},
                                           CropCase{"notch_wins", 0.75, true, "39:18"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlaybackRulesTest, ModesAndTheirRatioTexts)
{
    // The order matters, because it is the order in which the aspect modes are cycled.
    EXPECT_EQ(PlaybackRules::AspectModes(), (std::vector<int>{1, 0}));
    // Modes 2 and 3 have a text although the cycle does not contain them; 0 and unknown numbers
    // have none.
    const std::vector<std::pair<int, std::optional<std::string>>> cases = {
        {1, "16:9"},       {2, "3:2"},        {3, "4:3"},
        {0, std::nullopt}, {4, std::nullopt}, {-1, std::nullopt}};
    for (const auto& [mode, text] : cases)
        EXPECT_EQ(PlaybackRules::AspectTextForMode(mode), text) << "mode " << mode;
}

} // namespace
} // namespace tavlo::player
