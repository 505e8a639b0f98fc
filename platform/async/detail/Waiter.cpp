/*
 * Suspends a coroutine until the first outcome is recorded. The outcome and the suspended handler
 * meet under one mutex: whichever side comes second finds what the other left and posts the
 * handler to the coroutine's executor, so an outcome that comes before the suspension is not lost.
 */
#include "platform/async/detail/Waiter.h"

#include <boost/asio/async_result.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace tavlo::async::detail {

namespace asio = boost::asio;

void Waiter::Resume(Handler handler, WaitResult result)
{
    // Posted rather than called, so the coroutine does not run inside the call that completed it.
    asio::post(executor_,
               [handler = std::move(handler), result]() mutable { std::move(handler)(result); });
}

bool Waiter::Complete(WaitResult result)
{
    std::optional<Handler> handler;
    {
        std::lock_guard lock(mutex_);
        if (result_)
            return false;
        result_ = result;
        // Taking the handler out under the lock means it can be resumed only once.
        handler.swap(handler_);
    }
    if (handler)
        Resume(std::move(*handler), result);
    return true;
}

Task<WaitResult> Waiter::Wait(std::optional<std::chrono::steady_clock::duration> timeout,
                              CancellationToken token)
{
    auto self = shared_from_this();
    // A strong reference in the stop callback, which the waiter owns, would form a cycle.
    std::weak_ptr<Waiter> weak = self;
    {
        auto executor = co_await asio::this_coro::executor;
        std::lock_guard lock(mutex_);
        executor_ = executor;
    }
    if (timeout) {
        timer_ = std::make_unique<asio::steady_timer>(executor_, *timeout);
        timer_->async_wait([weak](const boost::system::error_code& error) {
            // An error means the timer was cancelled or destroyed, not that time ran out.
            if (!error)
                if (auto waiter = weak.lock())
                    waiter->Complete(WaitResult::TimedOut);
        });
    }
    if (token.stop_possible()) {
        // If the token is already cancelled, the callback runs right here and locks the mutex, so
        // the mutex must not be held.
        stopCallback_.emplace(std::move(token), std::function<void()>([weak] {
                                  if (auto waiter = weak.lock())
                                      waiter->Complete(WaitResult::Cancelled);
                              }));
    }
    // Named first: GCC 12 destroys a lambda written inside a co_await expression twice.
    auto initiate = [self](auto handler) {
        std::unique_lock lock(self->mutex_);
        if (self->result_) {
            const auto result = *self->result_;
            lock.unlock();
            self->Resume(Handler(std::move(handler)), result);
        } else {
            self->handler_.emplace(std::move(handler));
        }
    };
    co_return co_await asio::async_initiate<decltype(asio::use_awaitable), void(WaitResult)>(
        std::move(initiate), asio::use_awaitable);
}

} // namespace tavlo::async::detail
