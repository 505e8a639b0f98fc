/*
 * Checks delays that follow a hand-driven clock instead of real time. The fixture starts
 * coroutines that wait on a shared delay source and note their end in a journal; a test then
 * advances the clock or requests a stop, pumps the main loop, and reads the journal. The pump
 * after each step matters, since the coroutines write their entries when the loop resumes them.
 */
#include "platform/async/ManualDelaySource.h"

#include "platform/async/FireAndForget.h"
#include "platform/async/MainThread.h"
#include "platform/async/SyncWait.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavlo::async {
namespace {

using tavlo::testing::RunMainUntilIdle;

class ManualDelaySourceTest : public ::testing::Test {
protected:
    // Starts a delay on the main loop that writes `name` into the journal when it ends (or
    // "name cancelled").
    void Start(std::string name, base::TimeSpan duration, CancellationToken token = {})
    {
        // Everything is passed as a parameter and nothing captured: parameters are kept in the
        // coroutine's frame, while captures would die with this lambda when Start returns and the
        // delay is still pending. `out` refers to the fixture's journal.
        auto wait = [](std::shared_ptr<ManualDelaySource> source, std::vector<std::string>& out,
                       std::string label, base::TimeSpan span,
                       CancellationToken stop) -> Task<void> {
            try {
                co_await source->DelayAsync(span, std::move(stop));
                out.push_back(label);
            } catch (const OperationCanceledError&) {
                out.push_back(label + " cancelled");
            }
        };
        FireAndForget(wait(delays, journal, std::move(name), duration, std::move(token)));
        // Brings the coroutine as far as its wait, so that PendingCount already includes it when
        // Start returns.
        RunMainUntilIdle();
    }

    std::shared_ptr<ManualDelaySource> delays = std::make_shared<ManualDelaySource>();
    std::vector<std::string> journal;
};

TEST_F(ManualDelaySourceTest, DelaysEndWhenTheClockReachesThemEarliestFirst)
{
    const auto start = delays->Clock()->UtcNow();
    Start("late", base::TimeSpan::FromSeconds(3));
    Start("early", base::TimeSpan::FromSeconds(2));
    EXPECT_EQ(delays->PendingCount(), 2u);

    // One millisecond short of the earlier delay, so neither may end.
    delays->Advance(base::TimeSpan::FromMilliseconds(1999));
    RunMainUntilIdle();
    EXPECT_TRUE(journal.empty());

    // The clock now stands at 1999 + 2000 = 3999 ms, past both 2000 and 3000 in one step. "late"
    // was started first, so the expected order comes from the due times.
    delays->Advance(base::TimeSpan::FromSeconds(2));
    RunMainUntilIdle();
    EXPECT_EQ(journal, (std::vector<std::string>{"early", "late"}));
    EXPECT_EQ(delays->PendingCount(), 0u);
    EXPECT_EQ(delays->Clock()->UtcNow(), start + base::TimeSpan::FromMilliseconds(3999));
}

TEST_F(ManualDelaySourceTest, ZeroEndsAtOnceAndCancellationThrows)
{
    Start("zero", base::TimeSpan::FromSeconds(0));
    EXPECT_EQ(journal, (std::vector<std::string>{"zero"}));

    CancellationTokenSource stop;
    Start("stopped", base::TimeSpan::FromHours(1), stop.get_token());
    EXPECT_EQ(journal.size(), 1u);
    stop.request_stop();
    RunMainUntilIdle();
    EXPECT_EQ(journal.back(), "stopped cancelled");
    EXPECT_EQ(delays->PendingCount(), 0u);

    CancellationTokenSource already;
    already.request_stop();
    // No advance and no later stop is needed: the token was cancelled beforehand, so the entry
    // exists when Start returns.
    Start("already", base::TimeSpan::FromHours(1), already.get_token());
    EXPECT_EQ(journal.back(), "already cancelled");
}

} // namespace
} // namespace tavlo::async
