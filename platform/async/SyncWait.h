#pragma once

#include "platform/async/Task.h"

#include <optional>
#include <utility>

namespace tavlo::async {

namespace detail {
void SyncWaitErased(Task<void> task);
}

// Runs `task` on the main-thread loop, driving that loop on the calling thread until the task
// ends, and returns its result (or rethrows its failure). For tests, tools and start-up code
// only, on the thread that owns the loop: never from inside the loop, and never from a worker
// thread (which waits with WaitOnThisThread instead).
inline void SyncWait(Task<void> task)
{
    detail::SyncWaitErased(std::move(task));
}

template <typename T> T SyncWait(Task<T> task)
{
    std::optional<T> result;
    detail::SyncWaitErased([](Task<T> inner, std::optional<T>& out) -> Task<void> {
        auto value = co_await std::move(inner);
        out.emplace(std::move(value));
    }(std::move(task), result));
    return std::move(*result);
}

} // namespace tavlo::async
