/*
 * Compares, searches, folds and trims text byte by byte with fixed ASCII rules, independent of the
 * locale. The comparisons rest on the single-character fold, and the prefix, suffix and search
 * functions on the equality test.
 */
#include "platform/base/AsciiText.h"

#include <algorithm>

namespace tavlo::base {

char ToLowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string ToLowerAscii(std::string_view text)
{
    std::string lower(text);
    for (auto& c : lower)
        c = ToLowerAscii(c);
    return lower;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ToLowerAscii(a[i]) != ToLowerAscii(b[i]))
            return false;
    return true;
}

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix)
{
    // The size check must come first: with a longer suffix the unsigned subtraction would wrap and
    // substr would throw.
    return text.size() >= suffix.size() &&
           EqualsIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix);
}

std::size_t FindIgnoringAsciiCase(std::string_view text, std::string_view needle)
{
    if (needle.size() > text.size())
        return std::string_view::npos;
    // Tries each start position, so the cost grows with text length times needle length. The last
    // start is text.size() - needle.size(), which keeps the slice full length.
    for (std::size_t at = 0; at + needle.size() <= text.size(); ++at)
        if (EqualsIgnoringAsciiCase(text.substr(at, needle.size()), needle))
            return at;
    return std::string_view::npos;
}

bool LessIgnoringAsciiCase::operator()(std::string_view a, std::string_view b) const
{
    // Folds while comparing, so no lower-cased copies are made. When one text is a prefix of the
    // other, the shorter sorts first.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return ToLowerAscii(x) < ToLowerAscii(y);
    });
}

bool IsAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view TrimAsciiSpace(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsAsciiSpace(text[begin]))
        ++begin;
    // For text that is all white space, `begin` has already reached `end`, so this loop does
    // nothing and the result is empty. The result is a view into the caller's text.
    while (end > begin && IsAsciiSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

} // namespace tavlo::base
