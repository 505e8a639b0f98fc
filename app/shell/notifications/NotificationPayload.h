#pragma once

#include "platform/base/Guid.h"
#include "platform/device/NotificationRecords.h"

#include <optional>

namespace tavlo::shell {

// What a delivered notification is about, read from its request's identifier: the core names
// a playlist's notifications "playlist-<key>" and a download's "download-<key>".
struct NotificationPayload {
    enum class Kind { Other, Playlist, Download };

    Kind kind = Kind::Other;
    std::optional<base::Guid> key;

    static NotificationPayload From(const device::NotificationRequest& request);
};

} // namespace tavlo::shell
