/*
 * Checks the wording for a number of entries, first for a single kind and then for the three
 * counts of a playlist joined in one line. Both tests walk a table of literal expected strings and
 * switch one shared text service between cultures, so the culture has to be set before each call.
 */
#include "core/viewmodels/converters/ContentCountText.h"
#include "core/app/texts/TextService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavlo::viewmodels {
namespace {

using models::ContentKind;

struct CountCase {
    const char* culture;
    ContentKind kind;
    std::int32_t count;
    std::string text;
};

TEST(ContentCountTextTest, CountsInTheUnitOfTheirKindWithTheLanguagesPlural)
{
    // Zero takes the plural form in both languages. "Sender" is the same for 1 and 12, so those
    // German rows differ only in the number, while "Film" and "Folge" change their ending for 0, 2
    // or 3.
    const std::vector<CountCase> cases = {
        {"en", ContentKind::Live, 0, "0 channels"},   {"en", ContentKind::Live, 1, "1 channel"},
        {"en", ContentKind::Live, 12, "12 channels"}, {"en", ContentKind::Film, 0, "0 films"},
        {"en", ContentKind::Film, 1, "1 film"},       {"en", ContentKind::Film, 2, "2 films"},
        {"en", ContentKind::Series, 0, "0 episodes"}, {"en", ContentKind::Series, 1, "1 episode"},
        {"en", ContentKind::Series, 3, "3 episodes"}, {"de", ContentKind::Live, 0, "0 Sender"},
        {"de", ContentKind::Live, 1, "1 Sender"},     {"de", ContentKind::Live, 12, "12 Sender"},
        {"de", ContentKind::Film, 0, "0 Filme"},      {"de", ContentKind::Film, 1, "1 Film"},
        {"de", ContentKind::Film, 2, "2 Filme"},      {"de", ContentKind::Series, 0, "0 Folgen"},
        {"de", ContentKind::Series, 1, "1 Folge"},    {"de", ContentKind::Series, 3, "3 Folgen"},
    };
    const auto texts = app::CreateTextService();
    for (const auto& c : cases) {
        texts->SetCulture(c.culture);
        EXPECT_EQ(ContentCountText(c.kind, c.count, texts.get()), c.text)
            << c.culture << " kind " << models::ToInt(c.kind) << " count " << c.count;
        // Without a text table the English words stand in.
        if (std::string(c.culture) == "en") {
            EXPECT_EQ(ContentCountText(c.kind, c.count, nullptr), c.text);
        }
    }
}

struct CountsCase {
    // The counts stand in the order live, film, series: {0, 5, 9} means no channels, five films
    // and nine episodes.
    ContentCounts counts;
    std::string english;
    std::string german;
};

TEST(ContentCountTextTest, APlaylistTellsEachKindItHoldsInTurn)
{
    // A kind with no entries is left out together with its separator, so {0, 5, 9} starts directly
    // with "5 films". When all three are zero the channel count remains, which keeps the line from
    // being blank.
    const std::vector<CountsCase> cases = {
        {{3, 2, 3}, "3 channels · 2 films · 3 episodes", "3 Sender · 2 Filme · 3 Folgen"},
        {{1, 1, 1}, "1 channel · 1 film · 1 episode", "1 Sender · 1 Film · 1 Folge"},
        {{4, 0, 0}, "4 channels", "4 Sender"},
        {{0, 2, 0}, "2 films", "2 Filme"},
        {{0, 0, 1}, "1 episode", "1 Folge"},
        {{0, 5, 9}, "5 films · 9 episodes", "5 Filme · 9 Folgen"},
        {{0, 0, 0}, "0 channels", "0 Sender"},
    };
    const auto texts = app::CreateTextService();
    for (const auto& c : cases) {
        texts->SetCulture("en");
        EXPECT_EQ(ContentCountsText(c.counts, texts.get()), c.english);
        // The same service changes language between the two checks, so the words must be looked up
        // at the time of the call.
        texts->SetCulture("de");
        EXPECT_EQ(ContentCountsText(c.counts, texts.get()), c.german);
    }
}

} // namespace
} // namespace tavlo::viewmodels
