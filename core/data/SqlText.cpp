/*
 * Turns keys and search texts into the forms that statements use.
 */
#include "core/data/SqlText.h"

namespace tavlo::data {

std::string KeyLiteral(const base::Guid& key)
{
    return "'" + key.ToString() + "'";
}

std::string ContainsPattern(const std::optional<std::string>& text)
{
    std::string pattern = "%";
    if (text) {
        for (char c : *text) {
            if (c == '%' || c == '_' || c == '\\')
                pattern += '\\';
            pattern += c;
        }
    }
    pattern += '%';
    return pattern;
}

} // namespace tavlo::data
