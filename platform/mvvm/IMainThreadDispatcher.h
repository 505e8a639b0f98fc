#pragma once

#include "platform/async/Task.h"

#include <functional>

namespace tavlo::mvvm {

enum class ExceptionMasking {
    Mask,      // a failure of the action is logged and the returned task completes normally
    Propagate, // a failure of the action is rethrown to the awaiting caller
};

// What services and view models receive to reach the main thread. Usable from any thread.
class IMainThreadDispatcher {
public:
    virtual ~IMainThreadDispatcher() = default;
    // Completes once `action` has run on the main thread; the caller resumes on its own executor.
    virtual async::Task<void>
    ExecuteOnMainThreadAsync(std::function<void()> action,
                             ExceptionMasking masking = ExceptionMasking::Mask) = 0;
    virtual bool IsOnMainThread() const = 0;
};

} // namespace tavlo::mvvm
