#pragma once

#include "platform/async/Task.h"
#include "platform/async/detail/WaitForValue.h"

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
    return detail::WaitForValue(std::move(task), detail::WaitOnThisThreadErased);
}

} // namespace tavlo::async
