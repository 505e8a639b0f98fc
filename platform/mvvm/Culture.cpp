/*
 * Brings locale names to one spelling, so that cultures can be matched as plain strings. Parent
 * and FromEnvironment both pass their input through Normalize.
 */
#include "platform/mvvm/Culture.h"

#include <cctype>
#include <cstdlib>

namespace tavlo::mvvm::culture {

std::string Normalize(std::string_view name)
{
    // Drop an encoding or modifier ("de_DE.UTF-8", "sr_RS@latin").
    const auto end = name.find_first_of(".@");
    if (end != std::string_view::npos)
        name = name.substr(0, end);
    if (name.empty() || name == "C" || name == "POSIX")
        return {};
    std::string result;
    // Stays set after the first separator, so every later part is upper-cased: "zh_hant_tw" gives
    // "zh-HANT-TW".
    bool afterSeparator = false;
    for (const char c : name) {
        if (c == '_' || c == '-') {
            result.push_back('-');
            afterSeparator = true;
            continue;
        }
        // The character functions are undefined for negative values, which a plain char can hold.
        const auto byte = static_cast<unsigned char>(c);
        result.push_back(
            static_cast<char>(afterSeparator ? std::toupper(byte) : std::tolower(byte)));
    }
    return result;
}

std::string Parent(std::string_view name)
{
    const auto normalized = Normalize(name);
    const auto dash = normalized.rfind('-');
    return dash == std::string::npos ? std::string() : normalized.substr(0, dash);
}

std::string FromEnvironment()
{
    // The first non-empty variable decides, even when it is "C" and yields the neutral culture.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return Normalize(value);
    }
    return {};
}

} // namespace tavlo::mvvm::culture
