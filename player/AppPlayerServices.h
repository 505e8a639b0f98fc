#pragma once

#include "core/models/PlaybackRequest.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/Messenger.h"

#include <memory>
#include <string>

namespace tavlo::player {

// The application core's playback service: completes once it has taken a request over for
// playback; a failure ends the caller's operation.
class IPlaybackService {
public:
    virtual ~IPlaybackService() = default;
    virtual async::Task<void> PlayAsync(std::shared_ptr<models::PlaybackRequest> request,
                                        async::CancellationToken token) = 0;
};

// The core's location conversion: a stream address or a local file path becomes the absolute
// address the player opens.
class IPlaybackAddressConverter {
public:
    virtual ~IPlaybackAddressConverter() = default;
    virtual std::string ToPlaybackAddress(std::string location) = 0;
};

// Announces the request that is now playing, whoever started it. Only the item's Record and
// Link are read.
class NowPlayingMessage : public base::Message {
public:
    NowPlayingMessage(const void* sender, std::shared_ptr<models::PlaybackRequest> item,
                      std::shared_ptr<models::IdentifiableModel> context)
        : Message(sender), item_(std::move(item)), context_(std::move(context))
    {}
    const std::shared_ptr<models::PlaybackRequest>& Item() const { return item_; }
    const std::shared_ptr<models::IdentifiableModel>& Context() const { return context_; }

private:
    std::shared_ptr<models::PlaybackRequest> item_;
    std::shared_ptr<models::IdentifiableModel> context_;
};

} // namespace tavlo::player
