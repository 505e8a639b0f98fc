#pragma once

#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "platform/base/Logger.h"

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace tavlo::app {

// A source of texts that name a playlist to import. Texts handed in by Submit wait until the
// next CheckAsync, which raises Raised once per playlist address they name (see `AddressOf`), in
// order, on the calling thread; a text that names none is dropped. Shared; any thread.
class PlaylistInbox {
public:
    virtual ~PlaylistInbox() = default;
    base::Event<const void*, std::string> Raised;

    void Submit(std::string text)
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(text));
    }
    async::Task<void> CheckAsync(async::CancellationToken token)
    {
        for (;;) {
            async::ThrowIfCancellationRequested(token);
            std::string text;
            {
                std::lock_guard lock(mutex_);
                if (pending_.empty())
                    break;
                text = std::move(pending_.front());
                pending_.pop_front();
            }
            if (auto address = AddressOf(std::move(text)))
                Raised.Raise(this, *address);
        }
        co_return;
    }

    // The playlist address a submitted text names: the text itself.
    virtual std::optional<std::string> AddressOf(std::string text) const { return text; }

private:
    std::mutex mutex_;
    std::deque<std::string> pending_;
};

// Texts that are playlist addresses (an opened link, a pasted text).
class PlaylistTextInbox : public PlaylistInbox {};

// JSON payloads of notices that carry a playlist address in "playlist". A malformed payload is
// logged and dropped.
class PlaylistPayloadInbox : public PlaylistInbox {
public:
    explicit PlaylistPayloadInbox(std::shared_ptr<base::ILoggerFactory> loggers);

    // The address in the payload's "playlist" member; none when the payload is not JSON, not
    // an object, or has no text there.
    std::optional<std::string> AddressOf(std::string payload) const override;

private:
    std::shared_ptr<base::ILogger> logger_;
};

} // namespace tavlo::app
