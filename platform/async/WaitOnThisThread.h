#pragma once

#include "platform/async/Task.h"

#include <optional>
#include <utility>

namespace tavlo::async {

namespace detail {
void WaitOnThisThreadErased(Task<void> task);
}

// Runs `task` on a loop of the calling thread's own until it ends, and returns its result (or
// rethrows its failure). For worker threads that must wait for a task: unlike SyncWait it never
// runs the main-thread loop, whose work (views, bound state) belongs to the main thread alone.
inline void WaitOnThisThread(Task<void> task)
{
    detail::WaitOnThisThreadErased(std::move(task));
}

template <typename T> T WaitOnThisThread(Task<T> task)
{
    std::optional<T> result;
    detail::WaitOnThisThreadErased([](Task<T> inner, std::optional<T>& out) -> Task<void> {
        auto value = co_await std::move(inner);
        out.emplace(std::move(value));
    }(std::move(task), result));
    return std::move(*result);
}

} // namespace tavlo::async
