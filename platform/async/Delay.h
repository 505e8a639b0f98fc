#pragma once

#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/TimeSpan.h"

namespace tavlo::async {

// Waits for `duration` on the caller's executor; throws OperationCanceledError when `token` is
// cancelled first.
Task<void> Delay(base::TimeSpan duration, CancellationToken token = {});

} // namespace tavlo::async
