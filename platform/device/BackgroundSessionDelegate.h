#pragma once

#include "platform/device/TransferError.h"
#include "platform/device/TransferTask.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace tavlo::device {

// Hears a background session's events, always on the session's delegate queue (one at a time,
// in order). Every task ends with exactly one DidComplete: without error on success, with
// TransferError::kCancelled after Cancel, with another code on failure.
class BackgroundSessionDelegate {
public:
    virtual ~BackgroundSessionDelegate() = default;

    // A download wrote more bytes; `totalBytesExpected` is -1 while the length is unknown.
    virtual void DidWriteData(std::shared_ptr<TransferTask> task, std::int64_t bytesWritten,
                              std::int64_t totalBytesWritten, std::int64_t totalBytesExpected)
    {
        (void)task, (void)bytesWritten, (void)totalBytesWritten, (void)totalBytesExpected;
    }
    // A download is complete in `location`, which the session deletes once this returns: move
    // the file away before returning to keep it.
    virtual void DidFinishDownloading(std::shared_ptr<TransferTask> task,
                                      std::filesystem::path location)
    {
        (void)task, (void)location;
    }
    // A data task received the next bytes of its body.
    virtual void DidReceiveData(std::shared_ptr<TransferTask> task, std::string_view data)
    {
        (void)task, (void)data;
    }
    virtual void DidComplete(std::shared_ptr<TransferTask> task, std::optional<TransferError> error)
    {
        (void)task, (void)error;
    }
    virtual void IsWaitingForConnectivity(std::shared_ptr<TransferTask> task) { (void)task; }
    // The session was invalidated; no further callbacks follow.
    virtual void DidBecomeInvalid(std::optional<TransferError> error) { (void)error; }
    // Every task that was restored at the session's start has ended.
    virtual void DidFinishEventsForBackgroundSession() {}
};

} // namespace tavlo::device
