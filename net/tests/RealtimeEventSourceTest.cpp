#include "net/RealtimeEventSource.h"

#include "platform/async/SyncWait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavlo::net {
namespace {

TEST(RealtimeEventSourceTest, ConnectingKeepsNothingAndStateIsWhatWasSet)
{
    RealtimeEventSource source;
    for (int i = 0; i < 2; ++i) {
        async::SyncWait(source.DisconnectAsync());
        async::SyncWait(source.ConnectAsync());
        async::SyncWait(source.ConnectAsync());
    }
    EXPECT_EQ(async::SyncWait(source.GetStateAsync()), nullptr);

    auto state = std::make_shared<const RealtimeState>(RealtimeState{true, "open"});
    auto pending = source.GetStateAsync();
    source.SetCurrentState(state);
    EXPECT_EQ(async::SyncWait(std::move(pending)), nullptr);
    EXPECT_EQ(async::SyncWait(source.GetStateAsync()), state);

    std::vector<std::string> names;
    auto subscription =
        source.EventRaised().Subscribe([&](const RealtimeEvent& e) { names.push_back(e.Name); });
    source.EventRaised().Raise({"refresh", "{}"});
    subscription.Reset();
    source.EventRaised().Raise({"ignored", "{}"});
    EXPECT_EQ(names, std::vector<std::string>{"refresh"});
}

} // namespace
} // namespace tavlo::net
