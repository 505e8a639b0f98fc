#pragma once

#include <optional>
#include <string>

namespace tavlo::app {

// The XML guide of an Xtream Codes server account, found from the account's playlist address.
class XtreamGuideAddress {
public:
    // "<server>/xmltv.php?username=<user>&password=<password>" for a playlist address of the
    // form "<server>/get.php?username=...&password=...&..."; none for any other address. The
    // user name and password are passed on exactly as they stand (already encoded).
    static std::optional<std::string> FromPlaylistAddress(const std::string& playlistAddress);
};

} // namespace tavlo::app
