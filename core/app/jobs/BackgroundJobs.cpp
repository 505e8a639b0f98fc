/*
 * Holds the work of the core's background jobs. Each ExecuteAsync resolves its collaborators from
 * the container; the kind 0 jobs then wrap the work in one of the free coroutines below and put it
 * on the task queue, while the two kind 1 jobs await their work directly. The free coroutines take
 * shared pointers by value, so queued work keeps its collaborators alive after ExecuteAsync has
 * returned and needs nothing from the job object.
 */
#include "core/app/jobs/BackgroundJobs.h"

#include "core/app/jobs/JobServices.h"
#include "core/app/playlists/AppCoordinator.h"
#include "core/app/playlists/PlaylistTriggers.h"
#include "core/ingest/RefreshRule.h"
#include "core/models/PlaylistRecordFields.h"
#include "net/QueuedTaskProcessor.h"
#include "platform/async/WhenAll.h"
#include "platform/base/Guid.h"
#include "platform/base/Logger.h"

namespace tavlo::app {

namespace {

// Days between programme-guide clean-ups, and the age of the entries they remove.
constexpr double kCutoffUnitDays = 1.0;
constexpr double kCutoffAgeDays = 2.0;
// Hours before the background refresh may first run.
constexpr double kRefreshDelayHours = 2.0;

// Makes one refresh for each stored playlist and awaits them together, so the queue sees the whole
// fan-out as a single work item that ends when WhenAll does.
async::Task<void> RefreshAllAsync(std::shared_ptr<PlaylistRepository> playlists,
                                  std::shared_ptr<ContentRefresher> refresher,
                                  async::CancellationToken token)
{
    auto records = co_await playlists->GetPlaylistsAsync(token);
    std::vector<async::Task<void>> refreshes;
    refreshes.reserve(records.size());
    for (const auto& record : records)
        refreshes.push_back(refresher->RefreshAsync(record.Id, token));
    co_await async::WhenAll(std::move(refreshes));
}

// Adds only the records that are missing; a kind that already has a record is left as the user has
// it. The new records are gathered first and saved in one call, so a failure while looking up the
// recording folder saves none of them.
async::Task<void> WriteDefaultRecordsAsync(std::shared_ptr<ISettingsRecords> records,
                                           std::shared_ptr<IRecordingFolderProvider> folders,
                                           async::CancellationToken token)
{
    std::vector<models::ServiceRecordF> fresh;
    // The pair record (kind 1) first asks nothing; the folder record (kind 4) names the
    // recording folder. The kinds follow the types the settings table stores.
    for (const std::int32_t kind : {models::kRecordFKindSnapshot, models::kRecordFKindPair}) {
        auto existing = co_await records->GetRecordAsync(kind, token);
        if (existing)
            continue;
        models::ServiceRecordF record;
        record.Kind = kind;
        if (kind == models::kRecordFKindPair) {
            record.Value = models::IntegerPair{10, 10};
        } else {
            models::ServiceRecordL folder;
            folder.Text1 = co_await folders->GetRecordingFolderAsync();
            folder.Text2 = "true";
            record.Value = folder;
        }
        fresh.push_back(std::move(record));
    }
    // With both records present, nothing is written at all.
    if (!fresh.empty())
        co_await records->SaveRecordsAsync(std::move(fresh), token);
}

// Takes the common base type, so the text inbox and the payload inbox share this one coroutine.
async::Task<void> CheckTriggerAsync(std::shared_ptr<PlaylistInbox> trigger,
                                    async::CancellationToken token)
{
    co_await trigger->CheckAsync(token);
}

// Builds the key by which a transfer registry recognises a stored download. A download with both
// Text3 and Text1 is known by Text3; Text1 stands in only when Text3 is absent.
DownloadKey KeyOf(const models::DownloadModel& download, bool withSchedule)
{
    DownloadKey key;
    key.Id = download.Id;
    // The transfer managers know a transfer by its stream address (Text3); Text1 is the
    // download's own key, which only a plain download may share with its address.
    key.SourceAddress = download.Text3 ? download.Text3 : download.Text1;
    key.FilePath = download.Text2;
    key.State = download.State;
    // Without a schedule, Start and End keep the defaults of DownloadKey.
    if (withSchedule) {
        key.Start = download.ScheduledStart;
        key.End = download.ScheduledStop;
    }
    return key;
}

// Splits the stored downloads into two lists by HasSchedule, so each download reaches exactly one
// sink. Both lists are complete before either sink is called, and a failed read of the downloads
// reaches neither.
async::Task<void> HandOffKeysAsync(std::shared_ptr<IDownloadListSource> source,
                                   std::shared_ptr<IDownloadKeySink> plain,
                                   std::shared_ptr<IScheduledDownloadKeySink> scheduled,
                                   std::shared_ptr<base::ILogger> logger,
                                   async::CancellationToken token)
{
    auto downloads = co_await source->GetDownloadsAsync(token);
    logger->Info("Handing over {} stored downloads", downloads.size());
    std::vector<DownloadKey> unscheduled;
    std::vector<DownloadKey> timed;
    for (const auto& download : downloads) {
        if (download.HasSchedule())
            timed.push_back(KeyOf(download, true));
        else
            unscheduled.push_back(KeyOf(download, false));
    }
    // Both sinks are called even when their list is empty, so each one also learns that nothing is
    // stored for it.
    plain->Accept(std::move(unscheduled));
    scheduled->Accept(std::move(timed));
}

// Owns its copy of the playlist record and a share of the coordinator, since it may run after the
// job that queued it has finished.
async::Task<void> ReloadAsync(std::shared_ptr<AppCoordinator> coordinator,
                              models::ServiceRecordK playlist, async::CancellationToken token)
{
    co_await coordinator->AddOrReloadAsync(std::move(playlist), token);
}

} // namespace

// Answers true once the item is in the queue, which says nothing about whether the work has run or
// succeeded. Each item gets a fresh Guid, so queuing the same job twice gives two separate items.
async::Task<bool> BackgroundJobBase::EnqueueAsync(async::Task<void> work, std::string name,
                                                  async::CancellationToken token)
{
    // Checked before the queue is touched: a cancelled call throws and leaves no item behind.
    async::ThrowIfCancellationRequested(token);
    auto queue = services_.Resolve<net::QueuedTaskProcessor>();
    net::QueuedTaskProcessor::WorkItem item;
    item.First = std::move(work);
    item.Id = base::Guid::NewGuid();
    item.Second = std::move(name);
    queue->Enqueue(std::move(item));
    co_return true;
}

// Prefers the clock registered in the container, which lets a test or host set the time, and falls
// back to the system clock when there is none.
std::shared_ptr<base::IClock> BackgroundJobBase::Clock() const
{
    auto clock = services_.TryResolve<base::IClock>();
    return clock ? clock : std::make_shared<base::SystemClock>();
}

// The same token goes to the enqueuing and to the work, so cancelling it later still reaches
// refreshes that are already queued.
async::Task<bool> FanOutRefreshJob::ExecuteAsync(async::CancellationToken token)
{
    auto playlists = services_.Resolve<PlaylistRepository>();
    auto refresher = services_.Resolve<ContentRefresher>();
    auto queued = co_await EnqueueAsync(RefreshAllAsync(playlists, refresher, token),
                                        "Refresh the content of every playlist", token);
    co_return queued;
}

// The records are checked when the queued work runs, not here, so a record written in between is
// respected.
async::Task<bool> DefaultRecordsJob::ExecuteAsync(async::CancellationToken token)
{
    auto records = services_.Resolve<ISettingsRecords>();
    auto folders = services_.Resolve<IRecordingFolderProvider>();
    auto queued = co_await EnqueueAsync(WriteDefaultRecordsAsync(records, folders, token),
                                        "Write the default settings records", token);
    co_return queued;
}

// A playlist with no chosen period is never due, even if it was never loaded; that test has to
// come before the due rule, which looks at the last load.
bool PlaylistAutoReloadJob::IsPeriodElapsed(const models::ServiceRecordK& playlist,
                                            const base::IClock& clock)
{
    if (!models::ReloadPeriod(playlist))
        return false;
    return ingest::IsRefreshDue(models::ReloadPeriod(playlist), models::LastLoaded(playlist),
                                clock);
}

// Queues a separate item for each due playlist, so each reload is its own piece of work. The
// playlists are read here and not in the queued work, and true is answered even when none was due.
async::Task<bool> PlaylistAutoReloadJob::ExecuteAsync(async::CancellationToken token)
{
    auto queue = services_.Resolve<net::QueuedTaskProcessor>();
    auto playlists = services_.Resolve<PlaylistRepository>();
    auto coordinator = services_.Resolve<AppCoordinator>();
    auto clock = Clock();
    auto records = co_await playlists->GetPlaylistsAsync(token);
    for (auto& record : records) {
        if (!IsPeriodElapsed(record, *clock))
            continue;
        // Cancellation stops further items from being queued; those already in the queue stay
        // there.
        async::ThrowIfCancellationRequested(token);
        net::QueuedTaskProcessor::WorkItem item;
        // The record is copied into the coroutine, because `records` is gone once this method
        // returns.
        item.First = ReloadAsync(coordinator, record, token);
        item.Id = base::Guid::NewGuid();
        item.Second = "Reload a playlist whose interval has passed";
        queue->Enqueue(std::move(item));
    }
    co_return true;
}

async::Task<bool> QueuedServiceJobA::ExecuteAsync(async::CancellationToken token)
{
    // The coordinator imports what the inbox raises; made lazily, it may not exist yet, and a
    // text raised with nobody listening would be lost.
    services_.Resolve<AppCoordinator>();
    std::shared_ptr<PlaylistInbox> trigger = services_.Resolve<PlaylistTextInbox>();
    auto queued = co_await EnqueueAsync(CheckTriggerAsync(trigger, token),
                                        "Import the playlists of waiting texts", token);
    co_return queued;
}

async::Task<bool> QueuedServiceJobB::ExecuteAsync(async::CancellationToken token)
{
    // Resolved only so that the coordinator exists before the inbox raises anything, as in
    // QueuedServiceJobA.
    services_.Resolve<AppCoordinator>();
    std::shared_ptr<PlaylistInbox> trigger = services_.Resolve<PlaylistPayloadInbox>();
    auto queued = co_await EnqueueAsync(CheckTriggerAsync(trigger, token),
                                        "Import the playlists of waiting notices", token);
    co_return queued;
}

// The sinks and the logger are resolved now, so a missing registration shows up in this call and
// not later in the queue.
async::Task<bool> SplitKeyHandOffJob::ExecuteAsync(async::CancellationToken token)
{
    auto source = services_.Resolve<IDownloadListSource>();
    auto plain = services_.Resolve<IDownloadKeySink>();
    auto scheduled = services_.Resolve<IScheduledDownloadKeySink>();
    auto logger = services_.Resolve<base::ILoggerFactory>()->CreateLogger("SplitKeyHandOffJob");
    auto queued = co_await EnqueueAsync(HandOffKeysAsync(source, plain, scheduled, logger, token),
                                        "Hand the stored downloads to the transfers", token);
    co_return queued;
}

// Counted from the moment of the call, so asking again later gives a later time.
std::optional<base::DateTime> CutoffJob::EarliestStart() const
{
    return Clock()->UtcNow() + base::TimeSpan::FromDays(kCutoffUnitDays);
}

// Awaits the removal itself, so true means it has finished, and an error goes to the caller
// instead of the queue.
async::Task<bool> CutoffJob::ExecuteAsync(async::CancellationToken token)
{
    auto cleanup = services_.Resolve<IProgrammeCleanup>();
    auto logger = services_.Resolve<base::ILoggerFactory>()->CreateLogger("CutoffJob");
    // A run on Friday at 12:00 UTC gives Wednesday at 12:00 UTC; an entry that ended on Thursday
    // stays.
    const auto cutoff = Clock()->UtcNow() - base::TimeSpan::FromDays(kCutoffAgeDays);
    logger->Info("Removing programme entries that ended before {}", cutoff.ToIsoString());
    co_await cleanup->RemoveEndedBeforeAsync(cutoff, token, false);
    logger->Info("Programme entries removed");
    co_return true;
}

// Asked at 09:00 UTC it answers 11:00 UTC; like the clean-up's, the time moves with each call.
std::optional<base::DateTime> ScheduledServiceJob::EarliestStart() const
{
    return Clock()->UtcNow() + base::TimeSpan::FromHours(kRefreshDelayHours);
}

async::Task<bool> ScheduledServiceJob::ExecuteAsync(async::CancellationToken token)
{
    auto logger = services_.Resolve<base::ILoggerFactory>()->CreateLogger("ScheduledServiceJob");
    logger->Info("Refreshing the content of all playlists");
    auto refresher = services_.Resolve<ContentRefresher>();
    // No playlist id stands for all playlists, so one call covers what RefreshAllAsync does with
    // one call per id. It is awaited here, so the job ends only when the refresh does.
    co_await refresher->RefreshAsync(std::nullopt, token);
    co_return true;
}

} // namespace tavlo::app
