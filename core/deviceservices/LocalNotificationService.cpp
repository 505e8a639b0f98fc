/*
 * Maps a message to a notification request and hands it to the centre without waiting for the
 * outcome. ToRequest does the mapping and touches no state of the service; ShowAsync then
 * completes, and a refusal reported later reaches the log through the callback instead of the
 * task.
 */
#include "core/deviceservices/LocalNotificationService.h"

#include <stdexcept>

namespace tavlo::deviceservices {

LocalNotificationService::LocalNotificationService(
    std::shared_ptr<base::ILogger> logger,
    std::shared_ptr<device::NotificationCenter> notificationCenter)
    : logger_(std::move(logger)), notificationCenter_(std::move(notificationCenter))
{
    if (!logger_ || !notificationCenter_)
        throw std::invalid_argument("LocalNotificationService needs a logger and a notification "
                                    "centre");
}

device::NotificationRequest
LocalNotificationService::ToRequest(const models::NotificationMessage& message)
{
    device::NotificationRequest request;
    request.Identifier = message.Identifier;
    request.Content.Title = message.Title;
    request.Content.Subtitle = message.Subtitle;
    request.Content.Body = message.Body;
    request.Content.PlaysDefaultSound = true;
    request.Content.Badge = message.Badge;
    request.Trigger = {base::TimeSpan::FromSeconds(1.0), false};
    return request;
}

async::Task<void> LocalNotificationService::ShowAsync(models::NotificationMessage message,
                                                      async::CancellationToken)
{
    // The callback holds its own reference to the logger and does not capture this, so it stays
    // valid even when the service is gone before the centre answers.
    auto logger = logger_;
    notificationCenter_->AddNotificationRequest(
        ToRequest(message), [logger](std::optional<std::string> error) {
            if (error)
                logger->Warning("The local notification was refused: {}", *error);
        });
    co_return;
}

async::Task<void> LocalNotificationService::PrepareAsync()
{
    logger_->Debug("Local notifications are ready");
    co_return;
}

} // namespace tavlo::deviceservices
