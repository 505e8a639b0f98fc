#pragma once

#include "platform/async/Task.h"

#include <memory>
#include <optional>
#include <vector>

namespace tavlo::async {

namespace detail {
Task<void> WhenAllErased(std::vector<Task<void>> tasks);

template <typename T>
Task<void> StoreResult(Task<T> task, std::shared_ptr<std::vector<std::optional<T>>> results,
                       std::size_t index)
{
    auto value = co_await std::move(task);
    (*results)[index].emplace(std::move(value));
}
} // namespace detail

// Runs the tasks concurrently on the caller's executor and waits for all of them. When some
// fail, the first failure is rethrown after all have ended.
inline Task<void> WhenAll(std::vector<Task<void>> tasks)
{
    return detail::WhenAllErased(std::move(tasks));
}

template <typename T> Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks)
{
    auto results = std::make_shared<std::vector<std::optional<T>>>(tasks.size());
    std::vector<Task<void>> stored;
    stored.reserve(tasks.size());
    for (std::size_t i = 0; i < tasks.size(); ++i)
        stored.push_back(detail::StoreResult<T>(std::move(tasks[i]), results, i));
    co_await detail::WhenAllErased(std::move(stored));
    std::vector<T> values;
    values.reserve(results->size());
    for (auto& result : *results)
        values.push_back(std::move(*result));
    co_return values;
}

} // namespace tavlo::async
