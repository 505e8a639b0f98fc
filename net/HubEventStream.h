#pragma once

#include "net/PushHubClient.h"
#include "net/RealtimeEventSource.h"
#include "platform/async/IDelaySource.h"
#include "platform/base/Logger.h"

#include <memory>
#include <string>

namespace tavlo::net {

// The push hub's event stream for this device, the desktop's stand-in for a phone's push
// service: GET <address>/hubs/<hub>/events?deviceToken=<hex> as text/event-stream, the key as a
// bearer token. Each event of the stream is raised with its name and data, on the task pool. A
// stream that ends, fails or is refused is opened again after the retry delay (waited on
// `delays`) until DisconnectAsync or the source's end; no failure ever leaves it. The hub keeps
// an idle stream alive with comment lines at least every few minutes: a stream that moves
// nothing for longer is taken for dead and opened again.
class HubEventStream : public IRealtimeEventSource {
public:
    static constexpr base::TimeSpan kRetryDelay = base::TimeSpan::FromSeconds(30);
    static constexpr base::TimeSpan kSilenceLimit = base::TimeSpan::FromSeconds(300);

    HubEventStream(PushHubConnection connection, std::string hubPath, std::string deviceTokenBytes,
                   std::shared_ptr<async::IDelaySource> delays,
                   std::shared_ptr<base::ILogger> logger);
    ~HubEventStream() override;
    HubEventStream(const HubEventStream&) = delete;
    HubEventStream& operator=(const HubEventStream&) = delete;

    base::Event<const RealtimeEvent&>& EventRaised() override;
    // Starts listening when it does not already; completes at once.
    async::Task<void> ConnectAsync() override;
    async::Task<void> DisconnectAsync() override;
    // Connected while the hub's answer streams.
    async::Task<std::shared_ptr<const RealtimeState>> GetStateAsync() override;

    // The stream's address (without the key).
    std::string Address() const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

} // namespace tavlo::net
