#include "platform/base/LocalDay.h"

namespace tavlo::base {

LocalDay LocalDay::Containing(DateTime instant)
{
    // Local ticks count wall-clock time, so one day of them is always the next calendar date.
    const auto midnight = instant.ToLocalTime().Date();
    return {midnight.ToUniversalTime(), (midnight + TimeSpan::FromDays(1)).ToUniversalTime()};
}

} // namespace tavlo::base
