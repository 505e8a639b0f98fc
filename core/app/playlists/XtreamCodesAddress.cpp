#include "core/app/playlists/XtreamCodesAddress.h"

#include "core/models/CompositeReference.h"

namespace tavlo::app {

std::string XtreamCodesAddress::Compose(const std::string& server, const std::string& userName,
                                        const std::string& password)
{
    std::string base = server;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/get.php?username=" + models::PercentEncode(userName) +
           "&password=" + models::PercentEncode(password) + "&type=m3u_plus&output=ts";
}

} // namespace tavlo::app
