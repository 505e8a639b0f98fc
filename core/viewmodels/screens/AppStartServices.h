#pragma once

#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

#include <string>

namespace tavlo::viewmodels {

// The work the application does once at start-up after its jobs (the shell decides what).
class IAppStartupService {
public:
    virtual ~IAppStartupService() = default;
    virtual async::Task<void> StartAsync(async::CancellationToken token) = 0;
};

// The application's own version and build texts.
class IAppInfoService {
public:
    virtual ~IAppInfoService() = default;
    virtual std::string VersionText() const = 0;
    virtual std::string BuildText() const = 0;
};

} // namespace tavlo::viewmodels
