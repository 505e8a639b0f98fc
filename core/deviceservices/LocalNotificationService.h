#pragma once

#include "core/models/INotificationSink.h"
#include "platform/base/Logger.h"
#include "platform/device/NotificationCenter.h"

#include <memory>
#include <optional>
#include <string>

namespace tavlo::deviceservices {

// Shows a message as a local notification: one request with the message's identifier that fires
// once, one second after it was handed over. Whether the user sees it while the application is in
// front is up to the notification centre's delegate. Any thread.
class LocalNotificationService : public models::INotificationSink {
public:
    LocalNotificationService(std::shared_ptr<base::ILogger> logger,
                             std::shared_ptr<device::NotificationCenter> notificationCenter);

    // Hands the request to the centre and completes at once; a refusal is only logged later.
    async::Task<void> ShowAsync(models::NotificationMessage message,
                                async::CancellationToken token) override;
    // Asks nothing of the system: permission is requested by the push registration.
    async::Task<void> PrepareAsync();

    static device::NotificationRequest ToRequest(const models::NotificationMessage& message);

private:
    std::shared_ptr<base::ILogger> logger_;
    std::shared_ptr<device::NotificationCenter> notificationCenter_;
};

} // namespace tavlo::deviceservices
