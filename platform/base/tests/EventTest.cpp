/*
 * Checks how long an Event keeps its handlers: until the Subscription ends, until a weakly held
 * target dies, or until the event itself is destroyed. It also covers changes to the list of
 * subscribers during a raise, from the handler itself and from other threads.
 */
#include "platform/base/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tavlo::base {
namespace {

TEST(EventTest, RaisesToEverySubscriberUntilTheSubscriptionEnds)
{
    Event<int> event;
    int first = 0, second = 0;
    auto a = event.Subscribe([&](int v) { first += v; });
    {
        auto b = event.Subscribe([&](int v) { second += v; });
        event.Raise(2);
    }
    event.Raise(3);
    // The first handler got 2 and 3; the second got only the 2, because its subscription ended
    // with the inner scope.
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 2);
    a.Reset();
    event.Raise(10);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST(EventTest, HandlerMayUnsubscribeItselfWhileRaised)
{
    Event<> event;
    int calls = 0;
    // Declared before subscribing so that the handler can capture it and end its own subscription
    // in the middle of a raise.
    Subscription self;
    self = event.Subscribe([&] {
        ++calls;
        self.Reset();
    });
    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, 1);
}

TEST(EventTest, SubscriptionOutlivingTheEventIsHarmless)
{
    Subscription subscription;
    {
        Event<> event;
        subscription = event.Subscribe([] {});
    }
    // The event is already destroyed, so unsubscribing must not depend on it still being there.
    subscription.Reset();
    EXPECT_FALSE(subscription.IsActive());
}

TEST(EventTest, WeakSubscriptionDoesNotKeepTheTargetAlive)
{
    struct Target {
        int received = 0;
    };
    Event<int> event;
    auto target = std::make_shared<Target>();
    std::weak_ptr<Target> weak = target;
    auto subscription =
        event.SubscribeWeak<Target>(target, [](Target& t, int v) { t.received += v; });
    event.Raise(4);
    EXPECT_EQ(target->received, 4);
    target.reset();
    // The test held the last strong reference, so expiry shows that neither the event nor the
    // subscription kept another.
    EXPECT_TRUE(weak.expired());
    event.Raise(1); // finds the target gone and drops the handler
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST(EventTest, ConcurrentSubscribeAndUnsubscribeWhileRaising)
{
    Event<int> event;
    std::atomic<long> total = 0;
    std::atomic<bool> stop = false;
    auto steady = event.Subscribe([&](int v) { total += v; });

    std::vector<std::thread> churners;
    for (int t = 0; t < 4; ++t) {
        churners.emplace_back([&] {
            while (!stop) {
                // Each pass adds a handler and removes it when s leaves scope, so the list keeps
                // changing while the main thread raises.
                auto s = event.Subscribe([&](int) { total += 0; });
                std::this_thread::yield();
            }
        });
    }
    long raised = 0;
    for (int i = 0; i < 20000; ++i) {
        event.Raise(1);
        ++raised;
    }
    // Must come before the joins, as the threads loop until they see it.
    stop = true;
    for (auto& t : churners)
        t.join();
    // The steady subscriber saw every raise, whatever happened around it.
    EXPECT_EQ(total.load(), raised);
    // After the joins each short-lived subscription is gone and only steady remains.
    EXPECT_EQ(event.SubscriberCount(), 1u);
}

} // namespace
} // namespace tavlo::base
