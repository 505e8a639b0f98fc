#pragma once

#include "platform/async/Task.h"
#include "platform/base/Event.h"

#include <memory>
#include <mutex>
#include <string>

namespace tavlo::net {

// What the realtime channel reports about itself.
struct RealtimeState {
    bool IsConnected = false;
    std::string Description;
};

// One event of the realtime channel.
struct RealtimeEvent {
    std::string Name;
    std::string Payload;
};

// The realtime channel: events to listen to, connect and disconnect, and a state object.
class IRealtimeEventSource {
public:
    virtual ~IRealtimeEventSource() = default;
    virtual base::Event<const RealtimeEvent&>& EventRaised() = 0;
    virtual async::Task<void> ConnectAsync() = 0;
    virtual async::Task<void> DisconnectAsync() = 0;
    virtual async::Task<std::shared_ptr<const RealtimeState>> GetStateAsync() = 0;
};

// The channel as this system has it: no connection is kept, connecting and disconnecting
// complete at once and nothing raises the event by itself; callers program against the
// interface so a live channel can take its place. Any thread.
class RealtimeEventSource : public IRealtimeEventSource {
public:
    base::Event<const RealtimeEvent&>& EventRaised() override { return eventRaised_; }
    async::Task<void> ConnectAsync() override;
    async::Task<void> DisconnectAsync() override;
    // The state object at the time of the call; null until one is set.
    async::Task<std::shared_ptr<const RealtimeState>> GetStateAsync() override;

    std::shared_ptr<const RealtimeState> CurrentState() const;
    void SetCurrentState(std::shared_ptr<const RealtimeState> state);

private:
    base::Event<const RealtimeEvent&> eventRaised_;
    mutable std::mutex mutex_;
    std::shared_ptr<const RealtimeState> currentState_;
};

} // namespace tavlo::net
