#include "net/HubEventStream.h"
#include "net/EncodingHelpers.h"
#include "net/ServerSentEventReader.h"
#include "net/tests/LoopbackServer.h"
#include "platform/async/ManualDelaySource.h"
#include "platform/async/SyncWait.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace tavlo::net {
namespace {

using SentEvent = std::pair<std::string, std::string>;

TEST(ServerSentEventReaderTest, ReadsEventsHoweverTheStreamIsCut)
{
    struct StreamCase {
        const char* what;
        std::string stream;
        std::vector<SentEvent> events;
        std::size_t dropped = 0;
    };
    const std::string big(40, 'x');
    const std::vector<StreamCase> cases = {
        {"one event", "data: {\"a\":1}\n\n", {{"message", "{\"a\":1}"}}},
        {"a named event over two data lines",
         "event: notification\ndata: one\ndata: two\n\n",
         {{"notification", "one\ntwo"}}},
        {"CRLF and CR line ends",
         "data: a\r\n\r\ndata: b\r\rdata:c\n\n",
         {{"message", "a"}, {"message", "b"}, {"message", "c"}}},
        {"comments, other fields and an event without data",
         ": keep-alive\n\nid: 7\nretry: 10\nevent: empty\n\ndata: x\n\n",
         {{"message", "x"}}},
        {"no blank line yet", "data: pending\n", {}},
        {"data past the limit", "data: " + big + "\n\ndata: ok\n\n", {{"message", "ok"}}, 1},
        {"a line past the limit", big + big + "\ndata: y\n\ndata: ok\n\n", {{"message", "ok"}}, 1},
    };
    for (const auto& c : cases) {
        // Fed whole, then a byte at a time: the cut between chunks changes nothing.
        for (const std::size_t chunk : {c.stream.size(), std::size_t(1)}) {
            std::vector<SentEvent> events;
            ServerSentEventReader reader(
                [&](const std::string& name, const std::string& data) {
                    events.emplace_back(name, data);
                },
                32);
            for (std::size_t at = 0; at < c.stream.size(); at += chunk)
                reader.Feed(std::string_view(c.stream).substr(at, chunk));
            EXPECT_EQ(events, c.events) << c.what << ", chunks of " << chunk;
            EXPECT_EQ(reader.DroppedEvents(), c.dropped) << c.what;
        }
    }
}

// The hub's side: each connection to the event stream gets the next of the answers.
class FakeHubStream {
public:
    explicit FakeHubStream(std::vector<std::pair<int, std::string>> answers)
        : answers_(std::move(answers))
    {
        server.Get("/hubs/tavlo hub/events",
                   [this](const httplib::Request& request, httplib::Response& response) {
                       std::size_t index = 0;
                       {
                           std::lock_guard lock(mutex_);
                           tokens_.push_back(request.get_param_value("deviceToken"));
                           accepts_.push_back(request.get_header_value("Accept"));
                           index = std::min(tokens_.size(), answers_.size()) - 1;
                       }
                       response.status = answers_[index].first;
                       response.set_content(answers_[index].second, "text/event-stream");
                   });
        server.Start();
    }
    std::size_t Connections() const
    {
        std::lock_guard lock(mutex_);
        return tokens_.size();
    }
    std::vector<std::string> Tokens() const
    {
        std::lock_guard lock(mutex_);
        return tokens_;
    }
    std::vector<std::string> Accepts() const
    {
        std::lock_guard lock(mutex_);
        return accepts_;
    }

    testing::LoopbackServer server;

private:
    std::vector<std::pair<int, std::string>> answers_;
    mutable std::mutex mutex_;
    std::vector<std::string> tokens_;
    std::vector<std::string> accepts_;
};

TEST(HubEventStreamTest, RaisesTheHubsEventsAndListensAgainAfterTheRetryDelay)
{
    FakeHubStream hub({{200, ": hello\n\nevent: notification\ndata: {\"tavlo\":{}}\n\n"},
                       {503, "busy"},
                       {200, "data: third\n\n"}});
    auto logs = std::make_shared<base::RecordingLoggerFactory>();
    auto delays = std::make_shared<async::ManualDelaySource>();
    const std::string token("\x01\xab", 2);
    HubEventStream stream(PushHubConnection{hub.server.Address(), "secret"}, "tavlo hub", token,
                          delays, logs->CreateLogger("PushHubEvents"));
    std::mutex mutex;
    std::vector<SentEvent> events;
    auto subscription = stream.EventRaised().Subscribe([&](const RealtimeEvent& event) {
        std::lock_guard lock(mutex);
        events.emplace_back(event.Name, event.Payload);
    });
    const auto eventCount = [&] {
        std::lock_guard lock(mutex);
        return events.size();
    };
    // Waits until the stream waits out its retry delay, then lets the delay pass.
    const auto retry = [&] {
        ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return delays->PendingCount() == 1; }));
        delays->Advance(HubEventStream::kRetryDelay);
    };

    async::SyncWait(stream.ConnectAsync());
    async::SyncWait(stream.ConnectAsync());
    ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return eventCount() == 1; }))
        << (logs->Lines().empty() ? "" : logs->Lines().back().message);
    retry();
    ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return logs->Contains("status 503"); }));
    retry();
    ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return eventCount() == 2; }));
    EXPECT_EQ(events,
              (std::vector<SentEvent>{{"notification", "{\"tavlo\":{}}"}, {"message", "third"}}));
    // One listener however often it was asked to connect, each time for this device, with the
    // key as a bearer token.
    EXPECT_EQ(hub.Tokens(), std::vector<std::string>(3, "01ab"));
    EXPECT_EQ(hub.Accepts(), std::vector<std::string>(3, "text/event-stream"));
    for (const auto& request : hub.server.Requests())
        EXPECT_EQ(request.Authorization, "Bearer secret");
    EXPECT_FALSE(logs->Contains("secret"));

    // Disconnected, it stops at its next wait and connects no more.
    ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return delays->PendingCount() == 1; }));
    async::SyncWait(stream.DisconnectAsync());
    ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] {
        auto state = async::SyncWait(stream.GetStateAsync());
        return state && !state->IsConnected && state->Description == "disconnected";
    }));
    delays->Advance(HubEventStream::kRetryDelay);
    EXPECT_EQ(hub.Connections(), 3u);
}

} // namespace
} // namespace tavlo::net
