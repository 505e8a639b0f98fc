#pragma once

#include "core/models/QueuedRequest.h"
#include "net/BackgroundTransferManagerBase.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::net {

class IBackgroundDownloadManager {
public:
    virtual ~IBackgroundDownloadManager() = default;
    virtual void RestoreDownloads(std::vector<DownloadRestoreItem> items) = 0;
    virtual async::Task<void> StartDownload(std::string address, std::optional<std::string> folder,
                                            std::optional<std::string> fileName,
                                            std::shared_ptr<models::TransferReceiver> receiver) = 0;
    virtual void CancelDownload(std::string address) = 0;
    virtual std::shared_ptr<models::TransferReceiver> GetProgressReceiver(std::string address) = 0;
    virtual std::shared_ptr<models::QueuedRequest> GetDownloadRequest(std::string address) = 0;
    virtual BackgroundCompletionHandler GetBackgroundCompletionHandler() = 0;
    virtual void SetBackgroundCompletionHandler(BackgroundCompletionHandler handler) = 0;
};

// Downloads files through the background session, so that a download goes on across restarts
// of the application. Keeps one QueuedRequest per transfer, keyed by the canonical address,
// reports status and progress to the request's receiver, moves the finished file to its
// destination and tells the user about each outcome. Create it with std::make_shared; the
// session's callbacks arrive on the session's delegate queue, the callers' on their own threads.
class BackgroundDownloadManager
    : public IBackgroundDownloadManager,
      public BackgroundTransferManagerBase<BackgroundDownloadManager, models::QueuedRequest>,
      public std::enable_shared_from_this<BackgroundDownloadManager> {
public:
    // `stateListener` may be null: restored downloads then report to nobody but their records.
    BackgroundDownloadManager(std::shared_ptr<SessionSettingsProvider> sessionSettings,
                              std::shared_ptr<DownloadFolderSource> folders,
                              std::shared_ptr<base::ILogger> logger,
                              std::shared_ptr<models::INotificationSink> notifications,
                              std::shared_ptr<DownloadLookup> lookup,
                              std::shared_ptr<LocalizedTextProvider> texts,
                              std::shared_ptr<DownloadStateListener> stateListener = nullptr);

    // Rebuilds the table from the stored downloads, then opens the session, which continues
    // the transfers it kept.
    void RestoreDownloads(std::vector<DownloadRestoreItem> items) override;
    // The file goes to `folder` (the default download folder when absent) under `fileName`
    // reduced to one safe name (a new identifier when absent); a file already there is replaced
    // once the download is complete. Throws std::invalid_argument for an address that is not
    // http or https.
    async::Task<void> StartDownload(std::string address, std::optional<std::string> folder,
                                    std::optional<std::string> fileName,
                                    std::shared_ptr<models::TransferReceiver> receiver) override;
    // Stops the transfer itself, reports Cancelled and forgets it.
    void CancelDownload(std::string address) override;
    std::shared_ptr<models::TransferReceiver> GetProgressReceiver(std::string address) override;
    std::shared_ptr<models::QueuedRequest> GetDownloadRequest(std::string address) override;
    BackgroundCompletionHandler GetBackgroundCompletionHandler() override;
    void SetBackgroundCompletionHandler(BackgroundCompletionHandler handler) override;

    void DidWriteData(std::shared_ptr<device::TransferTask> task, std::int64_t bytesWritten,
                      std::int64_t totalBytesWritten, std::int64_t totalBytesExpected) override;
    void DidFinishDownloading(std::shared_ptr<device::TransferTask> task,
                              std::filesystem::path location) override;
    void DidComplete(std::shared_ptr<device::TransferTask> task,
                     std::optional<device::TransferError> error) override;
    void IsWaitingForConnectivity(std::shared_ptr<device::TransferTask> task) override;
    void DidBecomeInvalid(std::optional<device::TransferError> error) override;
};

} // namespace tavlo::net
