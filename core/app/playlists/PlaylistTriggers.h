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
// next CheckAsync, which raises Raised once per playlist address, in order, on the calling
// thread.
class IPlaylistTrigger {
public:
    virtual ~IPlaylistTrigger() = default;
    base::Event<const void*, std::string> Raised;
    virtual void Submit(std::string text) = 0;
    virtual async::Task<void> CheckAsync(async::CancellationToken token) = 0;
};

// Texts that are playlist addresses (an opened link, a pasted text).
class IPlaylistTextTrigger : public IPlaylistTrigger {};
// JSON payloads of notices that carry a playlist address in "playlist".
class IPlaylistPayloadTrigger : public IPlaylistTrigger {};

// Keeps submitted texts until the next check and raises the address each names (see
// `AddressOf`); a text that names none is dropped.
template <typename I> class PlaylistInbox : public I {
public:
    void Submit(std::string text) override
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(text));
    }
    async::Task<void> CheckAsync(async::CancellationToken token) override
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
            if (auto address = AddressOf(text))
                this->Raised.Raise(this, *address);
        }
        co_return;
    }

protected:
    // The playlist address a submitted text names.
    virtual std::optional<std::string> AddressOf(std::string text) const { return text; }

private:
    std::mutex mutex_;
    std::deque<std::string> pending_;
};

using PlaylistTextInbox = PlaylistInbox<IPlaylistTextTrigger>;

// Reads the address out of a notice payload; a malformed payload is logged and dropped.
class PlaylistPayloadInbox : public PlaylistInbox<IPlaylistPayloadTrigger> {
public:
    explicit PlaylistPayloadInbox(std::shared_ptr<base::ILoggerFactory> loggers);

    // The address in the payload's "playlist" member; none when the payload is not JSON, not
    // an object, or has no text there.
    std::optional<std::string> AddressOf(std::string payload) const override;

private:
    std::shared_ptr<base::ILogger> logger_;
};

} // namespace tavlo::app
