/*
 * Checks the application's text tables from two sides: some tests parse the embedded JSON
 * directly, others ask for texts by key through AppResources and the text service. The table
 * stored under the empty culture name is the neutral one, and the translations are measured
 * against it. The culture set on AppResources is static state that outlives a test, so the fixture
 * clears it after each one, and the parameterised cases also replace LC_ALL while they run. A text
 * service carries a culture of its own, so a test that compares the two has to set both.
 */
#include "core/app/texts/AppResources.h"
#include "core/app/detail/EmbeddedTextTables.h"
#include "core/app/texts/TextService.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <map>
#include <set>

namespace tavlo::app {
namespace {

// Sets LC_ALL for one test and puts the old value back.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* value)
    {
        // Copied into a string before setenv, because the pointer from getenv may no longer be
        // valid once the variable changes.
        if (const char* old = std::getenv("LC_ALL"))
            old_ = old;
        ::setenv("LC_ALL", value, 1);
    }
    ~ScopedLocale()
    {
        // A variable that did not exist is removed again, since an empty LC_ALL is not the same
        // state as an absent one.
        if (old_)
            ::setenv("LC_ALL", old_->c_str(), 1);
        else
            ::unsetenv("LC_ALL");
    }
    // A copy would put the old value back a second time, possibly in the middle of another test.
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    std::optional<std::string> old_;
};

class AppResourcesTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so one test's culture cannot decide the texts of the
    // next.
    void TearDown() override { AppResources::SetCulture(std::nullopt); }
};

std::map<std::string, std::set<std::string>> KeysByCulture()
{
    std::map<std::string, std::set<std::string>> keys;
    for (const auto& table : detail::EmbeddedTextTables()) {
        // The parsed object needs a name: items() only refers to it, and a temporary could be gone
        // while the loop runs. Malformed JSON throws here and fails the test.
        const auto texts = nlohmann::json::parse(table.Json);
        // Creates the entry before any key is read, so a culture with an empty table still shows
        // up in the result.
        auto& set = keys[std::string(table.Culture)];
        for (const auto& [key, text] : texts.items())
            set.insert(key);
    }
    return keys;
}

TEST_F(AppResourcesTest, EveryAccessorHasANeutralTextAndTranslationsOnlyKnownKeys)
{
    const auto tables = KeysByCulture();
    ASSERT_TRUE(tables.contains(""));
    const std::set<std::string> accessors(AppResources::Keys().begin(), AppResources::Keys().end());
    // The set drops repeats: three listed keys with one repeated give 2 against 3. The comparison
    // with the neutral table could not notice that.
    EXPECT_EQ(accessors.size(), AppResources::Keys().size()) << "a key is listed twice";
    EXPECT_EQ(tables.at(""), accessors);
    // Selects the neutral texts explicitly, so that a translation from the environment's language
    // cannot stand in for an empty neutral text.
    AppResources::SetCulture("");
    for (const auto key : AppResources::Keys())
        EXPECT_FALSE(AppResources::GetString(key).empty()) << key;
    for (const auto& [culture, keys] : tables) {
        for (const auto& key : keys)
            EXPECT_TRUE(accessors.contains(key)) << culture << ": " << key;
    }
}

TEST_F(AppResourcesTest, TheResourceManagerIsMadeOnceAndKept)
{
    const auto first = AppResources::ResourceManager();
    // Two null results would compare equal below, so null is ruled out first.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AppResources::ResourceManager(), first);
}

TEST_F(AppResourcesTest, AccessorsReadTheirOwnKey)
{
    AppResources::SetCulture("en");
    EXPECT_EQ(AppResources::OptionsCancel(), "Cancel");
    EXPECT_EQ(AppResources::AlertButton(), "OK");
    EXPECT_EQ(AppResources::PluralUnitText(), "channels");
    // An unknown key gives an empty text instead of an error.
    EXPECT_EQ(AppResources::GetString("NoSuchKey"), "");
}

struct CultureCase {
    std::optional<std::string> Culture;
    const char* Environment;
    std::string Expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CultureCase.
void PrintTo(const CultureCase& c, std::ostream* out)
{
    *out << c.Culture.value_or("(unset)") << " in " << c.Environment;
}

class AppResourcesCultureTest : public AppResourcesTest,
                                public ::testing::WithParamInterface<CultureCase> {};

TEST_P(AppResourcesCultureTest, LooksUpTheCultureWithFallback)
{
    const auto& param = GetParam();
    // Has to be in force before the text is read, because a case without a culture takes its
    // language from the environment.
    ScopedLocale locale(param.Environment);
    AppResources::SetCulture(param.Culture);
    // The getter gives back what was set, not the culture that answered: "de-AT" stays "de-AT".
    EXPECT_EQ(AppResources::Culture(), param.Culture);
    EXPECT_EQ(AppResources::RemoveOption(), param.Expected);
}

// Without a culture the environment decides, so de_DE.UTF-8 gives "Entfernen". A culture that is
// set wins over it: "fr" gives the neutral "Remove" even in a German environment, and so does the
// empty string, which therefore differs from unset.
INSTANTIATE_TEST_SUITE_P(Cultures, AppResourcesCultureTest,
                         ::testing::Values(CultureCase{std::nullopt, "de_DE.UTF-8", "Entfernen"},
                                           CultureCase{std::nullopt, "en_GB.UTF-8", "Remove"},
                                           CultureCase{std::nullopt, "C", "Remove"},
                                           CultureCase{std::string("de-AT"), "en_US.UTF-8",
                                                       "Entfernen"},
                                           CultureCase{std::string("fr"), "de_DE.UTF-8", "Remove"},
                                           CultureCase{std::string(""), "de_DE.UTF-8", "Remove"}),
                         [](const ::testing::TestParamInfo<CultureCase>& info) {
                             // Numbered, because test names may not contain characters such as the
                             // hyphen in "de-AT".
                             return "Case" + std::to_string(info.index);
                         });

// A language the window offers is offered whole: a half-translated window mixes two languages.
// Each translation also takes the same arguments as the neutral text.
TEST_F(AppResourcesTest, EveryLanguageHasEveryTextWithTheSameArguments)
{
    std::map<std::string, nlohmann::json> tables;
    for (const auto& table : detail::EmbeddedTextTables())
        tables[std::string(table.Culture)] = nlohmann::json::parse(table.Json);
    ASSERT_TRUE(tables.contains(""));
    // With the neutral table alone, the loops below would compare it with itself and pass.
    ASSERT_GT(tables.size(), 1u);
    // Collects the placeholders with their braces. Their order is free but repeats count: "{0} of
    // {1}" matches "{1} von {0}", while "{0} {0}" does not match "{0}".
    const auto arguments = [](const std::string& text) {
        std::multiset<std::string> found;
        for (auto open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1))
            found.insert(text.substr(open, text.find('}', open) - open + 1));
        return found;
    };
    for (const auto& [culture, texts] : tables) {
        for (const auto& [key, neutral] : tables.at("").items()) {
            // Stops the test at the first gap, because at() below would throw for a missing key.
            ASSERT_TRUE(texts.contains(key)) << culture << " lacks " << key;
            EXPECT_EQ(arguments(texts.at(key)), arguments(neutral)) << culture << ": " << key;
        }
    }
}

TEST_F(AppResourcesTest, AParentCultureAnswersForItsRegions)
{
    AppResources::SetCulture("de-CH");
    EXPECT_EQ(AppResources::SpecialEntryTitle(), "Favoriten");
    EXPECT_EQ(AppResources::MenuEntry1(), "Playlists");
}

TEST_F(AppResourcesTest, TheTextServiceGivesTheAccessorsTextsInTheSameCulture)
{
    const auto texts = CreateTextService();
    for (const char* culture : {"", "de", "de-CH", "en-US"}) {
        AppResources::SetCulture(culture);
        texts->SetCulture(culture);
        for (const auto key : AppResources::Keys())
            EXPECT_EQ(texts->GetText(std::nullopt, std::nullopt, std::string(key)),
                      AppResources::GetString(key))
                << culture << ": " << key;
    }
}

// The menu's entry, the screen it opens and that screen's tabs name a thing with one word.
TEST_F(AppResourcesTest, OneThingHasOneNameInEachCulture)
{
    const std::pair<std::string_view, std::string_view> sameWord[] = {
        {"MenuEntry2", "MoviesTitle"},    {"MenuEntry2", "DownloadsFilmsTab"},
        {"MenuEntry3", "FavoritesTitle"}, {"MenuEntry3", "SpecialEntryTitle"},
        {"MenuEntry4", "SeriesTitle"},
    };
    // The cultures are listed by hand, so a new translation is checked here only once it is added.
    for (const char* culture : {"", "de"}) {
        AppResources::SetCulture(culture);
        for (const auto& [first, second] : sameWord)
            EXPECT_EQ(AppResources::GetString(first), AppResources::GetString(second))
                << culture << ": " << first << " and " << second;
    }
}

// The neutral texts are British English, and a film is a film.
TEST_F(AppResourcesTest, TheNeutralTextsSayFilmsAndFavourites)
{
    AppResources::SetCulture("");
    for (const auto key : AppResources::Keys()) {
        const auto text = AppResources::GetString(key);
        // The search is case-sensitive and finds parts of words: "Movies" is caught by "Movie",
        // while "Favourite" passes because of its u.
        for (const char* word : {"Favorite", "favorite", "Movie", "movie"})
            EXPECT_EQ(text.find(word), std::string::npos) << key << ": " << text;
    }
}

TEST_F(AppResourcesTest, TheTextServiceHasItsOwnCulture)
{
    const auto texts = CreateTextService();
    texts->SetCulture("en");
    // Set after the service's culture on purpose: if the two shared one, this would turn the
    // "Cancel" expected below into "Abbrechen".
    AppResources::SetCulture("de");
    EXPECT_EQ(texts->GetText(std::nullopt, std::nullopt, "OptionsCancel"), "Cancel");
    EXPECT_EQ(AppResources::OptionsCancel(), "Abbrechen");
}

TEST_F(AppResourcesTest, FormatTextsTakeTheirArguments)
{
    const auto texts = CreateTextService();
    texts->SetCulture("de");
    EXPECT_EQ(texts->GetText(std::nullopt, std::nullopt, "SeasonTitle", 3), "Staffel 3");
    texts->SetCulture("");
    EXPECT_EQ(texts->GetText(std::nullopt, std::nullopt, "RowText18", "2.1"), "Version 2.1");
}

} // namespace
} // namespace tavlo::app
