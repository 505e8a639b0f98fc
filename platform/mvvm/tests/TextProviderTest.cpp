/*
 * Checks how texts are found for a culture, how they are formatted, and how culture names are
 * normalized and reduced to their parents. The lookup tests each build a TextProvider over a fresh
 * Table(), so a culture set in one test cannot reach another. Two parameterized suites hold the
 * case lists, for the fallback between cultures and for the names.
 */
#include "platform/mvvm/TextProvider.h"
#include "platform/mvvm/Culture.h"

#include <gtest/gtest.h>

namespace tavlo::mvvm {
namespace {

// Colour exists at three levels, Cancel at two and OnlyNeutral at one, so the text a lookup
// returns tells which level answered it.
std::shared_ptr<ResourceManager> Table()
{
    auto resources = std::make_shared<ResourceManager>();
    resources->Add("", "Cancel", "Cancel");
    resources->Add("", "Colour", "Colour");
    resources->Add("", "OnlyNeutral", "neutral");
    resources->Add("", "Count", "{0} {1}");
    // The brace is never closed, which makes the format invalid; BrokenFormatNamesTheKey depends
    // on that.
    resources->Add("", "Broken", "{0");
    resources->Add("", "Screens.Guide.Title", "Guide");
    resources->Add("", "Title", "Plain title");
    resources->Add("pt", "Cancel", "Cancelar");
    resources->Add("pt", "Colour", "Cor");
    resources->Add("pt-BR", "Colour", "Cor (BR)");
    resources->Add("de", "Count", "{1}: {0}");
    return resources;
}

struct FallbackCase {
    std::string culture;
    std::string key;
    // No value means the key is found at no level: TryGetText must then answer nothing, and
    // GetText an empty string.
    std::optional<std::string> expected;
};

class TextProviderFallbackTest : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(TextProviderFallbackTest, FallsBackFromSpecificToParentToNeutral)
{
    TextProvider texts(Table());
    texts.SetCulture(GetParam().culture);
    EXPECT_EQ(texts.TryGetText(std::nullopt, std::nullopt, GetParam().key), GetParam().expected);
    EXPECT_EQ(texts.GetText(std::nullopt, std::nullopt, GetParam().key),
              GetParam().expected.value_or(""));
}

// For pt-PT there are no entries, so Colour comes from pt as "Cor"; fr-FR has no parent entries
// either and ends at the neutral "Colour". The pt_br case shows that a name is normalized before
// the lookup.
INSTANTIATE_TEST_SUITE_P(Cases, TextProviderFallbackTest,
                         ::testing::Values(FallbackCase{"pt-BR", "Colour", "Cor (BR)"},
                                           FallbackCase{"pt-BR", "Cancel", "Cancelar"},
                                           FallbackCase{"pt-BR", "OnlyNeutral", "neutral"},
                                           FallbackCase{"pt_br", "Colour", "Cor (BR)"},
                                           FallbackCase{"pt-PT", "Colour", "Cor"},
                                           FallbackCase{"pt", "Colour", "Cor"},
                                           FallbackCase{"fr-FR", "Colour", "Colour"},
                                           FallbackCase{"", "Cancel", "Cancel"},
                                           FallbackCase{"pt-BR", "Missing", std::nullopt}));

TEST(TextProviderTest, QualifiersPrefixTheKey)
{
    TextProvider texts(Table());
    texts.SetCulture("");
    EXPECT_EQ(texts.GetText("Screens", "Guide", "Title"), "Guide");
    EXPECT_EQ(texts.GetText(std::nullopt, std::nullopt, "Title"), "Plain title");
    // Empty qualifiers must act like absent ones, adding no separators in front of the key.
    EXPECT_EQ(texts.GetText(std::string(), std::string(), "Title"), "Plain title");
}

TEST(TextProviderTest, FormattedLookupUsesTheCulturesFormat)
{
    TextProvider texts(Table());
    texts.SetCulture("en");
    EXPECT_EQ(texts.GetText(std::nullopt, std::nullopt, "Count", 3, "channels"), "3 channels");
    texts.SetCulture("de-AT");
    // Nothing is entered for de-AT, so the format comes from de. Its "{1}: {0}" swaps the
    // arguments: 3 and "Sender" give "Sender: 3".
    EXPECT_EQ(texts.GetText(std::nullopt, std::nullopt, "Count", 3, "Sender"), "Sender: 3");
}

TEST(TextProviderTest, BrokenFormatNamesTheKey)
{
    TextProvider texts(Table());
    try {
        texts.GetText(std::nullopt, std::nullopt, "Broken", 1);
        // Reached only if the call returns normally. An exception of another type passes the
        // handler below and fails the test as well.
        FAIL() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("Broken"), std::string::npos);
    }
}

TEST(TextProviderTest, CultureCanBeSetAndUnset)
{
    TextProvider texts(Table());
    EXPECT_FALSE(texts.Culture().has_value());
    texts.SetCulture("pt");
    EXPECT_EQ(texts.Culture(), "pt");
    EXPECT_EQ(texts.GetText(std::nullopt, std::nullopt, "Cancel"), "Cancelar");
    texts.SetCulture(std::nullopt);
    // Without a set culture the result depends on the machine running the test, so the expected
    // value is computed instead of written out.
    EXPECT_EQ(texts.EffectiveCulture(), culture::FromEnvironment());
}

struct NameCase {
    std::string given;
    std::string normalized;
    std::string parent;
};

class CultureNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(CultureNameTest, NormalizesAndFindsTheParent)
{
    EXPECT_EQ(culture::Normalize(GetParam().given), GetParam().normalized);
    // Parent gets the raw name, not the normalized one, so it must cope with separators and
    // suffixes itself: "sr_RS@latin" has to give "sr".
    EXPECT_EQ(culture::Parent(GetParam().given), GetParam().parent);
}

INSTANTIATE_TEST_SUITE_P(Cases, CultureNameTest,
                         ::testing::Values(NameCase{"de_DE.UTF-8", "de-DE", "de"},
                                           NameCase{"PT-br", "pt-BR", "pt"},
                                           NameCase{"sr_RS@latin", "sr-RS", "sr"},
                                           NameCase{"en", "en", ""}, NameCase{"C", "", ""},
                                           NameCase{"POSIX", "", ""}, NameCase{"", "", ""}));

} // namespace
} // namespace tavlo::mvvm
