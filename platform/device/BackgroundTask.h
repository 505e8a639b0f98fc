#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace tavlo::device {

// One launch of a registered background task. The launch handler sets an expiration handler
// and reports completion once; the scheduler calls the expiration handler when the task runs out
// of time before it completed. Thread-safe.
class BackgroundTask {
public:
    explicit BackgroundTask(std::string identifier) : identifier_(std::move(identifier)) {}

    const std::string& Identifier() const { return identifier_; }

    void SetExpirationHandler(std::function<void()> handler);
    // Only the first report counts.
    void SetTaskCompleted(bool success);
    bool IsCompleted() const;
    // The reported outcome, none while running.
    std::optional<bool> Success() const;

    // Scheduler side: runs the expiration handler once unless the task already completed.
    // Answers whether it ran.
    bool Expire();
    bool IsExpired() const;

private:
    const std::string identifier_;
    mutable std::mutex mutex_;
    std::function<void()> expirationHandler_;
    std::optional<bool> success_;
    bool expired_ = false;
};

} // namespace tavlo::device
