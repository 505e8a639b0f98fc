#pragma once

#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/TimeSpan.h"

namespace tavlo::async {

// Where timers wait. Services that wait for a span of time take one by injection, so that tests
// move time themselves (ManualDelaySource) instead of waiting on the machine's clock.
class IDelaySource {
public:
    virtual ~IDelaySource() = default;
    // Completes after `duration` on the caller's executor; throws OperationCanceledError when
    // `token` is cancelled first.
    virtual Task<void> DelayAsync(base::TimeSpan duration, CancellationToken token) = 0;
};

} // namespace tavlo::async
