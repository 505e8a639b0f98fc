/*
 * Builds the playlist address from the account's three texts, without contacting the server.
 */
#include "core/app/playlists/XtreamCodesAddress.h"

#include "platform/base/PercentEncoding.h"

namespace tavlo::app {

std::string XtreamCodesAddress::Compose(const std::string& server, const std::string& userName,
                                        const std::string& password)
{
    std::string base = server;
    // Takes off every slash at the end, so "host//" gives "host/get.php" with a single one.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/get.php?username=" + base::PercentEncode(userName) +
           "&password=" + base::PercentEncode(password) + "&type=m3u_plus&output=ts";
}

} // namespace tavlo::app
