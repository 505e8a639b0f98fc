/*
 * Keeps a download's last status and passes each change to its receiver. The setters and Cancel
 * share one recursive lock, held while the receiver is called, so reports arrive one at a time and
 * in order. Progress reads the atomic value without that lock.
 */
#include "core/models/QueuedRequest.h"

#include <functional>
#include <typeinfo>

namespace tavlo::models {

QueuedRequest::QueuedRequest(std::string address, std::string filePath,
                             std::shared_ptr<TransferReceiver> receiver)
    : address_(std::move(address)), filePath_(std::move(filePath)), receiver_(std::move(receiver))
{}

std::optional<std::int32_t> QueuedRequest::Progress() const
{
    const auto value = progress_.load();
    if (value == kEmpty)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

void QueuedRequest::SetProgress(std::optional<std::int32_t> value)
{
    std::lock_guard lock(statusMutex_);
    // Widened to 64 bits, so no 32-bit status can equal kEmpty.
    const std::int64_t stored = value ? *value : kEmpty;
    if (progress_.load() == stored)
        return;
    // Stored before the report, so a receiver that reads Progress sees the new value, and one that
    // sets the same status again returns early instead of recursing.
    progress_.store(stored);
    if (value && receiver_)
        receiver_->ReportStatus(static_cast<TransferStatus>(*value));
}

void QueuedRequest::SetProgressUnlessCancelled(TransferStatus status)
{
    std::lock_guard lock(statusMutex_);
    if (cancellation_.stop_requested() && status != TransferStatus::Cancelled)
        return;
    SetProgress(static_cast<std::int32_t>(status));
}

void QueuedRequest::Cancel()
{
    std::lock_guard lock(statusMutex_);
    // Stop callbacks run here on this thread; a late status they send through
    // SetProgressUnlessCancelled is already dropped.
    cancellation_.request_stop();
    SetProgress(static_cast<std::int32_t>(TransferStatus::Cancelled));
}

bool QueuedRequest::Equals(const QueuedRequest* other) const
{
    if (other == nullptr)
        return false;
    if (other == this)
        return true;
    return address_ == other->address_ && filePath_ == other->filePath_;
}

bool QueuedRequest::operator==(const QueuedRequest& other) const
{
    if (&other == this)
        return true;
    if (typeid(*this) != typeid(other))
        return false;
    return Equals(&other);
}

std::int32_t QueuedRequest::HashCode() const
{
    // Built from the two texts Equals compares, so equal requests hash alike.
    const auto a = static_cast<std::uint32_t>(std::hash<std::string>{}(address_));
    const auto b = static_cast<std::uint32_t>(std::hash<std::string>{}(filePath_));
    return static_cast<std::int32_t>((a * 397u) ^ b);
}

} // namespace tavlo::models
