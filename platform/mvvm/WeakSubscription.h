#pragma once

#include "platform/base/Event.h"
#include "platform/base/Messenger.h"
#include "platform/base/Subscription.h"
#include "platform/mvvm/NotifyObject.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace tavlo::mvvm {

// Subscribes `subscriber` to `event` without keeping it alive: the handler receives the
// subscriber while it lives; once it is gone the subscription removes itself at the next raise.
template <typename TSubscriber, typename... Args>
[[nodiscard]] base::Subscription
WeakSubscribe(base::Event<Args...>& event, const std::shared_ptr<TSubscriber>& subscriber,
              std::type_identity_t<std::function<void(TSubscriber&, Args...)>> handler)
{
    return event.SubscribeWeak(subscriber, std::move(handler));
}

// Subscribes `subscriber` to messages of type TMessage without keeping it alive; messages sent
// after it is gone are ignored. The subscriber keeps the returned subscription.
template <typename TMessage, typename TSubscriber>
[[nodiscard]] base::Subscription
WeakSubscribe(base::Messenger& messenger, const std::shared_ptr<TSubscriber>& subscriber,
              std::type_identity_t<std::function<void(TSubscriber&, const TMessage&)>> handler)
{
    std::weak_ptr<TSubscriber> weak = subscriber;
    return messenger.Subscribe<TMessage>(
        [weak, handler = std::move(handler)](const TMessage& message) {
            if (auto strong = weak.lock())
                handler(*strong, message);
        });
}

// The same for the changes of one named property of `source` (an empty name in the
// notification, "every property", matches too).
template <typename TSubscriber>
[[nodiscard]] base::Subscription
WeakSubscribeToProperty(NotifyObject& source, std::string propertyName,
                        const std::shared_ptr<TSubscriber>& subscriber,
                        std::type_identity_t<std::function<void(TSubscriber&)>> handler)
{
    std::function<void(TSubscriber&, const std::string&)> filtered =
        [propertyName = std::move(propertyName),
         handler = std::move(handler)](TSubscriber& target, const std::string& changed) {
            if (changed.empty() || changed == propertyName)
                handler(target);
        };
    return source.PropertyChanged().SubscribeWeak(subscriber, std::move(filtered));
}

} // namespace tavlo::mvvm
