#pragma once

#include "core/models/NotificationMessage.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

namespace tavlo::models {

// Shows a notification to the user (the device layer's local notification service).
class INotificationSink {
public:
    virtual ~INotificationSink() = default;
    // Completes once the notification has been handed over; a refusal later is only logged.
    virtual async::Task<void> ShowAsync(NotificationMessage message,
                                        async::CancellationToken token) = 0;
};

} // namespace tavlo::models
