/*
 * Spawns the tasks on the caller's executor and counts them down in a shared state; the last to
 * end signals the Waiter on which the caller sleeps.
 */
#include "platform/async/WhenAll.h"

#include "platform/async/detail/Waiter.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/this_coro.hpp>

namespace tavlo::async::detail {

namespace asio = boost::asio;

Task<void> WhenAllErased(std::vector<Task<void>> tasks)
{
    // With no tasks, no handler would ever signal the waiter.
    if (tasks.empty())
        co_return;
    struct State {
        std::mutex mutex;
        std::size_t remaining = 0;
        std::exception_ptr firstError;
        std::shared_ptr<Waiter> waiter = std::make_shared<Waiter>();
    };
    auto state = std::make_shared<State>();
    // Set in full before the first spawn; counted up one by one, it could reach zero while tasks
    // were still to be started.
    state->remaining = tasks.size();
    auto executor = co_await asio::this_coro::executor;
    for (auto& task : tasks) {
        asio::co_spawn(executor, std::move(task), [state](std::exception_ptr error) {
            bool last = false;
            {
                std::lock_guard lock(state->mutex);
                if (error && !state->firstError)
                    state->firstError = error;
                last = --state->remaining == 0;
            }
            if (last)
                state->waiter->Complete(WaitResult::Signalled);
        });
    }
    co_await state->waiter->Wait(std::nullopt, {});
    // Needs no lock: the signal comes only after the last handler has finished with the state.
    if (state->firstError)
        std::rethrow_exception(state->firstError);
}

} // namespace tavlo::async::detail
