/*
 * Runs the guide synchronisation, from a background timer or on a caller's request. A tick starts
 * RunAsync on the task pool; RunLockedAsync lets one run through at a time, and RunCoreAsync picks
 * the subjects, fetches their entries in batches, stores them and saves the status record. State
 * is shared by these steps: it is set through the main thread dispatcher and then copied into the
 * record. Two mutexes guard the timer, and a tick takes the Timer's own before timerMutex_, an
 * order that StopTimer has to respect.
 */
#include "core/viewmodels/screens/PeriodicSyncService.h"

#include "core/models/StatusRecordFields.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/SystemDelaySource.h"
#include "platform/async/TaskPool.h"

#include <algorithm>
#include <exception>

namespace tavlo::viewmodels {

namespace {

constexpr const char* kTag = "guide";

// The run's window around its start time.
constexpr double kWindowDaysBefore = 2;
constexpr double kWindowDaysAfter = 4;

} // namespace

// Calls its tick until disposed. Dispose waits for a tick in progress, so after it returns the
// owner is never called again.
class PeriodicSyncService::Timer {
public:
    explicit Timer(std::function<void()> tick) : tick_(std::move(tick)) {}

    void Fire()
    {
        // The tick runs under the mutex, which is what makes Dispose wait for it. It must
        // therefore be short and must not dispose this timer itself, since the mutex is not
        // recursive.
        std::lock_guard lock(mutex_);
        if (tick_)
            tick_();
    }
    void Dispose()
    {
        std::lock_guard lock(mutex_);
        tick_ = nullptr;
    }

    static async::Task<void> RunAsync(std::shared_ptr<Timer> timer,
                                      std::shared_ptr<async::IDelaySource> delays,
                                      base::TimeSpan firstDelay, base::TimeSpan period,
                                      async::CancellationToken token)
    {
        // The loop holds the Timer and not the service, so a waiting timer does not keep the
        // service alive. It has no exit of its own and ends only by an exception, such as one from
        // a cancelled delay. A tick starts a run without waiting for it: with the default timings
        // ticks come about 3 seconds, 1 hour 3 seconds and 2 hours 3 seconds after the start.
        co_await delays->DelayAsync(firstDelay, token);
        for (;;) {
            timer->Fire();
            co_await delays->DelayAsync(period, token);
        }
    }

private:
    std::mutex mutex_;
    std::function<void()> tick_;
};

PeriodicSyncService::PeriodicSyncService(
    std::shared_ptr<ISyncEntrySource> syncEntrySource,
    std::shared_ptr<ISyncEntryStore> syncEntryStore,
    std::shared_ptr<ISyncSubjectSource> subjectSource,
    std::shared_ptr<ISyncStatusReader> statusReader,
    std::shared_ptr<ISyncStatusWriter> statusWriter,
    std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::IDialogService> dialogService,
    std::shared_ptr<app::TextService> textService,
    std::shared_ptr<mvvm::IMainThreadDispatcher> mainThreadDispatcher,
    std::shared_ptr<base::IClock> clock, PeriodicSyncTimings timings,
    std::shared_ptr<async::IDelaySource> delaySource)
    : syncEntrySource_(std::move(syncEntrySource)), syncEntryStore_(std::move(syncEntryStore)),
      subjectSource_(std::move(subjectSource)), statusReader_(std::move(statusReader)),
      statusWriter_(std::move(statusWriter)),
      logger_(loggerFactory->CreateLogger("PeriodicSyncService")),
      dialogService_(std::move(dialogService)), textService_(std::move(textService)),
      mainThreadDispatcher_(std::move(mainThreadDispatcher)), clock_(std::move(clock)),
      timings_(timings),
      delaySource_(delaySource ? std::move(delaySource) : async::SystemDelaySource::Instance())
{
    // No shared_ptr owns the object yet. A tick that came this early would find weak_from_this
    // empty and do nothing; the first delay leaves time for the owner to be set.
    StartTimer();
}

PeriodicSyncService::~PeriodicSyncService()
{
    // The tick holds a plain pointer to this object, so the timer has to be disposed before the
    // members go.
    StopTimer();
}

void PeriodicSyncService::SetState(SyncRunState value)
{
    SetProperty(state_, value, "State");
    stateChanged_.Raise(this, value);
}

async::Task<void> PeriodicSyncService::RunAsync(std::optional<base::Guid> scope,
                                                async::CancellationToken token)
{
    co_await RunLockedAsync(scope, token);
}

void PeriodicSyncService::StartTimer()
{
    std::lock_guard lock(timerMutex_);
    // A stopped source stays stopped, so a restart after StopTimer needs a new one.
    timerCancellation_ = async::CancellationTokenSource();
    auto tick = [this] { OnTimerTick(); };
    timer_ = std::make_shared<Timer>(std::move(tick));
    auto loop = Timer::RunAsync(timer_, delaySource_, timings_.FirstDelay, timings_.Period,
                                timerCancellation_.get_token());
    async::FireAndForget(async::TaskPool::Instance().GetExecutor(), std::move(loop), logger_);
}

void PeriodicSyncService::EnsureTimerStarted()
{
    {
        std::lock_guard lock(timerMutex_);
        if (timer_)
            return;
    }
    // The lock is given up before this call because StartTimer takes the same non-recursive mutex.
    StartTimer();
}

void PeriodicSyncService::StopTimer()
{
    std::shared_ptr<Timer> timer;
    {
        std::lock_guard lock(timerMutex_);
        timerCancellation_.request_stop();
        timer = std::move(timer_);
        timer_.reset();
    }
    // Disposed outside timerMutex_: a tick in progress holds the Timer's mutex and takes
    // timerMutex_ in OnTimerTick, so waiting for it with timerMutex_ held would deadlock. A second
    // stop finds no timer and skips this.
    if (timer)
        timer->Dispose();
}

bool PeriodicSyncService::IsTimerRunning() const
{
    std::lock_guard lock(timerMutex_);
    return timer_ != nullptr;
}

void PeriodicSyncService::OnTimerTick()
{
    // Null while the service is being destroyed (or when no shared_ptr owns it).
    auto self = weak_from_this().lock();
    if (!self)
        return;
    async::CancellationToken token;
    {
        // The token is copied under the lock because StartTimer replaces the source. After
        // StopTimer the copy reports the stop to the run.
        std::lock_guard lock(timerMutex_);
        token = timerCancellation_.get_token();
    }
    // The service and the token are parameters, not captures: parameters live in the coroutine's
    // frame until the run ends, while captures would die with this lambda when the function
    // returns. The service thus stays alive during a timer run.
    auto run = [](std::shared_ptr<PeriodicSyncService> service,
                  async::CancellationToken runToken) -> async::Task<void> {
        co_await service->RunAsync(std::nullopt, runToken);
    };
    // A failed run is logged by FireAndForget and never ends the process.
    async::FireAndForget(async::TaskPool::Instance().GetExecutor(), run(self, token), logger_);
}

async::Task<void> PeriodicSyncService::SetStateOnMainAsync(SyncRunState value)
{
    // RunCoreAsync reads State() after awaiting this, so it relies on the assignment having been
    // made by then.
    auto action = [this, value] { SetState(value); };
    co_await mainThreadDispatcher_->ExecuteOnMainThreadAsync(std::move(action));
}

async::Task<void> PeriodicSyncService::RunLockedAsync(std::optional<base::Guid> scope,
                                                      async::CancellationToken token)
{
    // The wait takes no token, so a cancelled run may still wait here for up to LockWait.
    const bool acquired = co_await runLock_.WaitAsync(timings_.LockWait);
    if (!acquired) {
        logger_->Info("{}: the previous run still holds the lock; this run is skipped", kTag);
        co_return;
    }
    if (State() == SyncRunState::Updating) {
        logger_->Info("{}: a run is already updating; this run is skipped", kTag);
        // The lock is already held on this path. Without the release, later runs would each give
        // up after LockWait.
        runLock_.Release();
        co_return;
    }
    // The exception is kept so that success and failure share one release, and the lock is free
    // before the caller sees the failure.
    std::exception_ptr failure;
    try {
        co_await RunCoreAsync(scope, token);
    } catch (...) {
        failure = std::current_exception();
    }
    runLock_.Release();
    if (failure)
        std::rethrow_exception(failure);
}

async::Task<void> PeriodicSyncService::RunCoreAsync(std::optional<base::Guid> scope,
                                                    async::CancellationToken token)
{
    logger_->Info("{}: run started", kTag);
    // Clears a Failed state left by the run before. This and the status read stand outside the try
    // block, so a failure here goes to the caller with nothing fetched or saved.
    co_await SetStateOnMainAsync(SyncRunState::Idle);
    auto stored = co_await statusReader_->GetStatusAsync(kStatusKind, token);
    models::ServiceRecordA record;
    if (stored) {
        record = std::move(*stored);
    } else {
        // With no stored record a new one is started, and it needs the kind under which the next
        // run looks for it.
        models::StatusKind(record) = kStatusKind;
    }

    std::exception_ptr caught;
    try {
        // Read once, so that the choice of subjects and the window of every batch rest on the same
        // moment. With no subjects the state stays Idle and nothing is fetched, but the record is
        // still saved below with a new UpdatedAt.
        const base::DateTime now = clock_->UtcNow();
        auto subjects = co_await subjectSource_->GetSubjectsAsync(now, scope, token);
        if (!subjects.empty()) {
            co_await SetStateOnMainAsync(SyncRunState::Updating);
            // Saved before the first fetch, so the stored status reads 1 while the run works. The
            // writer's answer replaces the record, and the final save builds on it.
            models::Status(record) = static_cast<std::int32_t>(State());
            auto saved = co_await statusWriter_->SaveStatusAsync(record, token, true);
            record = std::move(saved);
            logger_->Info("{}: updating the entries of {} items", kTag, subjects.size());
            // 250 subjects fit one batch and show no toast; 251 need a second batch and show it.
            if (subjects.size() > kBatchSize) {
                auto text = textService_->GetText(std::nullopt, std::nullopt, kLongRunTextKey);
                auto dialogs = dialogService_;
                auto toast = [dialogs, text] { dialogs->Toast(text, std::nullopt); };
                // Dialogs belong to the main thread; timer runs come from the pool.
                co_await mainThreadDispatcher_->ExecuteOnMainThreadAsync(std::move(toast));
            }
            std::vector<SyncEntry> entries;
            // A run started on Wednesday at noon asks for Monday noon to Sunday noon.
            const auto windowStart = now - base::TimeSpan::FromDays(kWindowDaysBefore);
            const auto windowEnd = now + base::TimeSpan::FromDays(kWindowDaysAfter);
            // 600 subjects give the ranges 0 to 250, 250 to 500 and 500 to 600, the end being
            // exclusive; std::min cuts the last one short.
            for (std::size_t start = 0; start < subjects.size(); start += kBatchSize) {
                const auto end = std::min(subjects.size(), start + kBatchSize);
                std::vector<SyncSubject> batch(subjects.begin() +
                                                   static_cast<std::ptrdiff_t>(start),
                                               subjects.begin() + static_cast<std::ptrdiff_t>(end));
                auto result = co_await syncEntrySource_->FetchEntriesAsync(
                    std::move(batch), windowStart, windowEnd, token);
                // A batch without an answer or without data adds no entries and does not fail the
                // run.
                if (result && result->Data) {
                    for (auto& group : *result->Data)
                        for (auto& entry : group.second)
                            entries.push_back(std::move(entry));
                }
            }
            logger_->Info("{}: fetched {} entries", kTag, entries.size());
            // Counted before the move, after which the vector's size can't be relied on.
            const auto entryCount = entries.size();
            // Reached only when every batch has been fetched, so an exception in any of them
            // leaves the entry store untouched by this run.
            co_await syncEntryStore_->StoreEntriesAsync(std::move(entries), token);
            logger_->Info("{}: stored {} entries of {} items", kTag, entryCount, subjects.size());
            co_await SetStateOnMainAsync(SyncRunState::Idle);
        }
    } catch (...) {
        // A handler cannot contain co_await, so the exception is carried out of it and dealt with
        // below. Cancellation that arrives as an exception ends in Failed too.
        caught = std::current_exception();
    }

    std::exception_ptr failed;
    if (caught) {
        try {
            logger_->Error(caught, "guide: the run failed");
            co_await SetStateOnMainAsync(SyncRunState::Failed);
        } catch (...) {
            // A failure to set the state is held back until the status record has been saved.
            failed = std::current_exception();
        }
    }

    // Writes 0 after a finished run or one without subjects, and 2 once Failed has been set. An
    // exception from this save leaves through RunLockedAsync, which releases the lock first.
    models::Status(record) = static_cast<std::int32_t>(State());
    record.UpdatedAt = clock_->UtcNow();
    auto saved = co_await statusWriter_->SaveStatusAsync(record, token, true);
    record = std::move(saved);
    logger_->Info("{}: run ended", kTag);
    if (failed)
        std::rethrow_exception(failed);
}

const mvvm::PropertyRegistry& PeriodicSyncService::Properties() const
{
    static const auto registry = mvvm::PropertyRegistry::Extending(NotifyObject::Properties())
                                     .Add("State", &PeriodicSyncService::State);
    return registry;
}

} // namespace tavlo::viewmodels
