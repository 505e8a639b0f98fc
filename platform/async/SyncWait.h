#pragma once

#include "platform/async/Task.h"
#include "platform/async/detail/WaitForValue.h"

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
    return detail::WaitForValue(std::move(task), detail::SyncWaitErased);
}

} // namespace tavlo::async
