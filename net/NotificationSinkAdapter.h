#pragma once

#include "core/models/INotificationSink.h"
#include "net/QueuedRequestSender.h"

#include <memory>

namespace tavlo::net {

// Lets the download queue's notifications reach the local notification service.
class NotificationSinkAdapter : public IDownloadNotificationSink {
public:
    explicit NotificationSinkAdapter(std::shared_ptr<models::INotificationSink> sink);
    async::Task<void> ShowAsync(DownloadNotification notification) override;

private:
    std::shared_ptr<models::INotificationSink> sink_;
};

} // namespace tavlo::net
