#pragma once

#include "platform/base/Guid.h"

#include <cstdint>
#include <string>

namespace tavlo::models {

// A message shown to the user as a local notification. Each message gets a fresh identifier,
// which becomes the identifier of its notification request.
struct NotificationMessage {
    std::string Identifier = base::Guid::NewGuid().ToString();
    std::string Title;
    std::string Subtitle;
    std::string Body;
    // The number shown on the application's badge when the notification is delivered.
    std::int32_t Badge = 0;
};

} // namespace tavlo::models
