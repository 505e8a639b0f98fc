#include "net/BackgroundDownloadManager.h"

#include "net/RestoredReceiver.h"
#include "net/SafeFileName.h"
#include "platform/base/Redaction.h"
#include "platform/device/TransferAddress.h"

#include <system_error>

namespace tavlo::net {
namespace fs = std::filesystem;
namespace {

std::string KeyOf(std::string_view address)
{
    return device::TransferAddress::CanonicalOrSame(address);
}

// Moves the finished file over the destination. A rename replaces the old file in one step;
// across file systems the copy lands beside the destination first.
void MoveIntoPlace(const fs::path& from, const fs::path& to)
{
    if (to.has_parent_path())
        fs::create_directories(to.parent_path());
    std::error_code error;
    fs::rename(from, to, error);
    if (!error)
        return;
    if (error != std::errc::cross_device_link)
        throw fs::filesystem_error("cannot move the download into place", from, to, error);
    auto staging = to;
    staging += ".partial";
    fs::copy_file(from, staging, fs::copy_options::overwrite_existing);
    fs::rename(staging, to);
    fs::remove(from, error);
}

} // namespace

BackgroundDownloadManager::BackgroundDownloadManager(
    std::shared_ptr<SessionSettingsProvider> sessionSettings,
    std::shared_ptr<DownloadFolderSource> folders, std::shared_ptr<base::ILogger> logger,
    std::shared_ptr<models::INotificationSink> notifications,
    std::shared_ptr<DownloadLookup> lookup, std::shared_ptr<LocalizedTextProvider> texts,
    std::shared_ptr<DownloadStateListener> stateListener)
    : sessionSettings_(std::move(sessionSettings)), folders_(std::move(folders)),
      logger_(std::move(logger)), stateListener_(std::move(stateListener)),
      notifier_(std::make_shared<TransferOutcomeNotifier>(
          std::move(notifications), std::move(lookup), std::move(texts), logger_))
{}

BackgroundDownloadManager::~BackgroundDownloadManager()
{
    // Stops the transfers without ending them: the next start continues them.
    std::shared_ptr<device::BackgroundSession> session;
    {
        std::lock_guard lock(mutex_);
        session.swap(session_);
    }
}

std::shared_ptr<device::BackgroundSession> BackgroundDownloadManager::EnsureSession()
{
    {
        std::lock_guard lock(mutex_);
        if (session_)
            return session_;
    }
    auto session = device::BackgroundSession::Create(
        sessionSettings_->Configuration(), weak_from_this(), sessionSettings_->DelegateQueue());
    std::lock_guard lock(mutex_);
    if (session_)
        return session_;
    session_ = session;
    // Restored tasks belong to the entries that were restored under the same key.
    for (auto& task : session_->GetAllTasks()) {
        auto it = transfers_.find(task->Address());
        if (it != transfers_.end() && !it->second.task)
            it->second.task = task;
    }
    return session_;
}

void BackgroundDownloadManager::RestoreDownloads(std::vector<DownloadRestoreItem> items)
{
    for (auto& item : items) {
        auto restored = RestoredReceiver::Create(item.Id, stateListener_, logger_);
        auto request =
            std::make_shared<models::QueuedRequest>(item.Address, item.FilePath, restored.Receiver);
        request->AttachedObjectA = restored.Forwarding;
        request->SetProgress(item.State);
        std::lock_guard lock(mutex_);
        transfers_[KeyOf(item.Address)] = Entry{std::move(request), nullptr};
    }
    EnsureSession();
}

async::Task<void>
BackgroundDownloadManager::StartDownload(std::string address, std::optional<std::string> folder,
                                         std::optional<std::string> fileName,
                                         std::shared_ptr<models::TransferReceiver> receiver)
{
    const fs::path target = folder ? fs::path(*folder) : fs::path(folders_->DownloadFolder());
    const auto name = fileName ? *fileName : base::Guid::NewGuid().ToString();
    const auto path = SafeFileName::InFolder(target, name);
    auto session = EnsureSession();
    auto task = session->CreateDownloadTask(address);
    auto request = std::make_shared<models::QueuedRequest>(address, path.string(), receiver);
    request->SetProgress(static_cast<std::int32_t>(models::TransferStatus::Pending));
    std::shared_ptr<device::TransferTask> replaced;
    {
        std::lock_guard lock(mutex_);
        auto& entry = transfers_[task->Address()];
        replaced = entry.task;
        entry = Entry{request, task};
    }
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
    std::optional<Entry> entry;
    {
        std::lock_guard lock(mutex_);
        auto it = transfers_.find(KeyOf(address));
        if (it != transfers_.end()) {
            entry = it->second;
            transfers_.erase(it);
        }
    }
    if (!entry) {
        logger_->Warning("No background download of {} to cancel", base::RedactAddress(address));
        return;
    }
    entry->request->Cancel();
    if (entry->task)
        entry->task->Cancel();
    logger_->Info("Background download of {} cancelled", base::RedactAddress(address));
    notifier_->Notify(entry->request->Address(), TransferOutcome::Cancelled);
}

std::shared_ptr<models::TransferReceiver>
BackgroundDownloadManager::GetProgressReceiver(std::string address)
{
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
    std::lock_guard lock(mutex_);
    return completionHandler_;
}

void BackgroundDownloadManager::SetBackgroundCompletionHandler(BackgroundCompletionHandler handler)
{
    std::lock_guard lock(mutex_);
    completionHandler_ = std::move(handler);
}

std::optional<BackgroundDownloadManager::Entry>
BackgroundDownloadManager::Find(const std::string& key, const device::TransferTask* task)
{
    std::lock_guard lock(mutex_);
    auto it = transfers_.find(key);
    if (it == transfers_.end())
        return std::nullopt;
    // A task the entry does not know yet is one the session restored for it.
    if (task != nullptr && !it->second.task)
        it->second.task = std::const_pointer_cast<device::TransferTask>(task->shared_from_this());
    // A callback of an earlier task under the same address is not this entry's.
    if (task != nullptr && it->second.task.get() != task)
        return std::nullopt;
    return it->second;
}

bool BackgroundDownloadManager::Remove(const std::string& key, const models::QueuedRequest* request)
{
    std::lock_guard lock(mutex_);
    auto it = transfers_.find(key);
    if (it == transfers_.end() || it->second.request.get() != request)
        return false;
    transfers_.erase(it);
    return true;
}

void BackgroundDownloadManager::DidWriteData(std::shared_ptr<device::TransferTask> task,
                                             std::int64_t, std::int64_t totalBytesWritten,
                                             std::int64_t totalBytesExpected)
{
    auto entry = Find(task->Address(), task.get());
    if (!entry)
        return;
    auto& request = *entry->request;
    if (request.Cancellation().stop_requested()) {
        logger_->Info("Background download of {} was cancelled; stopping it",
                      base::RedactAddress(request.Address()));
        task->Cancel();
        Remove(task->Address(), &request);
        return;
    }
    request.SetProgressUnlessCancelled(models::TransferStatus::Transferring);
    if (request.Receiver()) {
        models::TransferProgress progress;
        progress.BytesTransferred = totalBytesWritten;
        progress.TotalBytes = totalBytesExpected;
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
    auto& request = *entry->request;
    std::error_code error;
    bool moved = false;
    if (!location.empty() && fs::is_regular_file(location, error)) {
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
    request.SetProgressUnlessCancelled(moved ? models::TransferStatus::Completed
                                             : models::TransferStatus::Failed);
    logger_->Info("Background download to {} ended", request.FilePath());
    notifier_->Notify(request.Address(),
                      moved ? TransferOutcome::Finished : TransferOutcome::Failed);
}

void BackgroundDownloadManager::DidComplete(std::shared_ptr<device::TransferTask> task,
                                            std::optional<device::TransferError> error)
{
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
    entry->request->SetProgressUnlessCancelled(models::TransferStatus::Pending);
    logger_->Info("Background download of {} waits for the network",
                  base::RedactAddress(task->Address()));
}

void BackgroundDownloadManager::DidBecomeInvalid(std::optional<device::TransferError> error)
{
    logger_->Warning("The background download session became invalid: {}",
                     error ? error->Description : std::string("no error"));
}

void BackgroundDownloadManager::DidFinishEventsForBackgroundSession()
{
    BackgroundCompletionHandler handler;
    {
        std::lock_guard lock(mutex_);
        handler.swap(completionHandler_);
    }
    if (handler)
        handler();
}

std::shared_ptr<device::BackgroundSession> BackgroundDownloadManager::SessionForTesting() const
{
    std::lock_guard lock(mutex_);
    return session_;
}

} // namespace tavlo::net
