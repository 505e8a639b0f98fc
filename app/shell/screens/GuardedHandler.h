#pragma once

#include "platform/base/Logger.h"

#include <exception>
#include <memory>
#include <string_view>
#include <utility>

namespace tavlo::shell {

// Runs a handler that nobody waits for (a tap, a notification) so that its failure is logged
// and never ends the application.
template <typename F>
void RunGuarded(const std::shared_ptr<base::ILogger>& logger, std::string_view what, F&& handler)
{
    try {
        std::forward<F>(handler)();
    } catch (...) {
        if (logger)
            logger->Error(std::current_exception(), what);
    }
}

} // namespace tavlo::shell
