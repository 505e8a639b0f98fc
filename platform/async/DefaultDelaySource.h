#pragma once

#include "platform/async/IDelaySource.h"

#include <memory>

namespace tavlo::async {

// The process-wide delay source for the application's own timers, the companion of
// base::DefaultClock: the machine's clock, unless a test that drives the application's clock
// puts its own in place before the application starts.
std::shared_ptr<IDelaySource> DefaultDelaySource();
void SetDefaultDelaySourceForTesting(std::shared_ptr<IDelaySource> source);

} // namespace tavlo::async
