/*
 * Each recording is a table entry of a request, its data task and an append flag, looked up by
 * address. Scheduling puts the entry in as Pending before the task is resumed; the session's
 * callbacks then find it, open the file at the first chunk and write the chunks to it. Complete
 * and Fail are the two ends the callbacks can reach, while cancelling goes past both. Wherever
 * this code stops a task it also settles the entry itself, because DidComplete ignores cancelled
 * tasks.
 */
#include "net/ScheduleBackgroundDownloadManager.h"

#include "net/RestoredReceiver.h"
#include "platform/base/OwnerOnlyFiles.h"
#include "platform/base/Redaction.h"

#include <stdexcept>
#include <system_error>

namespace tavlo::net {
namespace fs = std::filesystem;
namespace {

// Closes before deleting, since some platforms refuse to remove an open file. A recording
// cancelled before its first chunk has no stream, and the error code overload keeps a failed
// deletion from throwing.
void CloseAndDelete(const std::shared_ptr<models::ScheduledRequest>& request)
{
    if (request->OutputStream)
        request->OutputStream->close();
    std::error_code ignored;
    fs::remove(request->FilePath(), ignored);
}

// Carries the same instant over to UTC: 20:00 at offset +02:00 becomes 18:00. No value stays no
// value, which means no limit on that side of the schedule.
std::optional<base::DateTime> ToDateTime(const std::optional<DateTimeOffset>& value)
{
    if (!value)
        return std::nullopt;
    return value->UtcDateTime();
}

} // namespace

// The base takes the lookup before the texts, the reverse of the order here.
ScheduleBackgroundDownloadManager::ScheduleBackgroundDownloadManager(
    std::shared_ptr<SessionSettingsProvider> sessionSettings,
    std::shared_ptr<DownloadFolderSource> folders, std::shared_ptr<base::ILogger> logger,
    std::shared_ptr<models::INotificationSink> notifications,
    std::shared_ptr<LocalizedTextProvider> texts, std::shared_ptr<DownloadLookup> lookup,
    std::shared_ptr<DownloadStateListener> stateListener, std::shared_ptr<base::IClock> clock)
    : BackgroundTransferManagerBase(std::move(sessionSettings), std::move(folders),
                                    std::move(logger), std::move(notifications), std::move(lookup),
                                    std::move(texts), std::move(stateListener)),
      clock_(clock ? std::move(clock) : base::DefaultClock())
{}

void ScheduleBackgroundDownloadManager::RestoreScheduledDownloads(
    std::vector<DownloadRestoreItem> items)
{
    for (auto& item : items) {
        auto restored = RestoredReceiver::Create(item.Id, stateListener_, logger_);
        auto request = std::make_shared<models::ScheduledRequest>(
            item.Address, item.FilePath, item.ScheduledStart, item.ScheduledEnd, restored.Receiver);
        // The request owns the subscription, so the listener hears of state changes as long as the
        // request lives.
        request->AttachedObjectA = restored.Forwarding;
        request->SetProgress(item.State);
        // The task is not known yet, hence the null. The flag makes the first new chunk append to
        // what the file already holds instead of truncating it.
        Restore(item.Address, Entry{std::move(request), nullptr, true});
    }
    // Comes after the loop, so a callback that arrives as soon as the session exists finds its
    // entry. It also runs when the list is empty.
    EnsureSession();
}

async::Task<void> ScheduleBackgroundDownloadManager::ScheduleDownload(
    std::string address, std::optional<std::string> folder, std::optional<std::string> fileName,
    std::shared_ptr<models::TransferReceiver> receiver, std::optional<base::DateTime> start,
    std::optional<base::DateTime> stop)
{
    const auto path = TargetPath(folder, fileName);
    auto session = EnsureSession();
    auto task = session->CreateDataTask(address);
    // The session holds the task back until the start time. It is not told the stop time: that
    // stays in the request and is compared with the clock when a chunk or an error arrives.
    if (start)
        task->SetEarliestBeginDate(start);
    auto request =
        std::make_shared<models::ScheduledRequest>(address, path.string(), start, stop, receiver);
    request->SetProgress(static_cast<std::int32_t>(models::TransferStatus::Pending));
    // The flag is false here, so a new recording overwrites a file left at the same path.
    auto replaced = Replace(Entry{request, task, false});
    // The earlier recording of the same address would write into the new entry's file.
    if (replaced)
        replaced->Cancel();
    logger_->Info("Recording of {} to {} scheduled", base::RedactAddress(address), path.string());
    // Resumed last: a chunk that came before the entry was in the table would find nothing and be
    // dropped.
    task->Resume();
    co_return;
}

async::Task<void> ScheduleBackgroundDownloadManager::ScheduleDownload(
    std::string address, std::optional<std::string> folder, std::optional<std::string> fileName,
    std::shared_ptr<models::TransferReceiver> receiver, std::optional<DateTimeOffset> start,
    std::optional<DateTimeOffset> stop)
{
    co_await ScheduleDownload(std::move(address), std::move(folder), std::move(fileName),
                              std::move(receiver), ToDateTime(start), ToDateTime(stop));
}

async::Task<void> ScheduleBackgroundDownloadManager::ScheduleDownload(
    std::string address, std::optional<std::string> folder, std::optional<std::string> fileName,
    std::shared_ptr<models::TransferReceiver> receiver)
{
    // The typed empty values choose the base::DateTime overload; a bare std::nullopt would fit
    // both timed overloads and not compile.
    co_await ScheduleDownload(std::move(address), std::move(folder), std::move(fileName),
                              std::move(receiver), std::optional<base::DateTime>(),
                              std::optional<base::DateTime>());
}

// With no co_await or co_return in its body this is an ordinary function, so the exception leaves
// the call itself and not a later await.
async::Task<void>
ScheduleBackgroundDownloadManager::StartDownload(std::string, std::optional<std::string>,
                                                 std::optional<std::string>,
                                                 std::shared_ptr<models::TransferReceiver>)
{
    throw std::logic_error(kStartNotSupported);
}

void ScheduleBackgroundDownloadManager::CancelScheduledDownload(std::string address)
{
    std::shared_ptr<device::BackgroundSession> session;
    // Taking the entry out first means that chunks arriving from now on find no entry and are not
    // written.
    auto entry = Take(address, &session);
    if (!entry) {
        logger_->Warning("No recording of {} to cancel", base::RedactAddress(address));
        return;
    }
    entry->request->Cancel();
    // A restored entry starts without a task, hence the check.
    if (entry->task)
        entry->task->Cancel();
    // The file is the delegate queue's: it is closed and deleted there, after any chunk that is
    // being written.
    if (session)
        session->Queue()->Post([request = entry->request] { CloseAndDelete(request); });
    else
        CloseAndDelete(entry->request);
    logger_->Info("Recording of {} cancelled", base::RedactAddress(address));
    // Has to be sent from here, because DidComplete returns without a word when the cancelled task
    // ends.
    notifier_->Notify(entry->request->Address(), TransferOutcome::Cancelled);
}

std::shared_ptr<models::TransferReceiver>
ScheduleBackgroundDownloadManager::GetProgressReceiver(std::string address)
{
    // The caller knows only the address, so there is no task to compare; the answer is null when
    // the table has no such entry.
    auto entry = Find(KeyOf(address), nullptr);
    return entry ? entry->request->Receiver() : nullptr;
}

std::shared_ptr<models::ScheduledRequest>
ScheduleBackgroundDownloadManager::GetDownloadRequest(std::string address)
{
    auto entry = Find(KeyOf(address), nullptr);
    return entry ? entry->request : nullptr;
}

BackgroundCompletionHandler ScheduleBackgroundDownloadManager::GetBackgroundCompletionHandler()
{
    return CompletionHandler();
}

void ScheduleBackgroundDownloadManager::SetBackgroundCompletionHandler(
    BackgroundCompletionHandler handler)
{
    SetCompletionHandler(std::move(handler));
}

// Compares in UTC and strictly: with an end of 20:00:00 a chunk handled exactly then is still
// recorded, one handled a tick later is not. Without an end time the answer is false, so the
// recording goes on until the stream ends or it is cancelled.
bool ScheduleBackgroundDownloadManager::StopTimePassed(
    const models::ScheduledRequest& request) const
{
    const auto& end = request.ScheduledEnd();
    return end && end->ToUniversalTime().Ticks() < clock_->UtcNow().Ticks();
}

// Closes the file before anyone is told, so whoever reacts to the state or the notification meets
// the finished recording.
void ScheduleBackgroundDownloadManager::Complete(const std::string& key, Entry& entry)
{
    auto& request = *entry.request;
    if (request.OutputStream) {
        request.OutputStream->flush();
        request.OutputStream->close();
    }
    // Out of the table before the receiver hears the end, so it never finds it there.
    Remove(key, &request);
    request.SetProgressUnlessCancelled(models::TransferStatus::Completed);
    logger_->Info("Recording to {} complete", request.FilePath());
    notifier_->Notify(request.Address(), TransferOutcome::Finished);
}

// Unlike Complete it leaves the entry in the table, so GetDownloadRequest can still return the
// failed request. The caller cancels the task first if it is still running.
void ScheduleBackgroundDownloadManager::Fail(Entry& entry)
{
    auto& request = *entry.request;
    if (request.OutputStream)
        request.OutputStream->close();
    request.SetProgressUnlessCancelled(models::TransferStatus::Failed);
    notifier_->Notify(request.Address(), TransferOutcome::Failed);
}

// The order of the checks matters: cancellation wins over the stop time, and both come before the
// write, so the chunk that reveals either of them is not recorded.
void ScheduleBackgroundDownloadManager::DidReceiveData(std::shared_ptr<device::TransferTask> task,
                                                       std::string_view data)
{
    const auto key = task->Address();
    auto entry = Find(key, task.get());
    if (!entry)
        return;
    auto& request = *entry->request;
    if (request.Cancellation().stop_requested()) {
        logger_->Info("Recording of {} was cancelled; stopping it",
                      base::RedactAddress(request.Address()));
        task->Cancel();
        // No post to the queue is needed as in CancelScheduledDownload, since this callback
        // already runs there.
        CloseAndDelete(entry->request);
        Remove(key, &request);
        return;
    }
    if (StopTimePassed(request)) {
        logger_->Info("Recording of {} reached its stop time",
                      base::RedactAddress(request.Address()));
        // The cancelled code this brings to DidComplete is ignored there, so the end is reported
        // once, by Complete.
        task->Cancel();
        Complete(key, *entry);
        return;
    }
    // Opening waits for the first chunk, so a recording still waiting for its start time neither
    // creates a file nor truncates an old one.
    if (!request.OutputStream) {
        const fs::path path(request.FilePath());
        if (path.has_parent_path())
            base::OwnerOnlyFiles::CreateMissingFolders(path.parent_path());
        const auto mode =
            std::ios::binary | (entry->appendToFile ? std::ios::app : std::ios::trunc);
        request.OutputStream = std::make_shared<std::ofstream>(path, mode);
        // A stream reports a failed open or write through its state and not by an exception, so
        // both have to be tested.
        if (!*request.OutputStream) {
            logger_->Warning("Cannot write the recording {}", request.FilePath());
            task->Cancel();
            Fail(*entry);
            return;
        }
        request.SetProgressUnlessCancelled(models::TransferStatus::Transferring);
    }
    auto& out = *request.OutputStream;
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out) {
        logger_->Warning("Cannot write the recording {}", request.FilePath());
        task->Cancel();
        Fail(*entry);
        return;
    }
    if (request.Receiver()) {
        models::TransferProgress progress;
        // The position is a running total, not the size of this chunk: in a new file, chunks of
        // 300 and 200 bytes report 300 and then 500.
        progress.BytesTransferred = static_cast<std::int64_t>(out.tellp());
        request.Receiver()->ReportProgress(progress);
    }
}

// Decides how a finished task counts. With an end time of 20:00 and data received, a connection
// lost at 20:01 gives Completed, one lost at 19:59 gives Failed.
void ScheduleBackgroundDownloadManager::DidComplete(std::shared_ptr<device::TransferTask> task,
                                                    std::optional<device::TransferError> error)
{
    // Whoever cancelled the task has dealt with its recording already; going on would report a
    // second end.
    if (error && error->Code == device::TransferError::kCancelled)
        return;
    const auto key = task->Address();
    auto entry = Find(key, task.get());
    if (!error) {
        if (!entry)
            return;
        // An open stream is the sign that data has arrived. A clean end without any is therefore
        // Failed, not an empty recording.
        if (entry->request->OutputStream) {
            Complete(key, *entry);
        } else {
            logger_->Warning("The stream of {} ended before any data",
                             base::RedactAddress(entry->request->Address()));
            Fail(*entry);
        }
        return;
    }
    logger_->Warning("Recording failed with code {}: {}", error->Code, error->Description);
    // There is no request to mark as failed, so the task's address is all that the notification
    // can carry.
    if (!entry) {
        notifier_->Notify(key, TransferOutcome::Failed);
        return;
    }
    // A stream that broke off after the stop time has recorded all it was asked for.
    if (entry->request->OutputStream && StopTimePassed(*entry->request))
        Complete(key, *entry);
    else
        Fail(*entry);
}

// Changes only the reported state. The entry, the task and an open file stay, so the next chunk
// continues the same recording.
void ScheduleBackgroundDownloadManager::IsWaitingForConnectivity(
    std::shared_ptr<device::TransferTask> task)
{
    auto entry = Find(task->Address(), task.get());
    if (!entry)
        return;
    entry->request->SetProgressUnlessCancelled(models::TransferStatus::Pending);
    logger_->Info("Recording of {} waits for the network", base::RedactAddress(task->Address()));
}

// Entries and their states are left as they are; this only logs.
void ScheduleBackgroundDownloadManager::DidBecomeInvalid(std::optional<device::TransferError> error)
{
    logger_->Warning("The recording session became invalid: {}",
                     error ? error->Description : std::string("no error"));
}

} // namespace tavlo::net
