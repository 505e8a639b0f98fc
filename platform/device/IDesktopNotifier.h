#pragma once

#include "platform/base/Event.h"
#include "platform/device/NotificationRecords.h"

#include <cstdint>
#include <string>

namespace tavlo::device {

// Shows notifications outside the application window (the desktop's notification service) and
// reports what the user did with them.
class IDesktopNotifier {
public:
    virtual ~IDesktopNotifier() = default;
    // Answers false when nothing could be shown; never throws.
    virtual bool Show(const NotificationRequest& request) = 0;
    // The number the desktop shows on the application's launcher; zero hides it. Never throws.
    virtual void ShowBadge(std::int32_t) {}

    // The user opened (NotificationResponse::kDefaultActionIdentifier) or dismissed
    // (kDismissActionIdentifier) a notification shown here: its request's identifier and the
    // action. Raised on the main thread; a notifier that cannot tell never raises it.
    base::Event<const std::string&, const std::string&>& Responded() { return responded_; }

private:
    base::Event<const std::string&, const std::string&> responded_;
};

} // namespace tavlo::device
