/*
 * Checks property notifications raised by the Person test object: they come only on a real change,
 * and they are delivered on the main thread whatever thread made the change. A raise from a worker
 * is posted to the main-thread queue, so the tests join the worker first and then pump that queue.
 * Handlers write to locals of the test, which works because delivery happens on the test's own
 * thread.
 */
#include "TestViewModels.h"

#include "platform/async/FireAndForget.h"
#include "platform/async/TaskPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tavlo::mvvm {
namespace {

using testing::Person;
using testing::RunMainUntilIdle;

struct SetCase {
    std::string initial;
    std::string next;
    bool changed;
};

class NotifyObjectSetPropertyTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(NotifyObjectSetPropertyTest, AnswersAndRaisesOnlyOnChange)
{
    Person person;
    // Done before subscribing, so the change to the initial value is not counted among the raised
    // names.
    person.SetName(GetParam().initial);
    std::vector<std::string> raised;
    auto subscription = person.PropertyChanged().Subscribe(
        [&](const std::string& name) { raised.push_back(name); });
    EXPECT_EQ(person.SetName(GetParam().next), GetParam().changed);
    EXPECT_EQ(person.Name(), GetParam().next);
    EXPECT_EQ(raised,
              GetParam().changed ? std::vector<std::string>{"Name"} : std::vector<std::string>{});
}

// Clearing a name counts as a change, while setting an equal value, even an empty one on a fresh
// object, answers false and raises nothing.
INSTANTIATE_TEST_SUITE_P(Cases, NotifyObjectSetPropertyTest,
                         ::testing::Values(SetCase{"", "Ada", true}, SetCase{"Ada", "Ada", false},
                                           SetCase{"Ada", "", true}, SetCase{"", "", false}));

TEST(NotifyObjectTest, ChangeFromAWorkerIsDeliveredOnTheMainThread)
{
    Person person;
    std::vector<std::pair<std::string, std::thread::id>> seen;
    auto subscription = person.PropertyChanged().Subscribe(
        [&](const std::string& name) { seen.emplace_back(name, std::this_thread::get_id()); });
    std::thread worker([&person] { person.SetAge(42); });
    // After the join the raise is already queued, so an empty list at this point means it is
    // waiting for the main thread and not that it has yet to happen.
    worker.join();
    // Posted, not raised on the worker.
    EXPECT_TRUE(seen.empty());
    // Pumps until the handler has run, for at most 100 rounds of 20 ms, so a lost notification
    // fails the assertion below instead of hanging.
    for (int i = 0; i < 100 && seen.empty(); ++i)
        async::MainThread::Instance().RunOneFor(std::chrono::milliseconds(20));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, "Age");
    EXPECT_EQ(seen[0].second, std::this_thread::get_id());
}

TEST(NotifyObjectTest, ARaisePostedForAnObjectThatIsGoneIsDropped)
{
    // Held by pointer so that the test can destroy it while a raise is still queued.
    auto person = std::make_unique<Person>();
    std::atomic<int> calls = 0;
    // The handler's state outlives the object; the subscription dies with it.
    auto subscription = person->PropertyChanged().Subscribe([&](const std::string&) { ++calls; });
    std::thread worker([&person] { person->RaisePropertyChanged("Name"); });
    worker.join();
    // The raise is already in the queue when the subscription and then the object go away. Pumping
    // afterwards runs into that stale entry, which must reach neither of them.
    subscription.Reset();
    person.reset();
    RunMainUntilIdle();
    EXPECT_EQ(calls, 0);
}

TEST(NotifyObjectTest, AwaitableRaiseFromThePoolCompletesAfterTheHandlerRanOnMain)
{
    auto person = std::make_shared<Person>();
    std::atomic<bool> handled = false;
    // A copy of handled taken right after the await resumes. It proves the order, handler first
    // and completion second, which checking handled at the end could not.
    std::atomic<bool> handledBeforeCompletion = false;
    std::atomic<bool> done = false;
    std::thread::id handlerThread;
    std::thread::id raisingThread;
    auto subscription = person->PropertyChanged().Subscribe([&](const std::string&) {
        handlerThread = std::this_thread::get_id();
        handled = true;
    });
    // Gets the addresses of the test's locals as parameters and sets finished last, so once done
    // is seen the plain thread ids can be read without a race.
    auto announce = [](std::shared_ptr<Person> target, std::thread::id* raiser,
                       std::atomic<bool>* handledFlag, std::atomic<bool>* before,
                       std::atomic<bool>* finished) -> async::Task<void> {
        *raiser = std::this_thread::get_id();
        co_await target->RaisePropertyChangedAsync("Age");
        *before = handledFlag->load();
        *finished = true;
    };
    async::FireAndForget(
        async::TaskPool::Instance().GetExecutor(),
        announce(person, &raisingThread, &handled, &handledBeforeCompletion, &done));
    for (int i = 0; i < 200 && !done; ++i)
        async::MainThread::Instance().RunOneFor(std::chrono::milliseconds(10));
    ASSERT_TRUE(done);
    EXPECT_NE(raisingThread, std::this_thread::get_id());
    EXPECT_EQ(handlerThread, std::this_thread::get_id());
    EXPECT_TRUE(handledBeforeCompletion);
}

TEST(NotifyObjectTest, EmptyNameAnnouncesEveryProperty)
{
    Person person;
    std::vector<std::string> raised;
    auto subscription = person.PropertyChanged().Subscribe(
        [&](const std::string& name) { raised.push_back(name); });
    // One notification with an empty name stands for all properties, so the expected list holds
    // one empty string and is not itself empty.
    person.RaiseAllPropertiesChanged();
    EXPECT_EQ(raised, std::vector<std::string>{""});
}

} // namespace
} // namespace tavlo::mvvm
