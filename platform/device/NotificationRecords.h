#pragma once

#include "platform/base/DateTime.h"
#include "platform/base/TimeSpan.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tavlo::device {

// What the user allows notifications to do; values combine as bits.
enum class AuthorizationOptions : std::int32_t { None = 0, Badge = 1, Sound = 2, Alert = 4 };

constexpr AuthorizationOptions operator|(AuthorizationOptions a, AuthorizationOptions b)
{
    return static_cast<AuthorizationOptions>(static_cast<std::int32_t>(a) |
                                             static_cast<std::int32_t>(b));
}

// The answer to a permission request: the granted flag and, at times, an error beside it.
struct AuthorizationResult {
    bool Granted = false;
    std::optional<std::string> Error;
};

// How a notification that arrives while the application runs is presented; bits.
enum class PresentationOptions : std::int32_t { None = 0, Badge = 1, Sound = 2, Alert = 4 };

constexpr PresentationOptions operator|(PresentationOptions a, PresentationOptions b)
{
    return static_cast<PresentationOptions>(static_cast<std::int32_t>(a) |
                                            static_cast<std::int32_t>(b));
}

constexpr bool HasOption(PresentationOptions options, PresentationOptions option)
{
    return (static_cast<std::int32_t>(options) & static_cast<std::int32_t>(option)) != 0;
}

struct NotificationContent {
    std::string Title;
    std::string Subtitle;
    std::string Body;
    bool PlaysDefaultSound = false;
    // The application badge once the notification is delivered; none leaves it alone.
    std::optional<std::int32_t> Badge;
};

// Fires once (or every interval when repeating) after the interval has passed since the request
// was added.
struct TimeIntervalTrigger {
    base::TimeSpan Interval;
    bool Repeats = false;
};

struct NotificationRequest {
    std::string Identifier;
    NotificationContent Content;
    TimeIntervalTrigger Trigger;
};

struct DeliveredNotification {
    NotificationRequest Request;
    base::DateTime Date;
};

// The user's answer to a delivered notification.
struct NotificationResponse {
    static constexpr const char* kDefaultActionIdentifier = "default";
    static constexpr const char* kDismissActionIdentifier = "dismiss";

    DeliveredNotification Notification;
    std::string ActionIdentifier = kDefaultActionIdentifier;
};

} // namespace tavlo::device
