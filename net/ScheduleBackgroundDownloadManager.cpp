#include "net/ScheduleBackgroundDownloadManager.h"

#include "net/RestoredReceiver.h"
#include "net/SafeFileName.h"
#include "platform/base/Redaction.h"
#include "platform/device/TransferAddress.h"

#include <stdexcept>
#include <system_error>

namespace tavlo::net {
namespace fs = std::filesystem;
namespace {

std::string KeyOf(std::string_view address)
{
    return device::TransferAddress::CanonicalOrSame(address);
}

void CloseAndDelete(const std::shared_ptr<models::ScheduledRequest>& request)
{
    if (request->OutputStream)
        request->OutputStream->close();
    std::error_code ignored;
    fs::remove(request->FilePath(), ignored);
}

std::optional<base::DateTime> ToDateTime(const std::optional<DateTimeOffset>& value)
{
    if (!value)
        return std::nullopt;
    return value->UtcDateTime();
}

} // namespace

ScheduleBackgroundDownloadManager::ScheduleBackgroundDownloadManager(
    std::shared_ptr<SessionSettingsProvider> sessionSettings,
    std::shared_ptr<DownloadFolderSource> folders, std::shared_ptr<base::ILogger> logger,
    std::shared_ptr<models::INotificationSink> notifications,
    std::shared_ptr<LocalizedTextProvider> texts, std::shared_ptr<DownloadLookup> lookup,
    std::shared_ptr<DownloadStateListener> stateListener, std::shared_ptr<base::IClock> clock)
    : sessionSettings_(std::move(sessionSettings)), folders_(std::move(folders)),
      logger_(std::move(logger)), stateListener_(std::move(stateListener)),
      clock_(clock ? std::move(clock) : base::DefaultClock()),
      notifier_(std::make_shared<TransferOutcomeNotifier>(
          std::move(notifications), std::move(lookup), std::move(texts), logger_))
{}

ScheduleBackgroundDownloadManager::~ScheduleBackgroundDownloadManager()
{
    // Stops the recordings without ending them: the next start continues them.
    std::shared_ptr<device::BackgroundSession> session;
    {
        std::lock_guard lock(mutex_);
        session.swap(session_);
    }
}

std::shared_ptr<device::BackgroundSession> ScheduleBackgroundDownloadManager::EnsureSession()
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
    for (auto& task : session_->GetAllTasks()) {
        auto it = recordings_.find(task->Address());
        if (it != recordings_.end() && !it->second.task)
            it->second.task = task;
    }
    return session_;
}

void ScheduleBackgroundDownloadManager::RestoreScheduledDownloads(
    std::vector<DownloadRestoreItem> items)
{
    for (auto& item : items) {
        auto restored = RestoredReceiver::Create(item.Id, stateListener_, logger_);
        auto request = std::make_shared<models::ScheduledRequest>(
            item.Address, item.FilePath, item.ScheduledStart, item.ScheduledEnd, restored.Receiver);
        request->AttachedObjectA = restored.Forwarding;
        request->SetProgress(item.State);
        std::lock_guard lock(mutex_);
        recordings_[KeyOf(item.Address)] = Entry{std::move(request), nullptr, true};
    }
    EnsureSession();
}

async::Task<void> ScheduleBackgroundDownloadManager::ScheduleDownload(
    std::string address, std::optional<std::string> folder, std::optional<std::string> fileName,
    std::shared_ptr<models::TransferReceiver> receiver, std::optional<base::DateTime> start,
    std::optional<base::DateTime> stop)
{
    const fs::path target = folder ? fs::path(*folder) : fs::path(folders_->DownloadFolder());
    const auto name = fileName ? *fileName : base::Guid::NewGuid().ToString();
    const auto path = SafeFileName::InFolder(target, name);
    auto session = EnsureSession();
    auto task = session->CreateDataTask(address);
    if (start)
        task->SetEarliestBeginDate(start);
    auto request =
        std::make_shared<models::ScheduledRequest>(address, path.string(), start, stop, receiver);
    request->SetProgress(static_cast<std::int32_t>(models::TransferStatus::Pending));
    std::shared_ptr<device::TransferTask> replaced;
    {
        std::lock_guard lock(mutex_);
        auto& entry = recordings_[task->Address()];
        replaced = entry.task;
        entry = Entry{request, task, false};
    }
    // The earlier recording of the same address would write into the new entry's file.
    if (replaced)
        replaced->Cancel();
    logger_->Info("Recording of {} to {} scheduled", base::RedactAddress(address), path.string());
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
    co_await ScheduleDownload(std::move(address), std::move(folder), std::move(fileName),
                              std::move(receiver), std::optional<base::DateTime>(),
                              std::optional<base::DateTime>());
}

async::Task<void>
ScheduleBackgroundDownloadManager::StartDownload(std::string, std::optional<std::string>,
                                                 std::optional<std::string>,
                                                 std::shared_ptr<models::TransferReceiver>)
{
    throw std::logic_error(kStartNotSupported);
}

void ScheduleBackgroundDownloadManager::CancelScheduledDownload(std::string address)
{
    std::optional<Entry> entry;
    std::shared_ptr<device::BackgroundSession> session;
    {
        std::lock_guard lock(mutex_);
        session = session_;
        auto it = recordings_.find(KeyOf(address));
        if (it != recordings_.end()) {
            entry = it->second;
            recordings_.erase(it);
        }
    }
    if (!entry) {
        logger_->Warning("No recording of {} to cancel", base::RedactAddress(address));
        return;
    }
    entry->request->Cancel();
    if (entry->task)
        entry->task->Cancel();
    // The file is the delegate queue's: it is closed and deleted there, after any chunk that is
    // being written.
    if (session)
        session->Queue()->Post([request = entry->request] { CloseAndDelete(request); });
    else
        CloseAndDelete(entry->request);
    logger_->Info("Recording of {} cancelled", base::RedactAddress(address));
    notifier_->Notify(entry->request->Address(), TransferOutcome::Cancelled);
}

std::shared_ptr<models::TransferReceiver>
ScheduleBackgroundDownloadManager::GetProgressReceiver(std::string address)
{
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
    std::lock_guard lock(mutex_);
    return completionHandler_;
}

void ScheduleBackgroundDownloadManager::SetBackgroundCompletionHandler(
    BackgroundCompletionHandler handler)
{
    std::lock_guard lock(mutex_);
    completionHandler_ = std::move(handler);
}

std::optional<ScheduleBackgroundDownloadManager::Entry>
ScheduleBackgroundDownloadManager::Find(const std::string& key, const device::TransferTask* task)
{
    std::lock_guard lock(mutex_);
    auto it = recordings_.find(key);
    if (it == recordings_.end())
        return std::nullopt;
    if (task != nullptr && !it->second.task)
        it->second.task = std::const_pointer_cast<device::TransferTask>(task->shared_from_this());
    if (task != nullptr && it->second.task.get() != task)
        return std::nullopt;
    return it->second;
}

bool ScheduleBackgroundDownloadManager::Remove(const std::string& key,
                                               const models::QueuedRequest* request)
{
    std::lock_guard lock(mutex_);
    auto it = recordings_.find(key);
    if (it == recordings_.end() || it->second.request.get() != request)
        return false;
    recordings_.erase(it);
    return true;
}

bool ScheduleBackgroundDownloadManager::StopTimePassed(
    const models::ScheduledRequest& request) const
{
    const auto& end = request.ScheduledEnd();
    return end && end->ToUniversalTime().Ticks() < clock_->UtcNow().Ticks();
}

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

void ScheduleBackgroundDownloadManager::Fail(Entry& entry)
{
    auto& request = *entry.request;
    if (request.OutputStream)
        request.OutputStream->close();
    request.SetProgressUnlessCancelled(models::TransferStatus::Failed);
    notifier_->Notify(request.Address(), TransferOutcome::Failed);
}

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
        CloseAndDelete(entry->request);
        Remove(key, &request);
        return;
    }
    if (StopTimePassed(request)) {
        logger_->Info("Recording of {} reached its stop time",
                      base::RedactAddress(request.Address()));
        task->Cancel();
        Complete(key, *entry);
        return;
    }
    if (!request.OutputStream) {
        std::error_code ignored;
        const fs::path path(request.FilePath());
        if (path.has_parent_path())
            fs::create_directories(path.parent_path(), ignored);
        const auto mode =
            std::ios::binary | (entry->appendToFile ? std::ios::app : std::ios::trunc);
        request.OutputStream = std::make_shared<std::ofstream>(path, mode);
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
        progress.BytesTransferred = static_cast<std::int64_t>(out.tellp());
        request.Receiver()->ReportProgress(progress);
    }
}

void ScheduleBackgroundDownloadManager::DidComplete(std::shared_ptr<device::TransferTask> task,
                                                    std::optional<device::TransferError> error)
{
    if (error && error->Code == device::TransferError::kCancelled)
        return;
    const auto key = task->Address();
    auto entry = Find(key, task.get());
    if (!error) {
        if (!entry)
            return;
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

void ScheduleBackgroundDownloadManager::IsWaitingForConnectivity(
    std::shared_ptr<device::TransferTask> task)
{
    auto entry = Find(task->Address(), task.get());
    if (!entry)
        return;
    entry->request->SetProgressUnlessCancelled(models::TransferStatus::Pending);
    logger_->Info("Recording of {} waits for the network", base::RedactAddress(task->Address()));
}

void ScheduleBackgroundDownloadManager::DidBecomeInvalid(std::optional<device::TransferError> error)
{
    logger_->Warning("The recording session became invalid: {}",
                     error ? error->Description : std::string("no error"));
}

void ScheduleBackgroundDownloadManager::DidFinishEventsForBackgroundSession()
{
    BackgroundCompletionHandler handler;
    {
        std::lock_guard lock(mutex_);
        handler.swap(completionHandler_);
    }
    if (handler)
        handler();
}

std::shared_ptr<device::BackgroundSession>
ScheduleBackgroundDownloadManager::SessionForTesting() const
{
    std::lock_guard lock(mutex_);
    return session_;
}

} // namespace tavlo::net
