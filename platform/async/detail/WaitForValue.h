#pragma once

#include "platform/async/Task.h"

#include <optional>
#include <utility>

namespace tavlo::async::detail {

// Gives a blocking wait that runs a Task<void> the value of a Task<T>: the task's result is kept
// by a wrapping task and handed back once the wait returns.
template <typename T, typename WaitForVoid> T WaitForValue(Task<T> task, WaitForVoid wait)
{
    std::optional<T> result;
    wait([](Task<T> inner, std::optional<T>& out) -> Task<void> {
        auto value = co_await std::move(inner);
        out.emplace(std::move(value));
    }(std::move(task), result));
    return std::move(*result);
}

} // namespace tavlo::async::detail
