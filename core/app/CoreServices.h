#pragma once

#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tavlo::app {

// The application's version texts.
class IAppInfoService {
public:
    virtual ~IAppInfoService() = default;
    virtual std::optional<std::string> VersionText() const = 0;
    virtual std::optional<std::string> BuildText() const = 0;
};

// How many times the application has started (the first start counts 1).
class ILaunchCounter {
public:
    virtual ~ILaunchCounter() = default;
    virtual async::Task<std::int32_t> GetCountAsync(async::CancellationToken token) = 0;
};

// The service the application starts once the core has started; it is not awaited.
class IStartService {
public:
    virtual ~IStartService() = default;
    virtual async::Task<void> StartAsync() = 0;
};

} // namespace tavlo::app
