/*
 * Checks that weak subscriptions to events, properties and messages do not keep their subscriber
 * alive, and that a subscription can outlast its source. The tests hold the one strong reference
 * to a Listener, drop it, and then raise or publish again. What was heard shows delivery; an
 * expired weak pointer or a subscriber count of zero shows the release.
 */
#include "TestViewModels.h"

#include "platform/mvvm/WeakSubscription.h"

#include <gtest/gtest.h>

namespace tavlo::mvvm {
namespace {

using testing::Person;

struct Listener {
    std::vector<std::string> heard;
};

TEST(WeakSubscriptionTest, EventSubscriptionDoesNotKeepTheSubscriberAlive)
{
    base::Event<int> event;
    auto listener = std::make_shared<Listener>();
    std::weak_ptr<Listener> watch = listener;
    // The handler receives the listener as an argument. Capturing the shared pointer instead would
    // keep the listener alive, and `watch` would not expire.
    auto subscription = WeakSubscribe(event, listener, [](Listener& self, int value) {
        self.heard.push_back(std::to_string(value));
    });
    event.Raise(1);
    EXPECT_EQ(listener->heard, std::vector<std::string>{"1"});
    listener.reset();
    EXPECT_TRUE(watch.expired());
    event.Raise(2);
    // The dead subscriber's entry removed itself during that raise.
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

struct PropertyCase {
    std::string watched;
    std::string raised;
    bool heard;
};

class WeakPropertySubscriptionTest : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(WeakPropertySubscriptionTest, HearsOnlyItsProperty)
{
    Person person;
    auto listener = std::make_shared<Listener>();
    auto subscription = WeakSubscribeToProperty(person, GetParam().watched, listener,
                                                [](Listener& self) { self.heard.push_back("!"); });
    // Raises the notification by name without changing a value, so the name filter alone decides
    // what is heard.
    person.RaisePropertyChanged(GetParam().raised);
    EXPECT_EQ(listener->heard.size(), GetParam().heard ? 1u : 0u);
}

// An empty name stands for a change of any property, so the Name listener hears it. "Ages" against
// "Age" shows that whole names are compared, not beginnings.
INSTANTIATE_TEST_SUITE_P(Cases, WeakPropertySubscriptionTest,
                         ::testing::Values(PropertyCase{"Name", "Name", true},
                                           PropertyCase{"Name", "Age", false},
                                           PropertyCase{"Name", "", true},
                                           PropertyCase{"Age", "Ages", false}));

TEST(WeakSubscriptionTest, PropertySubscriptionDiesWithTheSubscriber)
{
    Person person;
    auto listener = std::make_shared<Listener>();
    // Counted outside the listener, since the listener no longer exists when the result is
    // checked.
    int calls = 0;
    auto subscription =
        WeakSubscribeToProperty(person, "Name", listener, [&calls](Listener&) { ++calls; });
    person.SetName("Ada");
    listener.reset();
    person.SetName("Grace");
    // "Ada" is heard and "Grace" is not; the count below shows that the dead subscriber's entry is
    // gone too.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(person.PropertyChanged().SubscriberCount(), 0u);
}

struct NowPlaying : base::Message {
    NowPlaying(const void* sender, std::string title)
        : base::Message(sender), Title(std::move(title))
    {}
    std::string Title;
};

TEST(WeakSubscriptionTest, MessengerSubscriptionDoesNotKeepTheSubscriberAlive)
{
    base::Messenger messenger;
    auto listener = std::make_shared<Listener>();
    std::weak_ptr<Listener> watch = listener;
    // The type argument selects which messages are delivered; the handler gets the message as that
    // type.
    auto subscription = WeakSubscribe<NowPlaying>(
        messenger, listener,
        [](Listener& self, const NowPlaying& message) { self.heard.push_back(message.Title); });
    messenger.Publish(NowPlaying(nullptr, "News"));
    EXPECT_EQ(listener->heard, std::vector<std::string>{"News"});
    listener.reset();
    EXPECT_TRUE(watch.expired());
    // Reaches nobody, and does not fail.
    messenger.Publish(NowPlaying(nullptr, "Sport"));
}

TEST(WeakSubscriptionTest, SubscriptionMayOutliveTheSource)
{
    auto listener = std::make_shared<Listener>();
    base::Subscription subscription;
    {
        Person person;
        // The subscription is moved to the outer variable, so it is still held when `person` is
        // destroyed at the end of this block.
        subscription = WeakSubscribeToProperty(person, "Name", listener, [](Listener&) {});
    }
    // Must not reach into the destroyed Person, and must leave the subscription inactive.
    subscription.Reset();
    EXPECT_FALSE(subscription.IsActive());
}

} // namespace
} // namespace tavlo::mvvm
