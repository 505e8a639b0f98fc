#include "platform/mvvm/ResultCompletionSource.h"

#include "platform/async/AsyncLock.h"

#include <atomic>

namespace tavlo::mvvm::detail {

// The lock is held from the start and released by Signal; each waiter takes it and passes it
// on, so every waiter, early or late, gets through.
struct CompletionSignal::State {
    async::AsyncLock lock;
    std::atomic<bool> signalled = false;
};

namespace {
async::Task<void> WaitOn(std::shared_ptr<CompletionSignal::State> state,
                         async::CancellationToken token)
{
    co_await state->lock.WaitAsync(token);
    state->lock.Release();
}
} // namespace

CompletionSignal::CompletionSignal() : state_(std::make_shared<State>())
{
    state_->lock.TryAcquire();
}

CompletionSignal::~CompletionSignal() = default;

bool CompletionSignal::Signal()
{
    if (state_->signalled.exchange(true))
        return false;
    state_->lock.Release();
    return true;
}

bool CompletionSignal::IsSignalled() const
{
    return state_->signalled;
}

async::Task<void> CompletionSignal::WaitAsync(async::CancellationToken token)
{
    return WaitOn(state_, std::move(token));
}

} // namespace tavlo::mvvm::detail
