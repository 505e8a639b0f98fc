#pragma once

#include "platform/async/Task.h"

#include <functional>
#include <memory>

namespace tavlo::async {

// Background threads for blocking work (SQLite, curl, parsing, file access).
class TaskPool {
public:
    static TaskPool& Instance();

    Executor GetExecutor();
    void Post(std::function<void()> work);
    std::size_t ThreadCount() const { return threads_; }

    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

private:
    TaskPool();
    ~TaskPool();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::size_t threads_;
};

} // namespace tavlo::async
