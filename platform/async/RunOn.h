#pragma once

#include "platform/async/Task.h"

#include <functional>
#include <optional>
#include <thread>
#include <type_traits>

namespace tavlo::async {

namespace detail {
Task<void> RunOnPoolErased(std::function<void()> work);
Task<void> RunOnMainErased(std::function<void()> work);
} // namespace detail

// Runs blocking `work` on the task pool and resumes the caller on its own executor with the
// result (or the exception) of `work`.
template <typename F> auto RunOnPool(F work) -> Task<std::invoke_result_t<F&>>
{
    using R = std::invoke_result_t<F&>;
    // Named first: GCC 12 destroys a lambda written inside a co_await expression twice.
    if constexpr (std::is_void_v<R>) {
        std::function<void()> call = [&work] { work(); };
        co_await detail::RunOnPoolErased(std::move(call));
    } else {
        std::optional<R> result;
        std::function<void()> call = [&] { result.emplace(work()); };
        co_await detail::RunOnPoolErased(std::move(call));
        co_return std::move(*result);
    }
}

// Runs `work` on the main (user-interface) thread and resumes the caller on its own executor.
template <typename F> auto RunOnMain(F work) -> Task<std::invoke_result_t<F&>>
{
    using R = std::invoke_result_t<F&>;
    // Named first: GCC 12 destroys a lambda written inside a co_await expression twice.
    if constexpr (std::is_void_v<R>) {
        std::function<void()> call = [&work] { work(); };
        co_await detail::RunOnMainErased(std::move(call));
    } else {
        std::optional<R> result;
        std::function<void()> call = [&] { result.emplace(work()); };
        co_await detail::RunOnMainErased(std::move(call));
        co_return std::move(*result);
    }
}

// Waits for `thread` to end without holding the caller's executor: the join runs on the pool.
Task<void> JoinOnPool(std::jthread& thread);

} // namespace tavlo::async
