/*
 * Drives PeriodicSyncService against a real test database while fakes supply the subjects and the
 * guide entries. A run asks FakeSubjects for subjects, sends them to FakeEntries in batches, hands
 * the gathered entries to the entry store and saves its status through RecordingStatusWriter. The
 * fixture collects the state and property events the service raises, so a test can compare whole
 * sequences and not only the final state. The service's timer waits on manual delays, so a timer
 * run starts only after a test has moved time forward.
 */
#include "ScreenTestSupport.h"

#include "core/data/ProgrammeDataService.h"
#include "core/data/TableQuery.h"
#include "core/viewmodels/screens/PeriodicSyncService.h"
#include "core/viewmodels/stores/GuideEntryStore.h"
#include "core/viewmodels/stores/SyncStatusStore.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/ManualDelaySource.h"
#include "platform/mvvm/MainThreadDispatcher.h"
#include "platform/mvvm/ResultCompletionSource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>

namespace tavlo::viewmodels {
namespace {

using namespace testing;
using DialogKind = mvvm::RecordingDialogService::Kind;

// Gives a different key for each index, such as "channel-0" and "channel-1", so every filled
// subject gets its own entry group.
std::string KeyOf(std::size_t n)
{
    return "channel-" + std::to_string(n);
}

class FakeSubjects : public ISyncSubjectSource {
public:
    std::vector<SyncSubject> Subjects;
    // Null lets GetSubjectsAsync finish without waiting. When set, it holds a run inside the fetch
    // until the test completes it or the run's token is cancelled.
    std::shared_ptr<mvvm::ResultCompletionSource<bool>> Gate;
    // Atomic because a timer run raises it from the pool while the test polls it on the main
    // thread.
    std::atomic<int> CallCount{0};
    std::optional<base::Guid> LastScope;
    base::DateTime LastNow;

    void Fill(std::size_t count)
    {
        Subjects.clear();
        for (std::size_t i = 0; i < count; ++i) {
            SyncSubject subject;
            subject.Text4 = KeyOf(i);
            Subjects.push_back(subject);
        }
    }

    async::Task<std::vector<SyncSubject>> GetSubjectsAsync(base::DateTime now,
                                                           std::optional<base::Guid> scope,
                                                           async::CancellationToken token) override
    {
        LastNow = now;
        LastScope = scope;
        ++CallCount;
        // The local copy keeps the completion source alive while the coroutine is suspended, even
        // if the test changes Gate meanwhile.
        auto gate = Gate;
        if (gate)
            co_await gate->WaitAsync(token);
        // Also covers the path without a gate: a token cancelled before the fetch gives an
        // exception here, not a list of subjects.
        async::ThrowIfCancellationRequested(token);
        co_return Subjects;
    }
};

// One entry per subject, grouped under the subject's key. Chosen batches answer nothing or an
// answer without data.
class FakeEntries : public ISyncEntrySource {
public:
    // Holds one element per fetch, in call order. Its length also numbers the fetches, so it must
    // not be cleared while NoAnswer or NoData are in use.
    std::vector<std::size_t> BatchSizes;
    std::set<std::size_t> NoAnswer;
    std::set<std::size_t> NoData;
    base::DateTime WindowStart;
    base::DateTime WindowEnd;

    async::Task<std::optional<models::OperationResult<SyncEntryGroups>>>
    FetchEntriesAsync(std::vector<SyncSubject> subjects, base::DateTime windowStart,
                      base::DateTime windowEnd, async::CancellationToken) override
    {
        // The count of earlier fetches is the zero-based number of this one. It runs on across
        // several runs of the same fake, so {0} in NoAnswer means the first fetch of the test.
        const std::size_t batch = BatchSizes.size();
        BatchSizes.push_back(subjects.size());
        WindowStart = windowStart;
        WindowEnd = windowEnd;
        std::optional<models::OperationResult<SyncEntryGroups>> result;
        // Returns the empty optional, which is no answer at all. The NoData branch below differs:
        // there an answer exists and carries an error, but no Data.
        if (NoAnswer.count(batch) > 0)
            co_return result;
        result.emplace();
        if (NoData.count(batch) > 0) {
            result->Error = models::ServiceError{"unavailable", "no guide for this batch"};
            co_return result;
        }
        SyncEntryGroups groups;
        for (const auto& subject : subjects) {
            SyncEntry entry;
            entry.Text1 = subject.Text4;
            entry.Text2 = "News";
            // The service's window opens two days before the run, so adding two days puts the
            // entry at the run's own start time, well inside the window.
            entry.Start = windowStart + base::TimeSpan::FromDays(2);
            entry.Stop = entry.Start + base::TimeSpan::FromHours(1);
            // The key is dereferenced unchecked, so every subject needs Text4; Fill sets it. One
            // entry per subject means the stored count equals the number of subjects answered.
            groups.emplace_back(*subject.Text4, std::vector<SyncEntry>{entry});
        }
        result->Data = std::move(groups);
        co_return result;
    }
};

class FailingEntryStore : public ISyncEntryStore {
public:
    async::Task<void> StoreEntriesAsync(std::vector<SyncEntry>, async::CancellationToken) override
    {
        throw std::runtime_error("guide store refused the entries");
        // Never reached, but it makes the function a coroutine. The exception is then kept in the
        // task and appears when the service awaits it, as with a real store, and not at the call.
        co_return;
    }
};

// Forwards to the real status store and keeps the status of each save.
class RecordingStatusWriter : public ISyncStatusWriter {
public:
    explicit RecordingStatusWriter(std::shared_ptr<ISyncStatusWriter> inner)
        : inner_(std::move(inner))
    {}
    // Timer runs save from the pool while the test reads on the main thread.
    std::vector<std::int32_t> Statuses() const
    {
        std::lock_guard lock(mutex_);
        return statuses_;
    }

    async::Task<models::ServiceRecordA> SaveStatusAsync(models::ServiceRecordA record,
                                                        async::CancellationToken token,
                                                        bool notify) override
    {
        {
            // The inner block releases the mutex before the co_await. Held across the suspension,
            // it would block Statuses() for the whole save and might be released on another
            // thread. Recording comes before the real save, so a save that fails later is listed
            // too.
            std::lock_guard lock(mutex_);
            statuses_.push_back(record.Integer1);
        }
        auto inner = inner_;
        auto saved = co_await inner->SaveStatusAsync(std::move(record), token, notify);
        co_return saved;
    }

private:
    std::shared_ptr<ISyncStatusWriter> inner_;
    mutable std::mutex mutex_;
    std::vector<std::int32_t> statuses_;
};

class PeriodicSyncServiceTest : public ::testing::Test {
protected:
    // Builds the service and subscribes to its events. Without an entry store it uses the real
    // GuideEntryStore over the test database. The subscriptions follow construction, so whatever
    // the constructor raises is not in states or notified.
    std::shared_ptr<PeriodicSyncService> Make(PeriodicSyncTimings timings = QuietTimings(),
                                              std::shared_ptr<ISyncEntryStore> entryStore = {})
    {
        if (!entryStore)
            entryStore = std::make_shared<GuideEntryStore>(programmes);
        auto service = std::make_shared<PeriodicSyncService>(
            entries, entryStore, subjects, statusStore, statusWriter, db.logs, dialogs, texts,
            std::make_shared<mvvm::MainThreadDispatcher>(db.logs), db.clock, timings, delays);
        subscriptions.push_back(service->StateChanged().Subscribe(
            [this](const PeriodicSyncService*, SyncRunState state) { states.push_back(state); }));
        subscriptions.push_back(service->PropertyChanged().Subscribe(
            [this](const std::string& name) { notified.push_back(name); }));
        return service;
    }

    // The product's timer; it fires only when a test moves the delays' clock.
    static PeriodicSyncTimings QuietTimings()
    {
        PeriodicSyncTimings timings;
        // Only the wait for the run lock is set here, to 20 ms, because one test sits through it
        // in full. FirstDelay and Period keep their defaults, and the timer tests read them from
        // this value instead of repeating numbers.
        timings.LockWait = base::TimeSpan::FromMilliseconds(20);
        return timings;
    }

    // Waits until the timer loop waits for its next tick, then moves time up to that tick.
    void TickTimer(base::TimeSpan span)
    {
        // The loop must have registered its delay before time moves. If the clock advanced first,
        // the delay would be counted from the later time and the expected tick would not come. A
        // failed assertion leaves only this helper, not the calling test.
        ASSERT_TRUE(PumpUntil([&] { return delays->PendingCount() == 1; }));
        delays->Advance(span);
    }

    std::int64_t StoredEntryCount()
    {
        return data::TableQuery<data::ProgrammeEntity>(db.database->GetConnection()).Count();
    }
    std::optional<models::ServiceRecordA> StoredStatus()
    {
        // Asks the real store and not the recorder, so the tests see what a later reader would
        // get. The result is empty when no status of this kind was saved.
        auto reader = statusStore;
        return Wait(reader->GetStatusAsync(PeriodicSyncService::kStatusKind, {}));
    }

    // Must stay the first member: the initialisers below use its clock, database, mapper and logs.
    // Being first, it is also destroyed last.
    TestDatabase db;
    std::shared_ptr<async::ManualDelaySource> delays =
        std::make_shared<async::ManualDelaySource>(db.clock);
    std::shared_ptr<data::ProgrammeDataService> programmes =
        std::make_shared<data::ProgrammeDataService>(db.database, db.options, db.mapper, db.logs,
                                                     db.messages);
    std::shared_ptr<SyncStatusStore> statusStore = std::make_shared<SyncStatusStore>(
        std::make_shared<data::LocalStore2>(db.database, db.mapper),
        std::make_shared<SyncStatusStore::StatusDataService>(db.database, db.options, db.mapper,
                                                             db.logs, db.messages));
    std::shared_ptr<RecordingStatusWriter> statusWriter =
        std::make_shared<RecordingStatusWriter>(statusStore);
    std::shared_ptr<FakeSubjects> subjects = std::make_shared<FakeSubjects>();
    std::shared_ptr<FakeEntries> entries = std::make_shared<FakeEntries>();
    std::shared_ptr<mvvm::RecordingDialogService> dialogs =
        std::make_shared<mvvm::RecordingDialogService>();
    // The text for this key is the key itself, so the toast can be compared with the key and does
    // not depend on a translation.
    std::shared_ptr<mvvm::TextProvider> texts =
        KeyEchoTexts({PeriodicSyncService::kLongRunTextKey});
    std::vector<SyncRunState> states;
    std::vector<std::string> notified;
    // Declared last and therefore destroyed first, while the vectors that the handlers write to
    // still exist.
    std::vector<base::Subscription> subscriptions;
};

struct BatchCase {
    const char* name;
    std::size_t subjects;
    // Expected sizes of the fetches in order; empty means that no fetch is made.
    std::vector<std::size_t> batches;
    bool toast;
    std::vector<SyncRunState> states;
    // Expected Integer1 of each status save. A run with subjects saves 1 at first and then 0 when
    // it ends well; the failure test below shows 2 in place of the 0.
    std::vector<std::int32_t> statusSaves;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in messages
// instead of the raw bytes of the struct.
void PrintTo(const BatchCase& c, std::ostream* os)
{
    *os << c.name;
}

class PeriodicSyncBatchTest : public PeriodicSyncServiceTest,
                              public ::testing::WithParamInterface<BatchCase> {};

TEST_P(PeriodicSyncBatchTest, FetchesInBatchesStoresOnceAndRecordsTheRun)
{
    const auto& c = GetParam();
    subjects->Fill(c.subjects);
    auto service = Make();

    Wait(service->RunAsync(std::nullopt, {}));

    EXPECT_EQ(entries->BatchSizes, c.batches);
    EXPECT_EQ(dialogs->CallsOf(DialogKind::Toast).size(), c.toast ? 1u : 0u);
    if (c.toast) {
        EXPECT_EQ(dialogs->CallsOf(DialogKind::Toast)[0].Message,
                  PeriodicSyncService::kLongRunTextKey);
    }
    EXPECT_EQ(states, c.states);
    EXPECT_EQ(service->State(), SyncRunState::Idle);
    EXPECT_EQ(statusWriter->Statuses(), c.statusSaves);
    EXPECT_EQ(StoredEntryCount(), static_cast<std::int64_t>(c.subjects));
    const auto status = StoredStatus();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->Integer1, 0);
    // Equality is exact because nothing moves the test clock during the run.
    EXPECT_EQ(status->UpdatedAt, db.clock->UtcNow());
}

using S = SyncRunState;
// The cases sit around the batch size of 250. 250 subjects fit one fetch and show no toast, 251
// split into 250 and 1 and show one, and 501 split into 250, 250 and 1 and still show only one.
// Without subjects there is no fetch and no Updating state, yet a status of 0 is still saved.
INSTANTIATE_TEST_SUITE_P(
    Counts, PeriodicSyncBatchTest,
    ::testing::Values(
        BatchCase{"NoSubjects", 0, {}, false, {S::Idle}, {0}},
        BatchCase{"One", 1, {1}, false, {S::Idle, S::Updating, S::Idle}, {1, 0}},
        BatchCase{"ExactlyOneBatch", 250, {250}, false, {S::Idle, S::Updating, S::Idle}, {1, 0}},
        BatchCase{"OneOverABatch", 251, {250, 1}, true, {S::Idle, S::Updating, S::Idle}, {1, 0}},
        BatchCase{
            "ThreeBatches", 501, {250, 250, 1}, true, {S::Idle, S::Updating, S::Idle}, {1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PeriodicSyncServiceTest, PassesScopeAndAWindowAroundTheStartTime)
{
    subjects->Fill(3);
    auto service = Make();
    const auto scope = base::Guid::NewGuid();

    Wait(service->RunAsync(scope, {}));

    EXPECT_EQ(subjects->LastScope, scope);
    EXPECT_EQ(subjects->LastNow, db.clock->UtcNow());
    // The window reaches from two days before the run to four days after it, six days in all,
    // measured from the same clock value that the subject source received.
    EXPECT_EQ(entries->WindowStart, db.clock->UtcNow() - base::TimeSpan::FromDays(2));
    EXPECT_EQ(entries->WindowEnd, db.clock->UtcNow() + base::TimeSpan::FromDays(4));
}

TEST_F(PeriodicSyncServiceTest, ABatchWithoutAnswerOrDataAddsNothingAndTheRunGoesOn)
{
    subjects->Fill(751);
    entries->NoAnswer = {0};
    entries->NoData = {2};
    auto service = Make();

    Wait(service->RunAsync(std::nullopt, {}));

    // 751 subjects give batches 0 to 3 with 250, 250, 250 and 1 subjects. Batch 0 has no answer
    // and batch 2 no data, so batches 1 and 3 leave 250 + 1 = 251 stored entries. All four are
    // fetched, so neither gap ends the run.
    EXPECT_EQ(entries->BatchSizes, (std::vector<std::size_t>{250, 250, 250, 1}));
    EXPECT_EQ(StoredEntryCount(), 251);
    EXPECT_EQ(service->State(), SyncRunState::Idle);
}

TEST_F(PeriodicSyncServiceTest, AFailedStoreEndsFailedAndStillRecordsTheRun)
{
    subjects->Fill(2);
    auto service = Make(QuietTimings(), std::make_shared<FailingEntryStore>());

    // The store's exception must not come out of RunAsync; it shows only as the Failed state, the
    // second status save and the log line.
    Wait(service->RunAsync(std::nullopt, {}));

    EXPECT_EQ(service->State(), SyncRunState::Failed);
    EXPECT_EQ(states, (std::vector<SyncRunState>{S::Idle, S::Updating, S::Failed}));
    EXPECT_EQ(statusWriter->Statuses(), (std::vector<std::int32_t>{1, 2}));
    ASSERT_TRUE(StoredStatus().has_value());
    EXPECT_EQ(StoredStatus()->Integer1, 2);
    EXPECT_TRUE(db.logs->Contains("guide store refused the entries"));
}

TEST_F(PeriodicSyncServiceTest, ARunWaitingForTheLockGivesUpWithoutRunning)
{
    subjects->Fill(1);
    subjects->Gate = std::make_shared<mvvm::ResultCompletionSource<bool>>();
    auto service = Make();
    auto firstDone = std::make_shared<bool>(false);
    // The lambda captures nothing and takes its values as parameters. Parameters are copied into
    // the coroutine frame, whereas captures would die with the lambda object while the run is
    // still suspended.
    auto first = [](std::shared_ptr<PeriodicSyncService> s,
                    std::shared_ptr<bool> done) -> async::Task<void> {
        co_await s->RunAsync(std::nullopt, {});
        *done = true;
    };
    async::FireAndForget(first(service, firstDone));
    // Once the fetch has been called, the first run is inside the gate and holds the lock.
    // Starting the second run earlier could let it take the lock itself.
    ASSERT_TRUE(PumpUntil([&] { return subjects->CallCount == 1; }));

    Wait(service->RunAsync(std::nullopt, {}));

    // The second run returned after its 20 ms wait without asking for subjects, so the count is
    // still that of the first run.
    EXPECT_EQ(subjects->CallCount, 1);
    EXPECT_TRUE(db.logs->Contains("still holds the lock"));
    // Lets the first run finish; without this it would stay suspended at the gate. Its one stored
    // entry shows that the refused run did not disturb it.
    subjects->Gate->TrySetResult(true);
    EXPECT_TRUE(PumpUntil([&] { return *firstDone; }));
    EXPECT_EQ(StoredEntryCount(), 1);
}

TEST_F(PeriodicSyncServiceTest, ARunWhileUpdatingReleasesTheLockForLaterRuns)
{
    subjects->Fill(1);
    auto service = Make();
    // Sets the state by hand, so the lock is free but the service looks busy. The run then stops
    // at the state check and not at the lock.
    service->SetState(SyncRunState::Updating);

    Wait(service->RunAsync(std::nullopt, {}));
    EXPECT_EQ(subjects->CallCount, 0);
    EXPECT_TRUE(db.logs->Contains("already updating"));

    service->SetState(SyncRunState::Idle);
    Wait(service->RunAsync(std::nullopt, {}));
    // Had the refused run kept the lock, this one would have given up after its wait and the count
    // would still be 0.
    EXPECT_EQ(subjects->CallCount, 1);
    EXPECT_EQ(StoredEntryCount(), 1);
}

TEST_F(PeriodicSyncServiceTest, SettingTheSameStateRaisesStateChangedButNoPropertyChange)
{
    auto service = Make();
    service->SetState(SyncRunState::Idle);
    service->SetState(SyncRunState::Failed);

    // The service starts Idle, so the first SetState changes nothing. StateChanged still reports
    // both calls, while the property change comes once, for the step to Failed.
    EXPECT_EQ(states, (std::vector<SyncRunState>{S::Idle, S::Failed}));
    EXPECT_EQ(notified, (std::vector<std::string>{"State"}));
}

TEST_F(PeriodicSyncServiceTest, StoppingTwiceIsHarmlessAndTheTimerStartsAgain)
{
    auto service = Make();
    // Make does not start the timer, so it is already running as a result of construction.
    EXPECT_TRUE(service->IsTimerRunning());
    service->StopTimer();
    service->StopTimer();
    EXPECT_FALSE(service->IsTimerRunning());
    service->EnsureTimerStarted();
    EXPECT_TRUE(service->IsTimerRunning());
}

TEST_F(PeriodicSyncServiceTest, TheTimerRunsOnThePoolAndTheStateFollowsOnTheMainThread)
{
    subjects->Fill(3);
    const auto timings = QuietTimings();
    auto service = Make(timings);

    // Stops one millisecond short of the first delay; the next tick adds the missing millisecond,
    // which makes exactly FirstDelay in total.
    TickTimer(timings.FirstDelay - base::TimeSpan::FromMilliseconds(1));
    EXPECT_EQ(delays->PendingCount(), 1u); // not due yet
    TickTimer(base::TimeSpan::FromMilliseconds(1));
    // Each run saves 1 and then 0, so two saves mark the end of the first run and four the end of
    // the second. Pumping is needed because the run works on the pool while its state events
    // arrive on the main thread.
    EXPECT_TRUE(PumpUntil([&] { return statusWriter->Statuses().size() == 2; }));
    EXPECT_EQ(subjects->CallCount, 1);
    EXPECT_EQ(states, (std::vector<SyncRunState>{S::Idle, S::Updating, S::Idle}));
    EXPECT_EQ(StoredEntryCount(), 3);

    // The next run comes one period later.
    TickTimer(timings.Period);
    EXPECT_TRUE(PumpUntil([&] { return statusWriter->Statuses().size() == 4; }));
    EXPECT_EQ(subjects->CallCount, 2);
    service->StopTimer();
}

TEST_F(PeriodicSyncServiceTest, StoppingTheTimerCancelsItsRun)
{
    subjects->Fill(3);
    subjects->Gate = std::make_shared<mvvm::ResultCompletionSource<bool>>();
    const auto timings = QuietTimings();
    auto service = Make(timings);
    TickTimer(timings.FirstDelay);
    // Stop only once the run is inside the fetch; otherwise the test would merely cancel a timer
    // that is still waiting. The gate is never completed, so nothing but the cancelled token can
    // end this run.
    ASSERT_TRUE(PumpUntil([&] { return subjects->CallCount == 1; }));

    service->StopTimer();

    // The cancelled fetch turns the run into a failure; saving its status is cancelled too.
    EXPECT_TRUE(PumpUntil([&] { return service->State() == SyncRunState::Failed; }));
    EXPECT_EQ(StoredEntryCount(), 0);
}

} // namespace
} // namespace tavlo::viewmodels
