#include "net/RealtimeEventSource.h"

namespace tavlo::net {

async::Task<void> RealtimeEventSource::ConnectAsync()
{
    co_return;
}

async::Task<void> RealtimeEventSource::DisconnectAsync()
{
    co_return;
}

namespace {

async::Task<std::shared_ptr<const RealtimeState>>
Completed(std::shared_ptr<const RealtimeState> state)
{
    co_return state;
}

} // namespace

// Not a coroutine itself, so the state is read at the call, not when the task is awaited.
async::Task<std::shared_ptr<const RealtimeState>> RealtimeEventSource::GetStateAsync()
{
    return Completed(CurrentState());
}

std::shared_ptr<const RealtimeState> RealtimeEventSource::CurrentState() const
{
    std::lock_guard lock(mutex_);
    return currentState_;
}

void RealtimeEventSource::SetCurrentState(std::shared_ptr<const RealtimeState> state)
{
    std::lock_guard lock(mutex_);
    currentState_ = std::move(state);
}

} // namespace tavlo::net
