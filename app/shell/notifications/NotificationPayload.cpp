/*
 * Classifies a notification by the prefix of its identifier and parses the rest as a key. The kind
 * and the key are set together, so a kind other than Other comes with a key.
 */
#include "app/shell/notifications/NotificationPayload.h"

#include <string_view>

namespace tavlo::shell {

namespace {
constexpr std::string_view kPlaylistPrefix = "playlist-";
constexpr std::string_view kDownloadPrefix = "download-";
} // namespace

NotificationPayload NotificationPayload::From(const device::NotificationRequest& request)
{
    const std::string_view identifier = request.Identifier;
    NotificationPayload payload;
    for (const auto& [prefix, kind] :
         {std::pair{kPlaylistPrefix, Kind::Playlist}, std::pair{kDownloadPrefix, Kind::Download}}) {
        if (!identifier.starts_with(prefix))
            continue;
        auto key = base::Guid::TryParse(identifier.substr(prefix.size()));
        // A known prefix with an unparsable key, such as "playlist-abc", stays Other.
        if (!key)
            return payload;
        payload.kind = kind;
        payload.key = key;
    }
    return payload;
}

} // namespace tavlo::shell
