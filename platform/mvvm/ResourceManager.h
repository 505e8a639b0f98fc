#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tavlo::mvvm {

// A table of texts by key and culture. A lookup falls back from the specific culture to its
// parent and on to the neutral texts ("pt-BR" → "pt" → ""). Thread-safe.
class ResourceManager {
public:
    // Adds or replaces the text of `key` for `culture` (the empty culture is the neutral one).
    void Add(std::string_view culture, std::string key, std::string text);

    std::optional<std::string> GetString(std::string_view key, std::string_view culture) const;

private:
    mutable std::mutex mutex_;
    // culture → key → text
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> texts_;
};

} // namespace tavlo::mvvm
