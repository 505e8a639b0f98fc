#pragma once

#include "core/models/INotificationSink.h"
#include "net/BackgroundTransferServices.h"
#include "platform/base/Logger.h"

#include <memory>
#include <string>

namespace tavlo::net {

enum class TransferOutcome { Finished, Failed, Cancelled };

// Tells the user how a background transfer ended: looks up the stored download of the address
// and, when there is one, shows a local notification with the outcome's text and its title. The
// notification is named "download-<the download's identifier>", so opening it finds the
// downloads.
class TransferOutcomeNotifier : public std::enable_shared_from_this<TransferOutcomeNotifier> {
public:
    static constexpr const char* kNotificationPrefix = "download-";
    static constexpr const char* kFinishedKey = "DownloadFinished";
    static constexpr const char* kFailedKey = "DownloadFailed";
    static constexpr const char* kCancelledKey = "DownloadCancelled";

    TransferOutcomeNotifier(std::shared_ptr<models::INotificationSink> notifications,
                            std::shared_ptr<DownloadLookup> lookup,
                            std::shared_ptr<LocalizedTextProvider> texts,
                            std::shared_ptr<base::ILogger> logger);

    // Starts the work on the task pool and returns at once; failures are logged.
    void Notify(std::string address, TransferOutcome outcome);
    async::Task<void> NotifyAsync(std::string address, TransferOutcome outcome);

private:
    std::shared_ptr<models::INotificationSink> notifications_;
    std::shared_ptr<DownloadLookup> lookup_;
    std::shared_ptr<LocalizedTextProvider> texts_;
    std::shared_ptr<base::ILogger> logger_;
};

} // namespace tavlo::net
