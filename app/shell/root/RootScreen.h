#pragma once

#include "platform/async/Task.h"
#include "platform/mvvm/NavigationService.h"

#include <memory>

namespace tavlo::shell {

// The screen the application shows once the landing's start-up has run: the one place that
// decides it, so the sidebar can take over from the playlist overview here.
class RootScreen {
public:
    static async::Task<bool> ShowAsync(std::shared_ptr<mvvm::NavigationService> navigation);
};

} // namespace tavlo::shell
