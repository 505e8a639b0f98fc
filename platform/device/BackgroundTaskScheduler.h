#pragma once

#include "platform/async/IDelaySource.h"
#include "platform/base/Clock.h"
#include "platform/base/DateTime.h"
#include "platform/base/TimeSpan.h"
#include "platform/device/BackgroundTask.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavlo::device {

// A request to run a registered task, not before its earliest begin date.
struct BackgroundTaskRequest {
    std::string Identifier;
    std::optional<base::DateTime> EarliestBeginDate;
    bool RequiresNetworkConnectivity = false;
    bool RequiresExternalPower = false;
};

// A refused submission; the message names the identifier and the reason.
class BackgroundTaskSchedulerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs the application's background tasks in-process while it runs. Launch handlers are
// registered by identifier before launching finishes; submitted requests wait until their
// earliest begin date (by the clock) and are then launched on the task pool, one launch per
// request. A launch that has not completed within the time limit expires: its expiration
// handler runs. Started, the scheduler checks for due requests and overdue launches every poll
// interval (waiting on `delaySource`, the machine's clock when none is given); RunDueTasks does
// the same check at once. Thread-safe.
class BackgroundTaskScheduler {
public:
    using LaunchHandler = std::function<void(std::shared_ptr<BackgroundTask>)>;

    struct Options {
        base::TimeSpan TimeLimit = base::TimeSpan::FromMinutes(5);
        base::TimeSpan PollInterval = base::TimeSpan::FromSeconds(30);
    };

    BackgroundTaskScheduler(std::shared_ptr<base::IClock> clock, Options options,
                            std::shared_ptr<async::IDelaySource> delaySource = nullptr);
    explicit BackgroundTaskScheduler(std::shared_ptr<base::IClock> clock)
        : BackgroundTaskScheduler(std::move(clock), Options{})
    {}
    ~BackgroundTaskScheduler();
    BackgroundTaskScheduler(const BackgroundTaskScheduler&) = delete;
    BackgroundTaskScheduler& operator=(const BackgroundTaskScheduler&) = delete;

    // The process's scheduler (system clock), started.
    static std::shared_ptr<BackgroundTaskScheduler> Shared();

    // False when the identifier is empty or already registered, or launching has finished.
    bool Register(const std::string& identifier, LaunchHandler handler);
    // After this no registration is accepted (the application has finished launching).
    void FinishLaunching();

    // Replaces a pending request with the same identifier. Throws BackgroundTaskSchedulerError
    // when no launch handler is registered under it.
    void Submit(BackgroundTaskRequest request);
    void Cancel(const std::string& identifier);
    void CancelAll();
    std::vector<BackgroundTaskRequest> PendingTaskRequests() const;

    // Launches every due request and expires every overdue launch; answers how many launched.
    std::size_t RunDueTasks();
    // Expires every launch that has not completed (the application is about to quit).
    void ExpireAll();
    // Launches that have not completed yet.
    std::size_t RunningTaskCount() const;

    void Start();
    void Stop();

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace tavlo::device
