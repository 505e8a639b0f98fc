#pragma once

#include "platform/device/NotificationRecords.h"

namespace tavlo::device {

// The application's side of the notification centre. Called on the main thread.
class INotificationCenterDelegate {
public:
    virtual ~INotificationCenterDelegate() = default;
    // A notification arrives while the application runs: answers how to present it.
    virtual PresentationOptions WillPresent(const DeliveredNotification& notification) = 0;
    // The user acted on a delivered notification.
    virtual void DidReceiveResponse(const NotificationResponse& response) = 0;
};

} // namespace tavlo::device
