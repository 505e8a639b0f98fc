#pragma once

#include "platform/base/Logger.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace tavlo::catalogue {

// Runs a handler that nobody waits for (a button, an event of a view model): a failure is
// logged with what was being done and never leaves the handler, so it cannot end the process.
class GuardedHandler {
public:
    static void Run(const std::shared_ptr<base::ILogger>& logger, const std::string& what,
                    const std::function<void()>& handler)
    {
        try {
            handler();
        } catch (const std::exception& error) {
            if (logger)
                logger->Error("{} failed: {}", what, error.what());
        } catch (...) {
            if (logger)
                logger->Error("{} failed", what);
        }
    }
};

} // namespace tavlo::catalogue
