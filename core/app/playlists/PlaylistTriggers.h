#pragma once

#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/Event.h"

#include <deque>
#include <mutex>
#include <string>

namespace tavlo::app {

// A source of texts that name a playlist to import. Texts handed in by Submit wait until the
// next CheckAsync, which raises Raised once per text, in order, on the calling thread.
class IPlaylistTrigger {
public:
    virtual ~IPlaylistTrigger() = default;
    base::Event<const void*, std::string> Raised;
    virtual void Submit(std::string text) = 0;
    virtual async::Task<void> CheckAsync(async::CancellationToken token) = 0;
};

// Texts that are playlist addresses (an opened link, a pasted text).
class IPlaylistTextTrigger : public IPlaylistTrigger {};
// JSON payloads of notices that carry a playlist address.
class IPlaylistPayloadTrigger : public IPlaylistTrigger {};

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
            this->Raised.Raise(this, text);
        }
        co_return;
    }

private:
    std::mutex mutex_;
    std::deque<std::string> pending_;
};

using PlaylistTextInbox = PlaylistInbox<IPlaylistTextTrigger>;
using PlaylistPayloadInbox = PlaylistInbox<IPlaylistPayloadTrigger>;

} // namespace tavlo::app
