#include "platform/async/WaitOnThisThread.h"

#include "platform/async/MainThread.h"
#include "platform/async/RunOn.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace tavlo::async {
namespace {

// A worker that waits for a task must leave the main loop's work alone: that work touches views
// and bound state, which only the main thread may change.
TEST(WaitOnThisThreadTest, AWorkerWaitsForItsTaskWithoutRunningTheMainLoop)
{
    std::atomic<int> mainWorkRuns{0};
    MainThread::Instance().Post([&] { ++mainWorkRuns; });

    std::thread::id worker;
    std::thread::id resumedOn;
    int result = 0;
    std::thread thread([&] {
        worker = std::this_thread::get_id();
        auto flow = [&]() -> Task<int> {
            const int value = co_await RunOnPool([] { return 42; });
            resumedOn = std::this_thread::get_id();
            co_return value;
        };
        result = WaitOnThisThread(flow());
    });
    thread.join();

    EXPECT_EQ(result, 42);
    EXPECT_EQ(resumedOn, worker);
    EXPECT_EQ(mainWorkRuns.load(), 0);
    MainThread::Instance().RunPending();
    EXPECT_EQ(mainWorkRuns.load(), 1);
}

TEST(WaitOnThisThreadTest, AFailureReachesTheWaitingThread)
{
    bool caught = false;
    std::thread thread([&] {
        auto flow = []() -> Task<void> {
            co_await RunOnPool([] { throw std::runtime_error("disk full"); });
        };
        try {
            WaitOnThisThread(flow());
        } catch (const std::runtime_error& error) {
            caught = std::string(error.what()) == "disk full";
        }
    });
    thread.join();
    EXPECT_TRUE(caught);
}

} // namespace
} // namespace tavlo::async
