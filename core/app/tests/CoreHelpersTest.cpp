#include "core/app/CoreHelpers.h"

#include <gtest/gtest.h>

namespace tavlo::app {
namespace {

class FixedStatus : public IStatusSource {
public:
    explicit FixedStatus(std::int32_t status) : status_(status) {}
    std::int32_t Status() const override { return status_; }

private:
    std::int32_t status_;
};

TEST(CoreHelpersTest, OnlyStatusOneIsReady)
{
    const struct {
        std::int32_t Status;
        bool Ready;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}, {3, false}};
    for (const auto& c : cases) {
        const auto service = std::make_shared<FixedStatus>(c.Status);
        EXPECT_EQ(CoreHelpers::HasReadyStatus(service), c.Ready) << c.Status;
    }
    EXPECT_THROW(CoreHelpers::HasReadyStatus(std::shared_ptr<IStatusSource>()),
                 std::invalid_argument);
}

TEST(CoreHelpersTest, WithinFiveSecondsIsStrictlyLessThanFiveSecondsAgo)
{
    const base::DateTime now(2026, 12, 17, 3, 0, 0, base::DateTimeKind::Utc);
    const base::ManualClock clock(now);
    const struct {
        double SecondsAgo;
        bool Within;
    } cases[] = {{0, true},   {4.9, true}, {4.9999999, true}, {5.0, false},
                 {10, false}, {-1, true},  {-3600, true}};
    for (const auto& c : cases)
        EXPECT_EQ(CoreHelpers::IsWithinFiveSeconds(now.AddSeconds(-c.SecondsAgo), clock), c.Within)
            << c.SecondsAgo;
}

TEST(CoreHelpersTest, TheDefaultClockIsReadWithoutOne)
{
    const auto clock = std::make_shared<base::ManualClock>();
    base::SetDefaultClockForTesting(clock);
    EXPECT_TRUE(CoreHelpers::IsWithinFiveSeconds(clock->UtcNow().AddSeconds(-1)));
    EXPECT_FALSE(CoreHelpers::IsWithinFiveSeconds(clock->UtcNow().AddSeconds(-6)));
    base::SetDefaultClockForTesting(nullptr);
}

TEST(CoreHelpersTest, CompositeKeysSplitBackIntoTheirParts)
{
    const struct {
        std::optional<std::string> Source;
        std::optional<std::string> Item;
        std::string Key;
    } cases[] = {
        {"a", "b", "a|b"},
        {"http://host/live/1.ts", "Film", "http://host/live/1.ts|Film"},
        {std::nullopt, "b", "|b"},
        {"a", std::nullopt, "a|"},
        {std::nullopt, std::nullopt, "|"},
    };
    for (const auto& c : cases) {
        const auto key = CoreHelpers::MakeCompositeKey(c.Source, c.Item);
        EXPECT_EQ(key, c.Key);
        EXPECT_EQ(CoreHelpers::GetKeyFirstPart(key), c.Source.value_or(""));
        EXPECT_EQ(CoreHelpers::GetKeySecondPart(key), c.Item.value_or(""));
    }
}

TEST(CoreHelpersTest, SplittingKeepsEmptyPartsAndTrimsTheKey)
{
    const struct {
        std::string Key;
        std::string First;
        std::optional<std::string> Second;
    } cases[] = {
        {"a||b", "a", ""},      {"  a|b \t", "a", "b"},
        {"a|b|c", "a", "b"},    {"plain", "plain", std::nullopt},
        {"", "", std::nullopt}, {"   ", "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CoreHelpers::GetKeyFirstPart(c.Key), c.First) << c.Key;
        if (c.Second)
            EXPECT_EQ(CoreHelpers::GetKeySecondPart(c.Key), *c.Second) << c.Key;
        else
            EXPECT_THROW(CoreHelpers::GetKeySecondPart(c.Key), std::out_of_range) << c.Key;
    }
}

TEST(CoreHelpersTest, TheMissingPartErrorCarriesNoCredentials)
{
    try {
        CoreHelpers::GetKeySecondPart("http://user:secret@host/live/user/secret/1.ts");
        FAIL() << "no error";
    } catch (const std::out_of_range& error) {
        EXPECT_EQ(std::string(error.what()).find("secret"), std::string::npos) << error.what();
    }
}

} // namespace
} // namespace tavlo::app
