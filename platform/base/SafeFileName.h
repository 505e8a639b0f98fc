#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tavlo::base {

// File names that come from outside (titles, addresses, callers) made safe to put in a folder.
class SafeFileName {
public:
    static constexpr std::size_t kMaxBytes = 200;

    // One path component: separators become '_', control characters are dropped, leading dots
    // and surrounding blanks are removed (no "..", no hidden files), and the name is cut to
    // kMaxBytes at a character boundary, keeping a short extension. Empty results become
    // `fallback`.
    static std::string Sanitize(std::string_view name, std::string_view fallback = "download");

    // `folder` / Sanitize(name).
    static std::filesystem::path InFolder(const std::filesystem::path& folder,
                                          std::string_view name);

    // Creates `path` for writing without replacing anything: when the name is taken, the first
    // free "<stem> (n)<extension>" is used. Answers the path created. Throws
    // std::runtime_error naming the folder when nothing can be created.
    static std::filesystem::path CreateExclusive(const std::filesystem::path& path);
};

} // namespace tavlo::base
