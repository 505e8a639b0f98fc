/*
 * Connects the application's background jobs to the system's task scheduler. RegisterJobs gives
 * the scheduler a handler for each job's identifier and ScheduleJobs submits a request under the
 * same identifier. When the scheduler starts a task, the handler leads to HandleTask, which looks
 * the job up again and runs it on the task pool through RunJob. The job list is fetched anew from
 * the source at each of these steps, so a job switched off in between is no longer found.
 */
#include "core/deviceservices/BackgroundJobManager.h"

#include "platform/async/FireAndForget.h"
#include "platform/async/TaskPool.h"

#include <stdexcept>

namespace tavlo::deviceservices {

namespace {

// Takes its shared pointers by value, so the coroutine keeps job, task and stop source alive after
// HandleTask has returned and does not need the manager.
async::Task<void> RunJob(std::shared_ptr<models::IBackgroundJob> job,
                         std::shared_ptr<device::BackgroundTask> task,
                         std::shared_ptr<std::stop_source> stop,
                         std::shared_ptr<base::ILogger> logger)
{
    bool success = false;
    const auto token = stop->get_token();
    if (!token.stop_requested()) {
        try {
            const bool answered = co_await job->ExecuteAsync(token);
            // A job that answers true after a stop was requested still counts as not done.
            success = answered && !token.stop_requested();
        } catch (const async::OperationCanceledError&) {
            logger->Debug("Background task '{}' was cancelled", task->Identifier());
        } catch (...) {
            logger->Error(std::current_exception(),
                          "Background task '" + task->Identifier() + "' failed");
        }
    }
    // Reached whether the job finished, was cancelled, failed or never began, so the scheduler
    // gets an answer each time.
    task->SetTaskCompleted(success);
    logger->Info("Background task '{}' ended ({})", task->Identifier(),
                 success ? "done" : "not done");
}

} // namespace

BackgroundJobManager::BackgroundJobManager(
    std::shared_ptr<models::IBackgroundJobSource> source, std::shared_ptr<base::ILogger> logger,
    std::shared_ptr<device::BackgroundTaskScheduler> scheduler)
    : source_(std::move(source)), logger_(std::move(logger)), scheduler_(std::move(scheduler))
{
    if (!source_ || !logger_ || !scheduler_)
        throw std::invalid_argument("BackgroundJobManager needs a job source, a logger and the "
                                    "background task scheduler");
}

std::vector<std::shared_ptr<models::IBackgroundJob>> BackgroundJobManager::Jobs() const
{
    std::vector<std::shared_ptr<models::IBackgroundJob>> jobs;
    for (auto& job : source_->GetJobs(kScheduledJobKind, true)) {
        if (!job || !job->IsEnabled())
            continue;
        const auto identifier = job->Identifier();
        // The identifier is the only link between a job and its task; without one the job could be
        // neither registered nor matched.
        if (!identifier || identifier->empty()) {
            logger_->Warning("A scheduled background job has no identifier and is left out");
            continue;
        }
        jobs.push_back(std::move(job));
    }
    return jobs;
}

void BackgroundJobManager::RegisterJobs()
{
    // The scheduler may keep the handler longer than the manager lives, so it holds no owning
    // pointer. This needs a manager owned by a shared_ptr; otherwise the weak pointer is empty and
    // each task ends as not done.
    std::weak_ptr<BackgroundJobManager> weakSelf = weak_from_this();
    for (const auto& job : Jobs()) {
        const auto identifier = *job->Identifier();
        const bool accepted =
            scheduler_->Register(identifier, [weakSelf](std::shared_ptr<device::BackgroundTask> t) {
                if (auto self = weakSelf.lock())
                    self->HandleTask(std::move(t));
                else
                    t->SetTaskCompleted(false);
            });
        if (accepted)
            logger_->Info("Registered background task '{}'", identifier);
        else
            logger_->Warning("The scheduler refused to register background task '{}'", identifier);
    }
}

void BackgroundJobManager::ScheduleJobs()
{
    for (const auto& job : Jobs()) {
        device::BackgroundTaskRequest request;
        request.Identifier = *job->Identifier();
        request.EarliestBeginDate = job->EarliestStart();
        request.RequiresNetworkConnectivity = false;
        request.RequiresExternalPower = false;
        // Caught per job, so one refused request does not keep the later ones from being
        // submitted.
        try {
            scheduler_->Submit(request);
            logger_->Info("Scheduled background task '{}'", request.Identifier);
        } catch (const std::exception& error) {
            logger_->Warning("Background task '{}' could not be scheduled: {}", request.Identifier,
                             error.what());
        }
    }
}

void BackgroundJobManager::HandleTask(std::shared_ptr<device::BackgroundTask> task)
{
    std::shared_ptr<models::IBackgroundJob> match;
    for (auto& job : Jobs()) {
        // If two jobs share an identifier, the first in the source's order is run.
        if (job->Identifier() == task->Identifier()) {
            match = std::move(job);
            break;
        }
    }
    if (!match) {
        logger_->Warning("No background job matches task '{}'", task->Identifier());
        task->SetTaskCompleted(false);
        return;
    }
    auto stop = std::make_shared<std::stop_source>();
    // The task holds this handler, so an owning pointer inside it would form a cycle and the task
    // would never be freed.
    std::weak_ptr<device::BackgroundTask> weakTask = task;
    task->SetExpirationHandler([stop, weakTask] {
        stop->request_stop();
        if (auto expired = weakTask.lock())
            expired->SetTaskCompleted(false);
    });
    // Started without waiting, so the scheduler's callback returns at once and the job reports its
    // end through the task.
    async::FireAndForget(async::TaskPool::Instance().GetExecutor(),
                         RunJob(std::move(match), task, stop, logger_), logger_);
}

} // namespace tavlo::deviceservices
