#include "platform/device/BackgroundTask.h"

namespace tavlo::device {

void BackgroundTask::SetExpirationHandler(std::function<void()> handler)
{
    std::lock_guard lock(mutex_);
    expirationHandler_ = std::move(handler);
}

void BackgroundTask::SetTaskCompleted(bool success)
{
    std::lock_guard lock(mutex_);
    if (!success_)
        success_ = success;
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
        handler = expirationHandler_;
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
