#pragma once

#include "platform/base/DateTime.h"

#include <string>

namespace tavlo::channels {

// "HH:MM" of a universal time in local time.
std::string LocalTimeText(base::DateTime utc);
// "HH:MM – HH:MM" of a programme's span in local time.
std::string LocalTimeRangeText(base::DateTime start, base::DateTime stop);

} // namespace tavlo::channels
