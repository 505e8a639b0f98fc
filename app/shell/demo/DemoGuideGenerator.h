#pragma once

#include "platform/base/DateTime.h"
#include "platform/base/TimeSpan.h"

#include <string>
#include <vector>

namespace tavlo::shell {

// One live channel of the demo as its programme guide names it.
struct DemoGuideChannel {
    std::string id;
    std::string name;
};

// Writes an XML programme guide (XMLTV) for the demo's live channels that covers the local day
// it is made on and the day after, so the demo always has something on now and next. Each
// channel runs its own schedule of named shows back to back; times are written in UTC.
class DemoGuideGenerator {
public:
    // The length of every programme.
    static constexpr double kProgrammeMinutes = 30;
    // How long the guide runs from the day's local midnight.
    static constexpr double kCoveredDays = 2;

    // `dayStart` is the UTC time of the local midnight that starts the covered days.
    std::string Generate(const std::vector<DemoGuideChannel>& channels,
                         base::DateTime dayStart) const;

    // "YYYYMMDDhhmmss +0000".
    static std::string GuideTime(base::DateTime utc);
};

} // namespace tavlo::shell
