/*
 * Keeps one replaceable delay source behind a mutex and hands out the shared system source for as
 * long as none is set.
 */
#include "platform/async/DefaultDelaySource.h"

#include "platform/async/SystemDelaySource.h"

#include <mutex>

namespace tavlo::async {

namespace {
std::mutex defaultDelaysMutex;
std::shared_ptr<IDelaySource> defaultDelays;
} // namespace

std::shared_ptr<IDelaySource> DefaultDelaySource()
{
    std::lock_guard lock(defaultDelaysMutex);
    // Setting null therefore brings the system source back.
    if (!defaultDelays)
        return SystemDelaySource::Instance();
    return defaultDelays;
}

void SetDefaultDelaySourceForTesting(std::shared_ptr<IDelaySource> source)
{
    std::lock_guard lock(defaultDelaysMutex);
    defaultDelays = std::move(source);
}

} // namespace tavlo::async
