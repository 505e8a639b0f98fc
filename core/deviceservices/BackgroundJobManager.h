#pragma once

#include "core/models/BackgroundJob.h"
#include "platform/base/Logger.h"
#include "platform/device/BackgroundTaskScheduler.h"

#include <memory>
#include <vector>

namespace tavlo::deviceservices {

// Hands the application's scheduled jobs (kind 1 of the job source) to the background task
// scheduler: registers a launch handler per job identifier, submits a request per job (not before
// its earliest start), and runs the matching job when the scheduler launches a task. The task is
// reported completed when the job's run has ended: successful only when the job answered true
// and was neither cancelled nor failed. When the task expires the run is cancelled and the task
// reported unsuccessful at once. Disabled jobs and jobs without an identifier are left out.
// A failing job is logged; it never ends the process. Create it as a shared object: the launch
// handlers hold it weakly.
class BackgroundJobManager : public std::enable_shared_from_this<BackgroundJobManager> {
public:
    static constexpr std::int32_t kScheduledJobKind = 1;

    BackgroundJobManager(std::shared_ptr<models::IBackgroundJobSource> source,
                         std::shared_ptr<base::ILogger> logger,
                         std::shared_ptr<device::BackgroundTaskScheduler> scheduler);

    // Before the application finishes launching.
    void RegisterJobs();
    // At any time after RegisterJobs, again to submit the jobs anew.
    void ScheduleJobs();
    // The launch handler. Any thread.
    void HandleTask(std::shared_ptr<device::BackgroundTask> task);

private:
    std::vector<std::shared_ptr<models::IBackgroundJob>> Jobs() const;

    std::shared_ptr<models::IBackgroundJobSource> source_;
    std::shared_ptr<base::ILogger> logger_;
    std::shared_ptr<device::BackgroundTaskScheduler> scheduler_;
};

} // namespace tavlo::deviceservices
