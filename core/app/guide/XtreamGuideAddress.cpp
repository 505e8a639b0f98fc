/*
 * Turns an account's playlist address into its guide address by text search alone, decoding and
 * encoding nothing.
 */
#include "core/app/guide/XtreamGuideAddress.h"

#include <string_view>

namespace tavlo::app {

namespace {

// The value of `name` in a query ("a=1&b=2"), as it stands; none when it is missing or empty.
std::optional<std::string> QueryValue(std::string_view query, std::string_view name)
{
    while (!query.empty()) {
        const auto end = query.find('&');
        const auto pair = query.substr(0, end);
        const auto equals = pair.find('=');
        // An empty value does not end the search: "username=&username=bob" yields "bob".
        if (equals != std::string_view::npos && pair.substr(0, equals) == name &&
            equals + 1 < pair.size())
            return std::string(pair.substr(equals + 1));
        // The last pair has no '&' after it; without this exit, npos + 1 would wrap to 0 and the
        // loop would never end.
        if (end == std::string_view::npos)
            break;
        query.remove_prefix(end + 1);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string>
XtreamGuideAddress::FromPlaylistAddress(const std::string& playlistAddress)
{
    constexpr std::string_view kPlaylistPath = "/get.php?";
    const auto at = playlistAddress.find(kPlaylistPath);
    // At position 0 there is no server text to build on.
    if (at == std::string::npos || at == 0)
        return std::nullopt;
    const std::string_view query =
        std::string_view(playlistAddress).substr(at + kPlaylistPath.size());
    auto user = QueryValue(query, "username");
    auto password = QueryValue(query, "password");
    if (!user || !password)
        return std::nullopt;
    // "srv/get.php?username=a&password=b&type=x" becomes "srv/xmltv.php?username=a&password=b";
    // other parameters are dropped.
    return playlistAddress.substr(0, at) + "/xmltv.php?username=" + *user +
           "&password=" + *password;
}

} // namespace tavlo::app
