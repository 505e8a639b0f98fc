#pragma once

#include "core/models/IdentifiableModel.h"
#include "platform/base/DateTime.h"

#include <string>

namespace tavlo::models {

// A download. State groups as 0 to 2, 3, and 4 or 5 in the progress items.
class DownloadModel : public IdentifiableModel {
public:
    std::optional<std::string> Text1;
    std::optional<std::string> Text2;
    std::optional<std::string> Text3;
    std::optional<std::string> Text4;
    std::int32_t State = 0;
    std::optional<std::string> Text5;
    std::optional<base::DateTime> ScheduledStart;
    std::optional<base::DateTime> ScheduledStop;

    bool HasSchedule() const { return ScheduledStart.has_value() && ScheduledStop.has_value(); }
};

} // namespace tavlo::models
