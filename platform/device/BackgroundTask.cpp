#include "platform/device/BackgroundTask.h"

namespace tavlo::device {

void BackgroundTask::SetExpirationHandler(std::function<void()> handler)
{
    std::lock_guard lock(mutex_);
    // An ended task keeps no handler; the one given is destroyed when this call returns.
    if (!success_ && !expired_)
        std::swap(expirationHandler_, handler);
}

void BackgroundTask::SetTaskCompleted(bool success)
{
    std::function<void()> released;
    std::lock_guard lock(mutex_);
    if (!success_)
        success_ = success;
    // A completed task never expires; dropping the handler also ends the cycle of a handler that
    // holds its own task. It is destroyed after the lock is released.
    released = std::move(expirationHandler_);
}

bool BackgroundTask::IsCompleted() const
{
    std::lock_guard lock(mutex_);
    return success_.has_value();
}

std::optional<bool> BackgroundTask::Success() const
{
    std::lock_guard lock(mutex_);
    return success_;
}

bool BackgroundTask::Expire()
{
    std::function<void()> handler;
    {
        std::lock_guard lock(mutex_);
        if (success_ || expired_)
            return false;
        expired_ = true;
        handler = std::move(expirationHandler_);
    }
    // Outside the lock: the handler usually reports completion on this very task.
    if (handler)
        handler();
    return true;
}

bool BackgroundTask::IsExpired() const
{
    std::lock_guard lock(mutex_);
    return expired_;
}

} // namespace tavlo::device
