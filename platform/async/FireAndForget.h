#pragma once

#include "platform/async/Task.h"
#include "platform/base/Logger.h"

#include <memory>

namespace tavlo::async {

// Starts `task` without waiting for it. A failure is logged (a cancellation at debug level) and
// never ends the process. Without an executor the task runs on the main thread.
void FireAndForget(Task<void> task, std::shared_ptr<base::ILogger> logger = nullptr);
void FireAndForget(Executor executor, Task<void> task,
                   std::shared_ptr<base::ILogger> logger = nullptr);

} // namespace tavlo::async
