/*
 * Awaits queued work items one by one on a background loop, logging the start, end and any failure
 * of each. Enqueue and Stop change the shared State and stop its wake source, which cuts the
 * loop's idle pause short. The loop shares ownership of State, so it can finish its current item
 * after the processor is gone.
 */
#include "net/QueuedTaskProcessor.h"

#include "platform/async/FireAndForget.h"
#include "platform/async/SystemDelaySource.h"
#include "platform/async/TaskPool.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>

namespace tavlo::net {

struct QueuedTaskProcessor::State {
    std::shared_ptr<base::ILogger> logger;
    std::shared_ptr<async::IDelaySource> delaySource;
    std::mutex mutex;
    std::deque<WorkItem> queue;
    // Renewed on each pass, as a stopped source cannot be used again; read and replaced under the
    // mutex.
    std::stop_source wake;
    std::atomic<bool> stop = false;
    // True from construction, before the loop has had its first turn, until the loop has ended.
    std::atomic<bool> running = true;
};

namespace {

using ProcessorState = QueuedTaskProcessor::State;

// Stop is checked between items only, so it never interrupts the one being awaited.
async::Task<void> ProcessAsync(std::shared_ptr<ProcessorState> state)
{
    while (!state->stop) {
        std::optional<QueuedTaskProcessor::WorkItem> item;
        std::stop_token wakeToken;
        bool stopping = false;
        {
            std::lock_guard lock(state->mutex);
            // Read under the lock: a Stop before this point is seen here, a later one stops the
            // new wake source, so the idle wait below never misses it.
            stopping = state->stop;
            if (!stopping && !state->queue.empty()) {
                item.emplace(std::move(state->queue.front()));
                state->queue.pop_front();
            }
            state->wake = std::stop_source();
            wakeToken = state->wake.get_token();
        }
        if (stopping)
            break;
        if (!item) {
            try {
                co_await state->delaySource->DelayAsync(base::TimeSpan::FromMilliseconds(100.0),
                                                        wakeToken);
            } catch (const async::OperationCanceledError&) {
                // Woken by Enqueue or Stop.
            }
            // Goes back to the queue whether the pause ran out or was cut short.
            continue;
        }
        // Measured from the item's turn, so time spent in the queue is not counted.
        const auto started = std::chrono::steady_clock::now();
        const auto id = item->Id.value_or(base::Guid::Empty()).ToString();
        const std::string name = item->Second ? *item->Second : QueuedTaskProcessor::kUnnamed;
        state->logger->Info("work item {} ({}) started", id, name);
        std::exception_ptr failure;
        try {
            // An item without a task is not awaited, but still gets its start and end lines.
            if (item->First.valid())
                co_await std::move(item->First);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            state->logger->Error(failure, "work item " + id + " (" + name + ") failed");
        // The cast cuts fractions off: 1.9 ms is logged as 1.
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
        state->logger->Info("work item {} ({}) ended after {} ms", id, name, elapsed.count());
    }
    state->running = false;
}

} // namespace

QueuedTaskProcessor::QueuedTaskProcessor(std::shared_ptr<base::ILogger> logger,
                                         std::shared_ptr<async::IDelaySource> delaySource)
    : state_(std::make_shared<State>())
{
    state_->logger = std::move(logger);
    state_->delaySource =
        delaySource ? std::move(delaySource) : async::SystemDelaySource::Instance();
    // Comes last because the loop may read the logger and the delay source at once.
    async::FireAndForget(async::TaskPool::Instance().GetExecutor(), ProcessAsync(state_),
                         state_->logger);
}

QueuedTaskProcessor::~QueuedTaskProcessor()
{
    Stop();
}

// Adding and waking under one lock means the loop either finds the item or has its pause ended.
// After a Stop the item is still accepted but not awaited.
void QueuedTaskProcessor::Enqueue(WorkItem item)
{
    std::lock_guard lock(state_->mutex);
    state_->queue.push_back(std::move(item));
    state_->wake.request_stop();
}

// The flag is set before wake is stopped, so a loop woken by it finds the flag already true.
// Returns without waiting for the loop, and may be called again, as the destructor does.
void QueuedTaskProcessor::Stop()
{
    state_->stop = true;
    std::lock_guard lock(state_->mutex);
    state_->wake.request_stop();
}

bool QueuedTaskProcessor::IsRunningForTesting() const
{
    return state_->running;
}

} // namespace tavlo::net
