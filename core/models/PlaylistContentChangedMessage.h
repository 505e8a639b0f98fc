#pragma once

#include "platform/base/Guid.h"
#include "platform/base/Messenger.h"

#include <optional>

namespace tavlo::models {

// Published when a playlist's stored content changed; none means every playlist. A playlist's
// load writes its entries in bulk, past the data services, so this is how the services and the
// lists that follow them learn of it.
class PlaylistContentChangedMessage : public base::Message {
public:
    PlaylistContentChangedMessage(const void* sender, std::optional<base::Guid> playlist)
        : Message(sender), Playlist(playlist)
    {}
    std::optional<base::Guid> Playlist;
};

} // namespace tavlo::models
