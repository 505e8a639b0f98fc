#pragma once

#include "core/models/TransferReceiver.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

namespace tavlo::models {

// One download waiting in or running from the download queue. The address is its key.
// Thread-safe: Progress may be set from any thread.
class QueuedRequest {
public:
    QueuedRequest(std::string address, std::string filePath,
                  std::shared_ptr<TransferReceiver> receiver);
    virtual ~QueuedRequest() = default;
    QueuedRequest(const QueuedRequest&) = delete;
    QueuedRequest& operator=(const QueuedRequest&) = delete;

    const std::string& Address() const { return address_; }
    const std::string& FilePath() const { return filePath_; }
    const std::shared_ptr<TransferReceiver>& Receiver() const { return receiver_; }
    std::stop_source& Cancellation() { return cancellation_; }
    const std::stop_source& Cancellation() const { return cancellation_; }

    // Free for the callers; the queue never reads them.
    std::shared_ptr<void> AttachedObjectA;
    std::shared_ptr<void> AttachedObjectB;

    // The last status. Setting a new, present value forwards it to the receiver; setting the same
    // value again, or an empty one, forwards nothing.
    std::optional<std::int32_t> Progress() const;
    void SetProgress(std::optional<std::int32_t> value);
    // Sets a status from the transfer unless the request was cancelled meanwhile; checked and set
    // under the same lock as Cancel, so nothing reaches the receiver after Cancelled.
    void SetProgressUnlessCancelled(TransferStatus status);
    // Stops the transfer and reports Cancelled.
    void Cancel();

    // Same address and file path (the receiver does not take part).
    bool Equals(const QueuedRequest* other) const;
    // As Equals, and also of the same runtime type.
    bool operator==(const QueuedRequest& other) const;
    std::int32_t HashCode() const;

private:
    static constexpr std::int64_t kEmpty = INT64_MIN;

    std::string address_;
    std::string filePath_;
    std::shared_ptr<TransferReceiver> receiver_;
    std::stop_source cancellation_;
    std::atomic<std::int64_t> progress_{kEmpty};
    // Recursive: the receiver and the cancellation's callbacks may report again on this thread.
    std::recursive_mutex statusMutex_;
};

} // namespace tavlo::models
