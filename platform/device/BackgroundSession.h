#pragma once

#include "platform/device/BackgroundSessionConfiguration.h"
#include "platform/device/BackgroundSessionDelegate.h"
#include "platform/device/DelegateQueue.h"
#include "platform/device/TransferTask.h"

#include <memory>
#include <string>
#include <vector>

namespace tavlo::device {

// The desktop's background transfer session: HTTP(S) downloads and data tasks run through the
// process's HTTP transport (platform/http) on threads of their own, reported to one delegate on one
// delegate queue.
//
// Every resumed task is kept as a record in the session's folder until it ends, so a session
// created again with the same identifier (the next start of the application) restores the
// unfinished tasks and continues them. A download keeps its partial body; when continued it
// asks the server for the rest with a Range request and starts over when the server does not
// honour it. Destroying the session stops its transfers without ending them.
class BackgroundSession {
public:
    // Restores and resumes the unfinished tasks of the configuration's folder. Throws
    // std::invalid_argument naming the identifier when it is not a plain name.
    static std::shared_ptr<BackgroundSession>
    Create(BackgroundSessionConfiguration configuration,
           std::weak_ptr<BackgroundSessionDelegate> delegate, std::shared_ptr<DelegateQueue> queue);

    ~BackgroundSession();
    BackgroundSession(const BackgroundSession&) = delete;
    BackgroundSession& operator=(const BackgroundSession&) = delete;

    // Suspended tasks for an http or https address (std::invalid_argument otherwise); the task's
    // key is the canonical address.
    std::shared_ptr<TransferTask> CreateDownloadTask(std::string address);
    std::shared_ptr<TransferTask> CreateDataTask(std::string address);

    // The tasks that have not ended, restored ones included.
    std::vector<std::shared_ptr<TransferTask>> GetAllTasks() const;

    // Cancels every task, waits for the transfers to stop and tells the delegate the session is
    // invalid. No task can be created afterwards.
    void InvalidateAndCancel();

    const BackgroundSessionConfiguration& Configuration() const;
    const std::shared_ptr<DelegateQueue>& Queue() const;

    struct Impl;

private:
    explicit BackgroundSession(std::shared_ptr<Impl> impl);

    std::shared_ptr<Impl> impl_;
};

} // namespace tavlo::device
