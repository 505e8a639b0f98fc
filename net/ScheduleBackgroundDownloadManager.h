#pragma once

#include "core/models/ScheduledRequest.h"
#include "net/BackgroundTransferManagerBase.h"
#include "net/DateTimeOffset.h"
#include "platform/base/Clock.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::net {

class IScheduleBackgroundDownloadManager {
public:
    virtual ~IScheduleBackgroundDownloadManager() = default;
    virtual void RestoreScheduledDownloads(std::vector<DownloadRestoreItem> items) = 0;
    virtual async::Task<void> ScheduleDownload(std::string address,
                                               std::optional<std::string> folder,
                                               std::optional<std::string> fileName,
                                               std::shared_ptr<models::TransferReceiver> receiver,
                                               std::optional<base::DateTime> start,
                                               std::optional<base::DateTime> stop) = 0;
    virtual async::Task<void> ScheduleDownload(std::string address,
                                               std::optional<std::string> folder,
                                               std::optional<std::string> fileName,
                                               std::shared_ptr<models::TransferReceiver> receiver,
                                               std::optional<DateTimeOffset> start,
                                               std::optional<DateTimeOffset> stop) = 0;
    virtual async::Task<void>
    ScheduleDownload(std::string address, std::optional<std::string> folder,
                     std::optional<std::string> fileName,
                     std::shared_ptr<models::TransferReceiver> receiver) = 0;
    // Not for recordings: throws std::logic_error at once.
    virtual async::Task<void> StartDownload(std::string address, std::optional<std::string> folder,
                                            std::optional<std::string> fileName,
                                            std::shared_ptr<models::TransferReceiver> receiver) = 0;
    virtual void CancelScheduledDownload(std::string address) = 0;
    virtual std::shared_ptr<models::TransferReceiver> GetProgressReceiver(std::string address) = 0;
    virtual std::shared_ptr<models::ScheduledRequest> GetDownloadRequest(std::string address) = 0;
    virtual BackgroundCompletionHandler GetBackgroundCompletionHandler() = 0;
    virtual void SetBackgroundCompletionHandler(BackgroundCompletionHandler handler) = 0;
};

// Records a stream into a file between a start and a stop time through data tasks of the
// background session. The chunks of a recording are written in order on the session's delegate
// queue, the one writer of the file. A recording ends Completed at the first chunk after the stop
// time, or when the stream ends cleanly; Cancelled (file deleted) when cancelled; Failed (file
// kept) on a transport error. Create it with std::make_shared.
class ScheduleBackgroundDownloadManager
    : public IScheduleBackgroundDownloadManager,
      public BackgroundTransferManagerBase<ScheduleBackgroundDownloadManager,
                                           models::ScheduledRequest>,
      public std::enable_shared_from_this<ScheduleBackgroundDownloadManager> {
public:
    static constexpr const char* kStartNotSupported =
        "A recording needs a schedule: use ScheduleDownload";

    // `clock` decides when the stop time has passed (the process-wide clock when null).
    ScheduleBackgroundDownloadManager(
        std::shared_ptr<SessionSettingsProvider> sessionSettings,
        std::shared_ptr<DownloadFolderSource> folders, std::shared_ptr<base::ILogger> logger,
        std::shared_ptr<models::INotificationSink> notifications,
        std::shared_ptr<LocalizedTextProvider> texts, std::shared_ptr<DownloadLookup> lookup,
        std::shared_ptr<DownloadStateListener> stateListener = nullptr,
        std::shared_ptr<base::IClock> clock = nullptr);

    void RestoreScheduledDownloads(std::vector<DownloadRestoreItem> items) override;
    // The file goes to `folder` under `fileName` reduced to one safe name (defaults as for
    // downloads). Without a start time the recording begins at once; without a stop time it runs
    // until cancelled or the stream ends.
    async::Task<void> ScheduleDownload(std::string address, std::optional<std::string> folder,
                                       std::optional<std::string> fileName,
                                       std::shared_ptr<models::TransferReceiver> receiver,
                                       std::optional<base::DateTime> start,
                                       std::optional<base::DateTime> stop) override;
    async::Task<void> ScheduleDownload(std::string address, std::optional<std::string> folder,
                                       std::optional<std::string> fileName,
                                       std::shared_ptr<models::TransferReceiver> receiver,
                                       std::optional<DateTimeOffset> start,
                                       std::optional<DateTimeOffset> stop) override;
    async::Task<void> ScheduleDownload(std::string address, std::optional<std::string> folder,
                                       std::optional<std::string> fileName,
                                       std::shared_ptr<models::TransferReceiver> receiver) override;
    async::Task<void> StartDownload(std::string address, std::optional<std::string> folder,
                                    std::optional<std::string> fileName,
                                    std::shared_ptr<models::TransferReceiver> receiver) override;
    // Stops the transfer itself, reports Cancelled and deletes the partial file.
    void CancelScheduledDownload(std::string address) override;
    std::shared_ptr<models::TransferReceiver> GetProgressReceiver(std::string address) override;
    std::shared_ptr<models::ScheduledRequest> GetDownloadRequest(std::string address) override;
    BackgroundCompletionHandler GetBackgroundCompletionHandler() override;
    void SetBackgroundCompletionHandler(BackgroundCompletionHandler handler) override;

    void DidReceiveData(std::shared_ptr<device::TransferTask> task, std::string_view data) override;
    void DidComplete(std::shared_ptr<device::TransferTask> task,
                     std::optional<device::TransferError> error) override;
    void IsWaitingForConnectivity(std::shared_ptr<device::TransferTask> task) override;
    void DidBecomeInvalid(std::optional<device::TransferError> error) override;

private:
    bool StopTimePassed(const models::ScheduledRequest& request) const;
    void Complete(const std::string& key, Entry& entry);
    void Fail(Entry& entry);

    std::shared_ptr<base::IClock> clock_;
};

} // namespace tavlo::net
