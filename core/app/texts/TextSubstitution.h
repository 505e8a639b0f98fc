#pragma once

#include <map>
#include <optional>
#include <string>

namespace tavlo::app {

// Replaces one known text by its preferred form: the stream format "m3u8" becomes "ts", which
// the service delivers more reliably.
class TextSubstitution {
public:
    // A new map holding the one substitution.
    static std::map<std::string, std::string> CreateMap();
    // The substitute of `text` (trimmed before the lookup), or `text` itself when it has none.
    // An absent text throws std::invalid_argument.
    static std::string Substitute(const std::optional<std::string>& text);
};

} // namespace tavlo::app
