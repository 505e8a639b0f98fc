#pragma once

#include <filesystem>

namespace tavlo::base {

// The application's folders under the XDG base directories, created owner-only on first use (and
// narrowed to owner-only when found wider):
// data ($XDG_DATA_HOME/tavlo: database, downloads), cache ($XDG_CACHE_HOME/tavlo: images),
// state ($XDG_STATE_HOME/tavlo: logs) and config ($XDG_CONFIG_HOME/tavlo: preferences).
// The environment is read on every call, so tests redirect the folders by setting it. A folder that
// cannot be made throws std::runtime_error naming the path and the reason.
class AppFolders {
public:
    static std::filesystem::path Data();
    static std::filesystem::path Cache();
    static std::filesystem::path State();
    static std::filesystem::path Config();
    static std::filesystem::path Logs() { return State() / "logs"; }
};

} // namespace tavlo::base
