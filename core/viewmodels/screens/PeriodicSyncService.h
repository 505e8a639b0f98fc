#pragma once

#include "core/app/texts/TextService.h"
#include "core/viewmodels/screens/SyncServices.h"
#include "platform/async/AsyncLock.h"
#include "platform/async/IDelaySource.h"
#include "platform/base/Clock.h"
#include "platform/base/Event.h"
#include "platform/base/Logger.h"
#include "platform/base/TimeSpan.h"
#include "platform/mvvm/IDialogService.h"
#include "platform/mvvm/IMainThreadDispatcher.h"
#include "platform/mvvm/NotifyObject.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace tavlo::viewmodels {

enum class SyncRunState : std::int32_t { Idle = 0, Updating = 1, Failed = 2 };

// The spans of the synchronisation. The defaults are the product's.
struct PeriodicSyncTimings {
    // The first timer-driven run starts this long after the timer.
    base::TimeSpan FirstDelay = base::TimeSpan::FromSeconds(3);
    base::TimeSpan Period = base::TimeSpan::FromHours(1);
    // How long a run waits for the one before it.
    base::TimeSpan LockWait = base::TimeSpan::FromSeconds(2);
};

// Keeps the guide entries of the playlist items up to date in the background: a timer starts a
// run shortly after construction and then every period, and callers may start one for a scope.
// A run fetches the entries of its subjects in batches of 250 for a window from two days before
// to four days after its start, stores them in one call and records the outcome in the status
// record of kind 0. Runs are serialised by a single-entry lock. State changes made by a run are
// applied on the main thread (PropertyChanged and StateChanged are raised there). RunAsync may
// be called from any thread; the object must be owned by a std::shared_ptr for timer runs. The
// timer waits on `delaySource` (the machine's clock when none is given).
class PeriodicSyncService : public mvvm::NotifyObject,
                            public std::enable_shared_from_this<PeriodicSyncService> {
public:
    static constexpr std::size_t kBatchSize = 250;
    static constexpr std::int32_t kStatusKind = 0;
    // The key of the toast shown before a run of more than one batch.
    static constexpr const char* kLongRunTextKey = "GuideSyncManyChannels";

    PeriodicSyncService(std::shared_ptr<ISyncEntrySource> syncEntrySource,
                        std::shared_ptr<ISyncEntryStore> syncEntryStore,
                        std::shared_ptr<ISyncSubjectSource> subjectSource,
                        std::shared_ptr<ISyncStatusReader> statusReader,
                        std::shared_ptr<ISyncStatusWriter> statusWriter,
                        std::shared_ptr<base::ILoggerFactory> loggerFactory,
                        std::shared_ptr<mvvm::IDialogService> dialogService,
                        std::shared_ptr<app::TextService> textService,
                        std::shared_ptr<mvvm::IMainThreadDispatcher> mainThreadDispatcher,
                        std::shared_ptr<base::IClock> clock, PeriodicSyncTimings timings = {},
                        std::shared_ptr<async::IDelaySource> delaySource = nullptr);
    ~PeriodicSyncService() override;

    SyncRunState State() const { return state_.load(); }
    // Raises PropertyChanged only on a change, StateChanged on every assignment.
    void SetState(SyncRunState value);
    base::Event<const PeriodicSyncService*, SyncRunState>& StateChanged() { return stateChanged_; }

    // Runs once the previous run is done; gives up (logged) when that takes longer than the
    // lock wait, and does nothing while a run is updating. Failures of the fetch and store
    // steps end in State Failed; failures of the status record reach the caller.
    async::Task<void> RunAsync(std::optional<base::Guid> scope, async::CancellationToken token);

    void StartTimer();
    void EnsureTimerStarted();
    // Stops the timer and cancels the runs it started.
    void StopTimer();
    bool IsTimerRunning() const;

    const mvvm::PropertyRegistry& Properties() const override;

private:
    class Timer;

    async::Task<void> RunLockedAsync(std::optional<base::Guid> scope,
                                     async::CancellationToken token);
    async::Task<void> RunCoreAsync(std::optional<base::Guid> scope, async::CancellationToken token);
    async::Task<void> SetStateOnMainAsync(SyncRunState value);
    void OnTimerTick();

    async::AsyncLock runLock_;
    std::shared_ptr<ISyncEntrySource> syncEntrySource_;
    std::shared_ptr<ISyncEntryStore> syncEntryStore_;
    std::shared_ptr<ISyncSubjectSource> subjectSource_;
    std::shared_ptr<ISyncStatusReader> statusReader_;
    std::shared_ptr<ISyncStatusWriter> statusWriter_;
    std::shared_ptr<base::ILogger> logger_;
    std::shared_ptr<mvvm::IDialogService> dialogService_;
    std::shared_ptr<app::TextService> textService_;
    std::shared_ptr<mvvm::IMainThreadDispatcher> mainThreadDispatcher_;
    std::shared_ptr<base::IClock> clock_;
    PeriodicSyncTimings timings_;
    std::shared_ptr<async::IDelaySource> delaySource_;

    mutable std::mutex timerMutex_;
    async::CancellationTokenSource timerCancellation_;
    std::shared_ptr<Timer> timer_;

    base::Event<const PeriodicSyncService*, SyncRunState> stateChanged_;
    std::atomic<SyncRunState> state_{SyncRunState::Idle};
};

} // namespace tavlo::viewmodels
