/*
 * Runs downloads as tasks of a background session and keeps one table entry for each canonical
 * address. StartDownload records the entry before the task runs; the session's callbacks then look
 * it up by address and task, update the request's status and, at the end, move the file and notify
 * the user. Callers and callbacks work on different threads and share the table through the base
 * class, whose Find and Take lock it and hand out copies of an entry. The calls on requests, tasks
 * and receivers are made outside that lock.
 */
#include "net/BackgroundDownloadManager.h"

#include "net/RestoredReceiver.h"
#include "platform/base/OwnerOnlyFiles.h"
#include "platform/base/Redaction.h"

#include <stdexcept>
#include <system_error>

namespace tavlo::net {
namespace fs = std::filesystem;
namespace {

// Moves the finished file over the destination. A rename replaces the old file in one step;
// across file systems the copy lands beside the destination first.
void MoveIntoPlace(const fs::path& from, const fs::path& to)
{
    if (to.has_parent_path() && !base::OwnerOnlyFiles::CreateMissingFolders(to.parent_path()))
        throw std::runtime_error("cannot create the folder " + to.parent_path().string());
    std::error_code error;
    // The overload with an error code is used so that a move across file systems can be told from
    // a real failure.
    fs::rename(from, to, error);
    if (!error)
        return;
    if (error != std::errc::cross_device_link)
        throw fs::filesystem_error("cannot move the download into place", from, to, error);
    // The copy takes time and may break off, so it goes to a name in the destination's folder,
    // "film.mp4.partial" for "film.mp4". The rename that follows stays within one file system, and
    // the destination never holds half a file. A leftover partial file is overwritten.
    auto staging = to;
    staging += ".partial";
    fs::copy_file(from, staging, fs::copy_options::overwrite_existing);
    fs::rename(staging, to);
    // The download is already in place, so failing to delete the source does not count as a failed
    // move.
    fs::remove(from, error);
}

} // namespace

BackgroundDownloadManager::BackgroundDownloadManager(
    std::shared_ptr<SessionSettingsProvider> sessionSettings,
    std::shared_ptr<DownloadFolderSource> folders, std::shared_ptr<base::ILogger> logger,
    std::shared_ptr<models::INotificationSink> notifications,
    std::shared_ptr<DownloadLookup> lookup, std::shared_ptr<LocalizedTextProvider> texts,
    std::shared_ptr<DownloadStateListener> stateListener)
    : BackgroundTransferManagerBase(std::move(sessionSettings), std::move(folders),
                                    std::move(logger), std::move(notifications), std::move(lookup),
                                    std::move(texts), std::move(stateListener))
{}

// The table is filled before the session opens, because EnsureSession hands the tasks the session
// kept to the entries it finds under the same address. The entries start without a task; one that
// is still without it gets its task in Find, at the first callback.
void BackgroundDownloadManager::RestoreDownloads(std::vector<DownloadRestoreItem> items)
{
    for (auto& item : items) {
        auto restored = RestoredReceiver::Create(item.Id, stateListener_, logger_);
        auto request =
            std::make_shared<models::QueuedRequest>(item.Address, item.FilePath, restored.Receiver);
        request->AttachedObjectA = restored.Forwarding;
        request->SetProgress(item.State);
        Restore(item.Address, Entry{std::move(request), nullptr});
    }
    EnsureSession();
}

// Does not wait for the transfer: the returned task ends once the download has been started, and
// the outcome arrives through the request's receiver and the notifier.
async::Task<void>
BackgroundDownloadManager::StartDownload(std::string address, std::optional<std::string> folder,
                                         std::optional<std::string> fileName,
                                         std::shared_ptr<models::TransferReceiver> receiver)
{
    const auto path = TargetPath(folder, fileName);
    auto session = EnsureSession();
    auto task = session->CreateDownloadTask(address);
    auto request = std::make_shared<models::QueuedRequest>(address, path.string(), receiver);
    request->SetProgress(static_cast<std::int32_t>(models::TransferStatus::Pending));
    // Must come before Resume, or an early callback would find no entry. From here on Find turns
    // away callbacks of the replaced task, since the entry holds the new one.
    auto replaced = Replace(Entry{request, task});
    // The earlier transfer of the same address would report into the new entry.
    if (replaced)
        replaced->Cancel();
    logger_->Info("Background download of {} to {} starts", base::RedactAddress(address),
                  path.string());
    task->Resume();
    co_return;
}

void BackgroundDownloadManager::CancelDownload(std::string address)
{
    // Taking the entry out first means that of two simultaneous calls only one gets it and
    // notifies, and that later callbacks of the task find nothing.
    auto entry = Take(address);
    if (!entry) {
        logger_->Warning("No background download of {} to cancel", base::RedactAddress(address));
        return;
    }
    entry->request->Cancel();
    // A restored download has no task if the session has not supplied one.
    if (entry->task)
        entry->task->Cancel();
    logger_->Info("Background download of {} cancelled", base::RedactAddress(address));
    notifier_->Notify(entry->request->Address(), TransferOutcome::Cancelled);
}

std::shared_ptr<models::TransferReceiver>
BackgroundDownloadManager::GetProgressReceiver(std::string address)
{
    // Find expects a canonical key, unlike Take, which makes the key itself. Null means either no
    // such download or a request without a receiver.
    auto entry = Find(KeyOf(address));
    return entry ? entry->request->Receiver() : nullptr;
}

std::shared_ptr<models::QueuedRequest>
BackgroundDownloadManager::GetDownloadRequest(std::string address)
{
    auto entry = Find(KeyOf(address));
    return entry ? entry->request : nullptr;
}

BackgroundCompletionHandler BackgroundDownloadManager::GetBackgroundCompletionHandler()
{
    return CompletionHandler();
}

// The handler serves one batch of events: DidFinishEventsForBackgroundSession takes it out before
// calling it, so it has to be set again for the next batch.
void BackgroundDownloadManager::SetBackgroundCompletionHandler(BackgroundCompletionHandler handler)
{
    SetCompletionHandler(std::move(handler));
}

void BackgroundDownloadManager::DidWriteData(std::shared_ptr<device::TransferTask> task,
                                             std::int64_t, std::int64_t totalBytesWritten,
                                             std::int64_t totalBytesExpected)
{
    auto entry = Find(task->Address(), task.get());
    if (!entry)
        return;
    auto& request = *entry->request;
    // Whoever holds the request can ask it to stop without calling CancelDownload; the transfer
    // itself is then stopped here, when the next data arrives.
    if (request.Cancellation().stop_requested()) {
        logger_->Info("Background download of {} was cancelled; stopping it",
                      base::RedactAddress(request.Address()));
        task->Cancel();
        // The request is compared as well, so a new download started meanwhile under the same
        // address stays in the table.
        Remove(task->Address(), &request);
        return;
    }
    request.SetProgressUnlessCancelled(models::TransferStatus::Transferring);
    if (request.Receiver()) {
        models::TransferProgress progress;
        progress.BytesTransferred = totalBytesWritten;
        progress.TotalBytes = totalBytesExpected;
        // Without a positive total there is nothing to divide by, and Percentage keeps its initial
        // value. With 250 of 1000 bytes written it is 25.
        if (totalBytesExpected > 0)
            progress.Percentage = static_cast<double>(totalBytesWritten) /
                                  static_cast<double>(totalBytesExpected) * 100.0;
        request.Receiver()->ReportProgress(progress);
    }
}

void BackgroundDownloadManager::DidFinishDownloading(std::shared_ptr<device::TransferTask> task,
                                                     std::filesystem::path location)
{
    auto entry = Find(task->Address(), task.get());
    if (!entry) {
        logger_->Warning("A finished background download of {} has no record",
                         base::RedactAddress(task->Address()));
        return;
    }
    // The entry is a copy that shares ownership of the request, so this reference stays valid
    // after Remove below.
    auto& request = *entry->request;
    std::error_code error;
    bool moved = false;
    if (!location.empty() && fs::is_regular_file(location, error)) {
        // A failed move must not throw into the session's delegate queue; it becomes the Failed
        // status instead.
        try {
            MoveIntoPlace(location, request.FilePath());
            moved = true;
        } catch (const std::exception& failure) {
            logger_->Warning("Cannot move the download to {}: {}", request.FilePath(),
                             failure.what());
        }
    } else {
        logger_->Warning("The finished download of {} left no file",
                         base::RedactAddress(request.Address()));
    }
    // Out of the table before the receiver hears the end, so it never finds it there.
    Remove(task->Address(), &request);
    // Set only after the move, so a receiver that hears Completed finds the file at its
    // destination.
    request.SetProgressUnlessCancelled(moved ? models::TransferStatus::Completed
                                             : models::TransferStatus::Failed);
    logger_->Info("Background download to {} ended", request.FilePath());
    notifier_->Notify(request.Address(),
                      moved ? TransferOutcome::Finished : TransferOutcome::Failed);
}

void BackgroundDownloadManager::DidComplete(std::shared_ptr<device::TransferTask> task,
                                            std::optional<device::TransferError> error)
{
    // Success is handled in DidFinishDownloading, and a cancelled task was stopped on purpose, so
    // neither is a failure to report.
    if (!error || error->Code == device::TransferError::kCancelled)
        return;
    logger_->Warning("Background download failed with code {}: {}", error->Code,
                     error->Description);
    auto entry = Find(task->Address(), task.get());
    if (!entry) {
        logger_->Warning("The failed background download of {} has no record",
                         base::RedactAddress(task->Address()));
        return;
    }
    entry->request->SetProgressUnlessCancelled(models::TransferStatus::Failed);
    notifier_->Notify(entry->request->Address(), TransferOutcome::Failed);
}

void BackgroundDownloadManager::IsWaitingForConnectivity(std::shared_ptr<device::TransferTask> task)
{
    auto entry = Find(task->Address(), task.get());
    if (!entry) {
        logger_->Warning("A waiting background download of {} has no record",
                         base::RedactAddress(task->Address()));
        return;
    }
    // The entry stays in the table, and the next DidWriteData sets the status back to
    // Transferring.
    entry->request->SetProgressUnlessCancelled(models::TransferStatus::Pending);
    logger_->Info("Background download of {} waits for the network",
                  base::RedactAddress(task->Address()));
}

void BackgroundDownloadManager::DidBecomeInvalid(std::optional<device::TransferError> error)
{
    logger_->Warning("The background download session became invalid: {}",
                     error ? error->Description : std::string("no error"));
}

} // namespace tavlo::net
