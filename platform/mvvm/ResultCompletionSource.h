#pragma once

#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

#include <memory>
#include <mutex>
#include <optional>

namespace tavlo::mvvm {

namespace detail {
// A one-shot signal that any number of coroutines can wait for. Thread-safe.
class CompletionSignal {
public:
    CompletionSignal();
    ~CompletionSignal();
    CompletionSignal(const CompletionSignal&) = delete;
    CompletionSignal& operator=(const CompletionSignal&) = delete;

    // Answers whether this call signalled (false when already signalled).
    bool Signal();
    bool IsSignalled() const;
    // Completes once signalled; throws OperationCanceledError when `token` is cancelled first.
    async::Task<void> WaitAsync(async::CancellationToken token);

    struct State;

private:
    std::shared_ptr<State> state_;
};
} // namespace detail

// Where the layer keeps the outcome of a view model that closes with a result: a result, or
// none (closed without one, or its view went away for good). The first completion wins.
// Thread-safe.
template <typename TResult> class ResultCompletionSource {
public:
    bool TrySetResult(std::optional<TResult> result)
    {
        {
            std::lock_guard lock(state_->mutex);
            if (state_->result)
                return false;
            state_->result.emplace(std::move(result));
        }
        return state_->signal.Signal();
    }
    bool IsCompleted() const { return state_->signal.IsSignalled(); }

    // Completes with the outcome; throws OperationCanceledError when `token` is cancelled first.
    async::Task<std::optional<TResult>> WaitAsync(async::CancellationToken token = {})
    {
        return Wait(state_, std::move(token));
    }

private:
    struct State {
        std::mutex mutex;
        std::optional<std::optional<TResult>> result;
        detail::CompletionSignal signal;
    };

    static async::Task<std::optional<TResult>> Wait(std::shared_ptr<State> state,
                                                    async::CancellationToken token)
    {
        co_await state->signal.WaitAsync(token);
        std::optional<TResult> outcome;
        {
            std::lock_guard lock(state->mutex);
            outcome = *state->result;
        }
        co_return outcome;
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace tavlo::mvvm
