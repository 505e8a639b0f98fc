#include "net/QueuedTaskProcessor.h"
#include "platform/async/ManualDelaySource.h"
#include "platform/async/RunOn.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <thread>

namespace tavlo::net {
namespace {

// What the work items did, in order, with a way to wait for an entry without sleeping.
class Journal {
public:
    void Add(std::string entry)
    {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
        changed_.notify_all();
    }
    bool WaitFor(const std::string& entry)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, tavlo::testing::kHangGuard, [&] {
            return std::find(entries_.begin(), entries_.end(), entry) != entries_.end();
        });
    }
    std::vector<std::string> Entries()
    {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    // Blocks a pool thread until Release (bounded).
    void Hold()
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, tavlo::testing::kHangGuard, [&] { return released_; });
    }
    void Release()
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> entries_;
    bool released_ = false;
};

// Polls `done` until it holds, for at most the hang guard (a bound against hanging, not a timing).
template <typename F> void WaitUntil(F done)
{
    const auto deadline = std::chrono::steady_clock::now() + tavlo::testing::kHangGuard;
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
}

// Idle waits that never run out: the processor must be woken by Enqueue and Stop alone.
std::shared_ptr<async::ManualDelaySource> NeverElapsing()
{
    return std::make_shared<async::ManualDelaySource>();
}

// Records its start, yields to the pool (another item could run meanwhile if the processor let
// it), optionally fails, and records its end.
async::Task<void> Step(std::shared_ptr<Journal> journal, std::string name, bool fail, bool hold)
{
    journal->Add("start " + name);
    auto yield = [journal, hold] {
        if (hold)
            journal->Hold();
    };
    co_await async::RunOnPool(std::move(yield));
    if (fail)
        throw std::runtime_error("item " + name + " broke");
    journal->Add("end " + name);
}

QueuedTaskProcessor::WorkItem Item(std::shared_ptr<Journal> journal, std::string name,
                                   bool fail = false, bool hold = false,
                                   std::optional<base::Guid> id = {})
{
    QueuedTaskProcessor::WorkItem item;
    item.First = Step(journal, name, fail, hold);
    item.Second = name;
    item.Id = id;
    return item;
}

TEST(QueuedTaskProcessorTest, OneAfterAnotherAndGoesOnAfterAFailure)
{
    base::RecordingLoggerFactory loggers;
    auto journal = std::make_shared<Journal>();
    QueuedTaskProcessor processor(loggers.CreateLogger("tasks"), NeverElapsing());
    processor.Enqueue(Item(journal, "a"));
    processor.Enqueue(Item(journal, "b", true));
    processor.Enqueue(Item(journal, "c"));
    ASSERT_TRUE(journal->WaitFor("end c"));
    EXPECT_EQ(journal->Entries(),
              (std::vector<std::string>{"start a", "end a", "start b", "start c", "end c"}));
    EXPECT_TRUE(loggers.Contains("item b broke"));
    int errors = 0;
    for (const auto& line : loggers.Lines())
        errors += line.level == base::LogLevel::Error;
    EXPECT_EQ(errors, 1);
}

TEST(QueuedTaskProcessorTest, LogsDefaultsForMissingNameAndKey)
{
    base::RecordingLoggerFactory loggers;
    auto journal = std::make_shared<Journal>();
    QueuedTaskProcessor processor(loggers.CreateLogger("tasks"), NeverElapsing());
    auto unnamed = Item(journal, "x");
    unnamed.Second.reset();
    processor.Enqueue(std::move(unnamed));
    const auto key = base::Guid::NewGuid();
    processor.Enqueue(Item(journal, "named", false, false, key));
    ASSERT_TRUE(journal->WaitFor("end named"));
    // The end line is written after the item's own last entry: wait for it without sleeping.
    WaitUntil([&] { return loggers.Contains(key.ToString() + " (named) ended"); });
    EXPECT_TRUE(
        loggers.Contains("work item 00000000-0000-0000-0000-000000000000 ((unnamed)) started"));
    EXPECT_TRUE(loggers.Contains("work item " + key.ToString() + " (named) started"));
    EXPECT_TRUE(loggers.Contains(key.ToString() + " (named) ended"));
}

TEST(QueuedTaskProcessorTest, StopLetsTheRunningItemFinishAndStartsNoOther)
{
    base::RecordingLoggerFactory loggers;
    auto journal = std::make_shared<Journal>();
    QueuedTaskProcessor processor(loggers.CreateLogger("tasks"), NeverElapsing());
    processor.Enqueue(Item(journal, "long", false, true));
    ASSERT_TRUE(journal->WaitFor("start long"));
    processor.Stop();
    processor.Enqueue(Item(journal, "late"));
    journal->Release();
    ASSERT_TRUE(journal->WaitFor("end long"));
    WaitUntil([&] { return !processor.IsRunningForTesting(); });
    EXPECT_FALSE(processor.IsRunningForTesting());
    EXPECT_EQ(journal->Entries(), (std::vector<std::string>{"start long", "end long"}));
}

} // namespace
} // namespace tavlo::net
