#pragma once

// Internal to the async sources: the one suspension primitive the public helpers are built on.

#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

#include <boost/asio/any_completion_handler.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace tavlo::async::detail {

enum class WaitResult { Signalled, TimedOut, Cancelled };

// A one-shot wait that ends on the first of: Complete (from any thread), a timeout, or a
// cancellation token. The waiting coroutine resumes on its own executor.
class Waiter : public std::enable_shared_from_this<Waiter> {
public:
    // Answers whether this call decided the outcome (later calls change nothing).
    bool Complete(WaitResult result);
    // Call once. A timeout of nullopt waits without limit.
    Task<WaitResult> Wait(std::optional<std::chrono::steady_clock::duration> timeout,
                          CancellationToken token);

private:
    using Handler = boost::asio::any_completion_handler<void(WaitResult)>;
    void Resume(Handler handler, WaitResult result);

    std::mutex mutex_;
    std::optional<WaitResult> result_;
    std::optional<Handler> handler_;
    // The waiting coroutine's executor, where it resumes.
    Executor executor_;
    // Touched only by the waiting coroutine; destroying it with the waiter ends its wait.
    std::unique_ptr<boost::asio::steady_timer> timer_;
    std::optional<std::stop_callback<std::function<void()>>> stopCallback_;
};

} // namespace tavlo::async::detail
