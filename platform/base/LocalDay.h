#pragma once

#include "platform/base/DateTime.h"

namespace tavlo::base {

// One local calendar day as the UTC instants that bound it: from its local midnight up to, not
// including, the next one. The end comes from the next calendar date, not from adding 24 hours:
// the day clocks go forward is 23 hours long and the day they go back 25.
struct LocalDay {
    DateTime StartUtc;
    DateTime EndUtc;

    // The local day that holds `instant`, in the process's time zone.
    static LocalDay Containing(DateTime instant);
};

} // namespace tavlo::base
