/*
 * Holds a task's settings and flags and passes start and cancel requests to its owner. The owner
 * is held weakly, so requests made after it is gone have no effect beyond the cancelled flag.
 * Tasks must be owned by a shared_ptr, because shared_from_this hands them over.
 */
#include "platform/device/TransferTask.h"

namespace tavlo::device {

TransferTask::TransferTask(std::uint64_t identifier, std::string address, TransferTaskKind kind,
                           std::weak_ptr<TransferTaskOwner> owner)
    : identifier_(identifier), address_(std::move(address)), kind_(kind), owner_(std::move(owner))
{}

std::optional<base::DateTime> TransferTask::EarliestBeginDate() const
{
    std::lock_guard lock(mutex_);
    return earliestBegin_;
}

void TransferTask::SetEarliestBeginDate(std::optional<base::DateTime> date)
{
    std::lock_guard lock(mutex_);
    earliestBegin_ = date;
}

void TransferTask::Resume()
{
    // A task cancelled before its first Resume is never handed to StartTask.
    if (state_.load() != TransferTaskState::Suspended || cancelled_.load())
        return;
    if (auto owner = owner_.lock())
        owner->StartTask(shared_from_this());
}

void TransferTask::Cancel()
{
    // The exchange lets only the first of several concurrent calls through, so the owner hears of
    // a cancel at most once.
    if (cancelled_.exchange(true) || state_.load() == TransferTaskState::Completed)
        return;
    if (auto owner = owner_.lock())
        owner->CancelTask(shared_from_this());
}

} // namespace tavlo::device
