/*
 * Reads the system time as UTC and keeps one replaceable process-wide clock behind a mutex.
 */
#include "platform/base/Clock.h"

#include <mutex>

namespace tavlo::base {

DateTime SystemClock::UtcNow() const
{
    return DateTime::FromTimePoint(std::chrono::system_clock::now());
}

namespace {
std::mutex clockMutex;
std::shared_ptr<IClock> defaultClock;
} // namespace

std::shared_ptr<IClock> DefaultClock()
{
    std::lock_guard lock(clockMutex);
    // Created on first use, so setting a null clock brings the system clock back on the next call.
    if (!defaultClock)
        defaultClock = std::make_shared<SystemClock>();
    return defaultClock;
}

void SetDefaultClockForTesting(std::shared_ptr<IClock> clock)
{
    std::lock_guard lock(clockMutex);
    defaultClock = std::move(clock);
}

} // namespace tavlo::base
