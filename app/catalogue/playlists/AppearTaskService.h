#pragma once

#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

namespace tavlo::catalogue {

// A check the core runs each time the playlist tiles show (for example an import that waits
// for the user): the screen asks whether it should run, then runs it.
class AppearTaskService {
public:
    virtual ~AppearTaskService() = default;
    virtual async::Task<bool> ShouldRunAsync() = 0;
    virtual async::Task<void> RunAsync(async::CancellationToken token) = 0;
};

} // namespace tavlo::catalogue
