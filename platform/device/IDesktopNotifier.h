#pragma once

#include "platform/device/NotificationRecords.h"

namespace tavlo::device {

// Shows a notification outside the application window (the desktop's notification service).
class IDesktopNotifier {
public:
    virtual ~IDesktopNotifier() = default;
    // Answers false when nothing could be shown; never throws.
    virtual bool Show(const NotificationRequest& request) = 0;
};

} // namespace tavlo::device
