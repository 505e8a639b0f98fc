/*
 * Checks how KeptKeys hands stored keys back when a list of addresses is replaced by a new one.
 * Each case loads the old addresses with Add, calls Seal, and then calls Take for the new
 * addresses in list order. One test compares the key each Take returns; the other looks only at
 * Contended once the taking is done.
 */
#include "core/data/KeptKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavlo::data {
namespace {

// Only the last byte varies, so numbers must stay within 0 to 255 to give distinct keys.
base::Guid NumberedKey(int n)
{
    base::Guid::Bytes bytes{};
    bytes[15] = static_cast<std::uint8_t>(n);
    return base::Guid(bytes);
}

TEST(KeptKeys, TheNthOccurrenceOfAnAddressTakesTheNthOldKey)
{
    struct Case {
        const char* what;
        std::vector<std::string> old;
        std::vector<std::string> fresh;
        // The old key (1-based index into `old`) each new address takes; 0 for none.
        std::vector<int> expected;
    };
    // In the repeated case, the old a, b, a hold keys 1, 2, 3; the first new a takes 1, the second
    // takes 3, and b takes 2.
    const std::vector<Case> cases = {
        {"same list", {"a", "b", "c"}, {"a", "b", "c"}, {1, 2, 3}},
        {"reordered", {"a", "b", "c"}, {"c", "a", "b"}, {3, 1, 2}},
        {"repeated addresses in order", {"a", "b", "a"}, {"a", "a", "b"}, {1, 3, 2}},
        {"more new than old", {"a"}, {"a", "a"}, {1, 0}},
        {"new addresses", {"a"}, {"x", "a", "y"}, {0, 1, 0}},
        {"nothing stored", {}, {"a"}, {0}},
        {"texts that differ only in case", {"http://A"}, {"http://a", "http://A"}, {0, 1}},
        {"empty address", {""}, {"", ""}, {1, 0}},
    };
    for (const auto& c : cases) {
        KeptKeys keys;
        for (std::size_t i = 0; i < c.old.size(); ++i)
            keys.Add(c.old[i], NumberedKey(static_cast<int>(i) + 1));
        keys.Seal();
        for (std::size_t i = 0; i < c.fresh.size(); ++i) {
            const auto taken = keys.Take(c.fresh[i]);
            // Zero means Take must come back empty, as for the second a when only one a was
            // stored.
            if (c.expected[i] == 0)
                EXPECT_FALSE(taken) << c.what << ", new entry " << i;
            else
                EXPECT_EQ(taken, NumberedKey(c.expected[i])) << c.what << ", new entry " << i;
        }
    }
}

TEST(KeptKeys, TellsWhenTheOrderOfTakingDecidesTheKeys)
{
    struct Case {
        const char* what;
        std::vector<std::string> old;
        std::vector<std::string> fresh;
        bool contended;
    };
    // One address stored twice is contended even if taken once, because a different order could
    // have given it the other key.
    const std::vector<Case> cases = {
        {"each address once", {"a", "b"}, {"b", "a", "x"}, false},
        {"an address stored twice", {"a", "a"}, {"a"}, true},
        {"an address taken more often than stored", {"a"}, {"a", "a"}, true},
        {"only new addresses", {"a"}, {"x", "y"}, false},
    };
    for (const auto& c : cases) {
        KeptKeys keys;
        for (std::size_t i = 0; i < c.old.size(); ++i)
            keys.Add(c.old[i], NumberedKey(static_cast<int>(i) + 1));
        keys.Seal();
        // The keys returned are dropped; Take is called here for its effect on Contended, which is
        // read after the last one.
        for (const auto& address : c.fresh)
            keys.Take(address);
        EXPECT_EQ(keys.Contended(), c.contended) << c.what;
    }
}

} // namespace
} // namespace tavlo::data
