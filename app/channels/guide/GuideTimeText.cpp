/*
 * Formats universal times as zero-padded local clock times without a date, so a span over midnight
 * reads 23:30 – 00:15.
 */
#include "app/channels/guide/GuideTimeText.h"

#include <fmt/format.h>

namespace tavlo::channels {

std::string LocalTimeText(base::DateTime utc)
{
    const auto local = utc.ToLocalTime();
    return fmt::format("{:02}:{:02}", local.Hour(), local.Minute());
}

std::string LocalTimeRangeText(base::DateTime start, base::DateTime stop)
{
    return LocalTimeText(start) + " \u2013 " + LocalTimeText(stop);
}

} // namespace tavlo::channels
