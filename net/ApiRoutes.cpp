/*
 * Builds endpoint addresses by joining the trimmed service address, kBase and the suffix of the
 * route.
 */
#include "net/ApiRoutes.h"

namespace tavlo::net {

ApiRoutes::ApiRoutes(std::string serviceAddress) : serviceAddress_(std::move(serviceAddress))
{
    // Both kBase and the suffixes begin with a slash, so trailing ones are dropped here: "host//"
    // becomes "host", and Items then gives "host/api/v1/items".
    while (!serviceAddress_.empty() && serviceAddress_.back() == '/')
        serviceAddress_.pop_back();
}

const char* ApiRoutes::Suffix(ApiRoute route)
{
    switch (route) {
    case ApiRoute::Profile:
        return "/profile";
    case ApiRoute::Uploads:
        return "/uploads";
    case ApiRoute::Items:
        return "/items";
    case ApiRoute::Schedule:
        return "/schedule";
    case ApiRoute::Reports:
        return "/reports";
    case ApiRoute::ReportEvents:
        return "/reports";
    case ApiRoute::StreamLinks:
        return "/stream-links";
    case ApiRoute::Recordings:
        return "/recordings";
    case ApiRoute::CatchupLinks:
        return "/catchup-links";
    case ApiRoute::Sync:
        return "/sync";
    case ApiRoute::FreePlaylists:
        return "/free-playlists";
    case ApiRoute::ItemContent:
        return "/item-content";
    case ApiRoute::Resolve:
        return "/resolve";
    case ApiRoute::Guides:
        return "/guides";
    case ApiRoute::PlaylistCodes:
        return "/playlist-codes";
    }
    // Reached only by a value outside the enumerators; Route then answers the bare base address. A
    // new enumerator needs its own case above.
    return "";
}

std::string ApiRoutes::Route(ApiRoute route) const
{
    return serviceAddress_ + kBase + Suffix(route);
}

} // namespace tavlo::net
