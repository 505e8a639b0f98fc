/*
 * Splits a numbered title with one regular expression and converts its two digit runs to integers.
 * A text that does not match gives nothing, while a matching text with a number too large throws.
 */
#include "core/ingest/NumberedTitle.h"

#include "core/ingest/Regex.h"
#include "core/ingest/detail/Text.h"

#include <charconv>
#include <stdexcept>

namespace tavlo::ingest {

namespace {

// "Show S02E05", "Show - s2 e5", "Show 2x05": the title, then season and episode.
const Regex& TitleExpression()
{
    // The (?| group restarts group numbering in each alternative, so "first" and "second" are the
    // same groups in both forms. The title is lazy and leaves the separators to the class after
    // it: "Show - s2 e5" gives "Show", "2" and "5".
    static const Regex expression(
        R"(^(?<title>.*?)[\s._-]*(?|S(?<first>\d+)[\s._-]*E(?<second>\d+)|(?<first>\d+)x(?<second>\d+))\s*$)",
        RegexOptions::Caseless);
    return expression;
}

std::int32_t ReadNumber(std::optional<std::string_view> digits, std::string_view text)
{
    // Leading zeros are accepted, so "05" gives 5; "99999999999" overflows and throws.
    std::int32_t value = 0;
    const auto span = digits.value_or(std::string_view());
    const auto [end, error] = std::from_chars(span.data(), span.data() + span.size(), value);
    if (span.empty() || error != std::errc() || end != span.data() + span.size())
        throw std::invalid_argument("numbered title \"" + std::string(text) +
                                    "\" holds a number that is not a 32-bit integer");
    return value;
}

} // namespace

std::optional<NumberedTitle> NumberedTitleParser::ParseNumberedTitle(std::string_view text)
{
    const auto& expression = TitleExpression();
    static const int titleGroup = expression.GroupNumber("title");
    static const int firstGroup = expression.GroupNumber("first");
    static const int secondGroup = expression.GroupNumber("second");
    RegexMatch match(expression);
    if (!expression.Search(text, 0, match))
        return std::nullopt;
    NumberedTitle result;
    // "S02E05" alone matches with an empty title: a result is returned, but its IsValid is false.
    result.Title = std::string(detail::Trim(match.Group(titleGroup).value_or("")));
    result.First = ReadNumber(match.Group(firstGroup), text);
    result.Second = ReadNumber(match.Group(secondGroup), text);
    return result;
}

} // namespace tavlo::ingest
