/*
 * Holds background task requests until they are due, then runs the handler registered for each on
 * the task pool and expires launches that outlast their time limit. A handler has to be registered
 * before its request is submitted, and registration closes with FinishLaunching. From there a
 * request moves from the pending map to the running list, which it leaves once a later pass finds
 * it completed or overdue. Passes come from the poll loop or from a direct RunDueTasks call, and
 * both work on one mutex-guarded state.
 */
#include "platform/device/BackgroundTaskScheduler.h"

#include "platform/async/FireAndForget.h"
#include "platform/async/SystemDelaySource.h"
#include "platform/async/TaskPool.h"
#include "platform/base/Logger.h"

#include <map>
#include <mutex>

namespace tavlo::device {

namespace {

// The deadline is the launch time plus the time limit, in the scheduler clock's UTC time. A
// completed launch stays listed until the next ExpireOverdue.
struct Launch {
    std::shared_ptr<BackgroundTask> task;
    base::DateTime deadline;
};

} // namespace

struct BackgroundTaskScheduler::State : std::enable_shared_from_this<State> {
    std::shared_ptr<base::IClock> clock;
    std::shared_ptr<async::IDelaySource> delaySource;
    Options options;

    // Guards the maps, the running list, the launching flag and `poll`. The clock, delay source
    // and options are set in the constructor and not changed afterwards, so Start reads them
    // without it.
    mutable std::mutex mutex;
    std::map<std::string, LaunchHandler> handlers;
    // Holds at most one request per identifier. Each key also exists in `handlers`, because Submit
    // checks for it and no handler is ever removed; RunDue's `at` relies on this.
    std::map<std::string, BackgroundTaskRequest> pending;
    std::vector<Launch> running;
    bool launchingFinished = false;
    // Stops the poll loop; null while the scheduler is not started.
    std::shared_ptr<async::CancellationTokenSource> poll;

    std::size_t RunDue();
    void ExpireOverdue(bool all);
    // The loop holds the state weakly, so a scheduler that goes away is not kept alive by it.
    static async::Task<void> PollAsync(std::weak_ptr<State> weakState,
                                       std::shared_ptr<async::IDelaySource> delays,
                                       base::TimeSpan interval, async::CancellationToken token);
};

std::size_t BackgroundTaskScheduler::State::RunDue()
{
    // Filled under the lock but posted after it is released, so a handler can call back into the
    // scheduler, for example to submit its next request.
    std::vector<std::pair<std::shared_ptr<BackgroundTask>, LaunchHandler>> launches;
    {
        std::lock_guard lock(mutex);
        const auto now = clock->UtcNow();
        for (auto it = pending.begin(); it != pending.end();) {
            const auto& request = it->second;
            // A request without a date is due at once, and one dated exactly now is due too.
            if (request.EarliestBeginDate && request.EarliestBeginDate->ToUniversalTime() > now) {
                ++it;
                continue;
            }
            auto task = std::make_shared<BackgroundTask>(request.Identifier);
            // The time limit counts from here, not from when the pool gets to the handler.
            running.push_back(Launch{task, now + options.TimeLimit});
            launches.emplace_back(task, handlers.at(request.Identifier));
            // `request` refers into this map entry, so the erase has to come after its last use.
            it = pending.erase(it);
        }
    }
    for (auto& [task, handler] : launches) {
        async::TaskPool::Instance().Post([task, handler] {
            try {
                handler(task);
            } catch (const std::exception& error) {
                base::FallbackLogger("BackgroundTaskScheduler")
                    ->Error("The launch handler of background task '{}' failed: {}",
                            task->Identifier(), error.what());
                // Ends the task as failed, unless the handler had already reported an outcome
                // before throwing, since the first report stands.
                task->SetTaskCompleted(false);
            }
        });
    }
    return launches.size();
}

void BackgroundTaskScheduler::State::ExpireOverdue(bool all)
{
    std::vector<std::shared_ptr<BackgroundTask>> overdue;
    {
        std::lock_guard lock(mutex);
        const auto now = clock->UtcNow();
        std::erase_if(running, [&](const Launch& launch) {
            if (launch.task->IsCompleted())
                return true;
            // With a limit of 30 seconds, a launch at 12:00:00 is overdue in the first pass at or
            // after 12:00:30.
            if (all || launch.deadline <= now) {
                overdue.push_back(launch.task);
                return true;
            }
            return false;
        });
    }
    // Runs without the lock because expiration handlers may call the scheduler. A task that
    // completed in the meantime is left alone by Expire itself.
    for (auto& task : overdue)
        task->Expire();
}

async::Task<void>
BackgroundTaskScheduler::State::PollAsync(std::weak_ptr<State> weakState,
                                          std::shared_ptr<async::IDelaySource> delays,
                                          base::TimeSpan interval, async::CancellationToken token)
{
    for (;;) {
        // The wait comes first, so the first pass happens one interval after Start.
        co_await delays->DelayAsync(interval, token);
        auto state = weakState.lock();
        if (!state)
            co_return;
        // Expiring before launching means a new launch is not checked against its deadline until a
        // later pass.
        state->ExpireOverdue(false);
        state->RunDue();
    }
}

BackgroundTaskScheduler::BackgroundTaskScheduler(std::shared_ptr<base::IClock> clock,
                                                 Options options,
                                                 std::shared_ptr<async::IDelaySource> delaySource)
    : state_(std::make_shared<State>())
{
    if (!clock)
        throw std::invalid_argument("BackgroundTaskScheduler needs a clock");
    if (options.PollInterval.Ticks() <= 0)
        throw std::invalid_argument("the poll interval of the background task scheduler must be "
                                    "positive");
    state_->clock = std::move(clock);
    state_->delaySource =
        delaySource ? std::move(delaySource) : async::SystemDelaySource::Instance();
    state_->options = options;
}

BackgroundTaskScheduler::~BackgroundTaskScheduler()
{
    Stop();
}

std::shared_ptr<BackgroundTaskScheduler> BackgroundTaskScheduler::Shared()
{
    static const auto shared = [] {
        auto scheduler =
            std::make_shared<BackgroundTaskScheduler>(std::make_shared<base::SystemClock>());
        scheduler->Start();
        return scheduler;
    }();
    return shared;
}

bool BackgroundTaskScheduler::Register(const std::string& identifier, LaunchHandler handler)
{
    std::lock_guard lock(state_->mutex);
    // A second registration is refused and the first handler stays in place.
    if (identifier.empty() || !handler || state_->launchingFinished ||
        state_->handlers.contains(identifier))
        return false;
    state_->handlers.emplace(identifier, std::move(handler));
    return true;
}

void BackgroundTaskScheduler::FinishLaunching()
{
    std::lock_guard lock(state_->mutex);
    state_->launchingFinished = true;
}

void BackgroundTaskScheduler::Submit(BackgroundTaskRequest request)
{
    std::lock_guard lock(state_->mutex);
    if (!state_->handlers.contains(request.Identifier))
        throw BackgroundTaskSchedulerError("no launch handler is registered for background task '" +
                                           request.Identifier + "'");
    // The key is a copy of its own, so moving the request cannot disturb it.
    auto identifier = request.Identifier;
    // Replaces a request still pending under this identifier; a launch already running is
    // unaffected.
    state_->pending.insert_or_assign(std::move(identifier), std::move(request));
}

void BackgroundTaskScheduler::Cancel(const std::string& identifier)
{
    // Only a pending request is withdrawn; a running launch continues, and an unknown identifier
    // changes nothing.
    std::lock_guard lock(state_->mutex);
    state_->pending.erase(identifier);
}

void BackgroundTaskScheduler::CancelAll()
{
    std::lock_guard lock(state_->mutex);
    state_->pending.clear();
}

std::vector<BackgroundTaskRequest> BackgroundTaskScheduler::PendingTaskRequests() const
{
    std::lock_guard lock(state_->mutex);
    std::vector<BackgroundTaskRequest> requests;
    for (const auto& [identifier, request] : state_->pending)
        requests.push_back(request);
    return requests;
}

std::size_t BackgroundTaskScheduler::RunDueTasks()
{
    // Does the same pass as the poll loop, so it also works on a scheduler that was never started.
    state_->ExpireOverdue(false);
    return state_->RunDue();
}

void BackgroundTaskScheduler::ExpireAll()
{
    state_->ExpireOverdue(true);
}

std::size_t BackgroundTaskScheduler::RunningTaskCount() const
{
    std::lock_guard lock(state_->mutex);
    std::size_t count = 0;
    // Completed launches may still be listed here, so they are skipped rather than counted.
    for (const auto& launch : state_->running)
        if (!launch.task->IsCompleted())
            ++count;
    return count;
}

void BackgroundTaskScheduler::Start()
{
    async::CancellationToken token;
    {
        std::lock_guard lock(state_->mutex);
        // A set `poll` means a loop was already started, so a repeated Start does not add a second
        // one.
        if (state_->poll)
            return;
        state_->poll = std::make_shared<async::CancellationTokenSource>();
        token = state_->poll->get_token();
    }
    // Stop ends the loop through its token; that cancellation is logged at debug level only.
    async::FireAndForget(
        async::TaskPool::Instance().GetExecutor(),
        State::PollAsync(state_, state_->delaySource, state_->options.PollInterval, token));
}

void BackgroundTaskScheduler::Stop()
{
    std::lock_guard lock(state_->mutex);
    if (state_->poll) {
        state_->poll->request_stop();
        // Clearing the source lets a later Start create a new one. Pending requests and running
        // launches are kept.
        state_->poll.reset();
    }
}

} // namespace tavlo::device
