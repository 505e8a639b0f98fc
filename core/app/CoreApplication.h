#pragma once

#include "platform/async/Task.h"
#include "platform/di/ServiceProvider.h"

#include <memory>

namespace tavlo::app {

// The core's part of the application start: once the shell has started, the start service
// (IStartService), when one is registered, is started without waiting for it; its failure is
// logged, never thrown at the start.
class CoreApplication {
public:
    explicit CoreApplication(std::shared_ptr<di::ServiceProvider> provider);
    virtual ~CoreApplication() = default;

    // Answers whether a start service was started.
    virtual async::Task<bool> StartupAsync();

private:
    std::shared_ptr<di::ServiceProvider> provider_;
};

} // namespace tavlo::app
