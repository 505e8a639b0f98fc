/*
 * Compares the attribute scanner with a regular expression that defines what counts as an
 * attribute. Two helpers walk through a section, one with each method, and print every match in
 * the same form with its offsets, so equal strings mean equal matches. The test does this for
 * chosen sections and for 20,000 random ones.
 */
#include "core/ingest/detail/AttributeScanner.h"
#include "core/ingest/Regex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tavlo::ingest {
namespace {

// The scanner replaced this expression; both must find the same attributes.
const Regex& ReferenceExpression()
{
    // Built once and kept, as it is used for every section. The order of the alternatives matters:
    // a closed double quote is tried before one left open to the end, and the bare value comes
    // last because it also matches nothing, as in "tvg-name=".
    static const Regex expression(
        R"re((?<![^\s,])(?<name>[A-Za-z][A-Za-z0-9_.:-]*)\s*=\s*(?:"(?<quoted>[^"]*)"|"(?<open>[^"]*)$|'(?<single>[^']*)'|(?<bare>[^\s"']*)))re",
        RegexOptions::Caseless);
    return expression;
}

// Every attribute of the section as "begin-end name=[value]", found one after the other.
std::string ByScanner(std::string_view section)
{
    std::string out;
    std::size_t position = 0;
    while (position < section.size()) {
        const auto match = detail::FindAttribute(section, position);
        if (!match)
            break;
        out += std::to_string(match->Begin) + "-" + std::to_string(match->End) + " " +
               std::string(match->Name) + "=[" + std::string(match->Value) + "] ";
        // The offsets count from the start of the whole section, so the search can go on right
        // behind the match.
        position = match->End;
    }
    return out;
}

std::string ByExpression(std::string_view section)
{
    const auto& expression = ReferenceExpression();
    RegexMatch match(expression);
    std::string out;
    std::size_t position = 0;
    while (position < section.size() && expression.Search(section, position, match)) {
        std::optional<std::string_view> value;
        // Only one of these groups can take part in a match, so the first that has a value is the
        // right one, even if that value is empty.
        for (const char* group : {"quoted", "open", "single", "bare"})
            if (!value)
                value = match.Group(expression.GroupNumber(group));
        out += std::to_string(match.Begin()) + "-" + std::to_string(match.End()) + " " +
               std::string(*match.Group(expression.GroupNumber("name"))) + "=[" +
               std::string(value.value_or("")) + "] ";
        // Moves on by at least one character, so the loop ends whatever the match covers.
        position = match.End() > position ? match.End() : position + 1;
    }
    return out;
}

TEST(AttributeScannerTest, FindsWhatTheExpressionFinds)
{
    // For the section with the glued name, both sides must print "3-8 a=[x] " and nothing for b,
    // because a name has to follow white space, a comma or the start.
    const std::vector<std::string> sections = {
        "",
        "-1",
        "-1 tvg-id=\"a.id\" tvg-name=\"A\" tvg-logo=\"http://l/a.png\" group-title=\"News\"",
        "-1 tvg-id = \"spaced\"  group-title=News",
        "-1,tvg-id=\"after comma\"",
        "-1 x\"tvg-id=\"inside a token\"",
        "-1 tvg-id=\"never closed",
        "-1 tvg-id='single' tvg-name='open",
        "-1 tvg-id= bare\ttvg-name=",
        "-1 TVG-ID=\"Upper\" 1abc=\"digit first\"",
        "-1 a=\"x\"b=\"glued\"",
        "-1 na:me.x_y-z=\"odd name\" =\"no name\"",
        "-1 tvg-name=\"Ünïcødé, with comma\" group-title=\"Group 1, Europe\"",
    };
    for (const auto& section : sections)
        EXPECT_EQ(ByScanner(section), ByExpression(section)) << section;

    // Random sections over the characters that matter to the grammar.
    const std::vector<std::string> pieces = {"a", "t",  "-",  "_", ".", ":",        "1",      "=",
                                             " ", "\t", "\"", "'", ",", "\xC3\xA9", "tvg-id", "x="};
    // The fixed seed gives the same sections in every run, so a difference can be reproduced.
    std::mt19937 random(27);
    for (int i = 0; i < 20000; ++i) {
        std::string section;
        const auto length = random() % 24;
        for (std::size_t j = 0; j < length; ++j)
            section += pieces[random() % pieces.size()];
        ASSERT_EQ(ByScanner(section), ByExpression(section)) << section;
    }
}

} // namespace
} // namespace tavlo::ingest
