#pragma once

#include "platform/base/Event.h"

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace tavlo::base {

// Base of every message sent through the messenger: it names the object that sent it. The sender
// is an identity only and is never dereferenced by the messenger.
class Message {
public:
    explicit Message(const void* sender) : sender_(sender) {}
    virtual ~Message() = default;
    const void* Sender() const { return sender_; }

private:
    const void* sender_;
};

// In-process publish/subscribe by message type. Subscribers keep the returned subscription; the
// handler is called on the publishing thread. Thread-safe.
class Messenger {
public:
    template <typename TMessage>
    [[nodiscard]] Subscription Subscribe(std::function<void(const TMessage&)> handler)
    {
        return ChannelFor<TMessage>().Subscribe(std::move(handler));
    }

    template <typename TMessage> void Publish(const TMessage& message)
    {
        static_assert(std::is_base_of_v<Message, TMessage>, "messages derive from Message");
        ChannelFor<TMessage>().Raise(message);
    }

    template <typename TMessage> bool HasSubscribers()
    {
        return ChannelFor<TMessage>().SubscriberCount() > 0;
    }

private:
    template <typename TMessage> Event<const TMessage&>& ChannelFor()
    {
        std::lock_guard lock(mutex_);
        auto& slot = channels_[std::type_index(typeid(TMessage))];
        if (!slot)
            slot = std::make_shared<Event<const TMessage&>>();
        return *std::static_pointer_cast<Event<const TMessage&>>(slot);
    }

    std::mutex mutex_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> channels_;
};

} // namespace tavlo::base
