#pragma once

#include "platform/base/DateTime.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace tavlo::device {

enum class TransferTaskKind { Download, Data };
enum class TransferTaskState { Suspended, Running, Completed };

class TransferTask;

// What a task needs of the session that made it.
class TransferTaskOwner {
public:
    virtual ~TransferTaskOwner() = default;
    virtual void StartTask(std::shared_ptr<TransferTask> task) = 0;
    virtual void CancelTask(std::shared_ptr<TransferTask> task) = 0;
};

// One transfer of a background session: a download into a temporary file, or a data task whose
// received bytes go to the delegate as they come. Created suspended; Resume starts it (not
// before its earliest begin date), Cancel stops it for good. Thread-safe.
class TransferTask : public std::enable_shared_from_this<TransferTask> {
public:
    TransferTask(std::uint64_t identifier, std::string address, TransferTaskKind kind,
                 std::weak_ptr<TransferTaskOwner> owner);

    std::uint64_t TaskIdentifier() const { return identifier_; }
    // The canonical address (TransferAddress::Canonical): the key of the task.
    const std::string& Address() const { return address_; }
    TransferTaskKind Kind() const { return kind_; }

    std::optional<base::DateTime> EarliestBeginDate() const;
    // Takes effect when set before Resume.
    void SetEarliestBeginDate(std::optional<base::DateTime> date);

    TransferTaskState State() const { return state_.load(); }
    bool IsCancelled() const { return cancelled_.load(); }

    void Resume();
    // Stops the transfer; the delegate hears it as completion with the cancelled code.
    void Cancel();

    // Kept by the session.
    void MarkRunning() { state_ = TransferTaskState::Running; }
    void MarkCompleted() { state_ = TransferTaskState::Completed; }

private:
    const std::uint64_t identifier_;
    const std::string address_;
    const TransferTaskKind kind_;
    const std::weak_ptr<TransferTaskOwner> owner_;
    mutable std::mutex mutex_;
    std::optional<base::DateTime> earliestBegin_;
    std::atomic<TransferTaskState> state_{TransferTaskState::Suspended};
    std::atomic<bool> cancelled_{false};
};

} // namespace tavlo::device
