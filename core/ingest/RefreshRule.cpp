/*
 * Decides whether content is old enough to be read again, by turning an interval number into a
 * time span and comparing that with the age of the last refresh. The overloads all end in the one
 * that takes a plain interval and a clock.
 */
#include "core/ingest/RefreshRule.h"

namespace tavlo::ingest {

std::optional<base::TimeSpan> RefreshSpan(std::int32_t interval)
{
    switch (static_cast<RefreshInterval>(interval)) {
    case RefreshInterval::Daily:
        return base::TimeSpan::FromDays(1.0);
    case RefreshInterval::TwiceADay:
        return base::TimeSpan::FromHours(12.0);
    case RefreshInterval::EveryThreeDays:
        return base::TimeSpan::FromHours(72.0);
    case RefreshInterval::Weekly:
        return base::TimeSpan::FromDays(7);
    case RefreshInterval::Monthly:
        return base::TimeSpan::FromDays(30);
    }
    // The enum has a fixed underlying type, so casting an unlisted number such as 7 is well
    // defined and ends up here.
    return std::nullopt;
}

bool IsRefreshDue(std::int32_t interval, std::optional<base::DateTime> lastRefresh,
                  const base::IClock& clock)
{
    // Tested before the interval, so a missing refresh time gives true even for an unknown
    // interval.
    if (!lastRefresh)
        return true;
    const auto now = clock.UtcNow();
    const auto span = RefreshSpan(interval);
    if (!span)
        return false;
    // With a 12-hour span and a refresh at 08:00, 19:59 is not due and 20:00 is. A refresh time
    // ahead of the clock gives a negative age, which is not due.
    return *span <= now - *lastRefresh;
}

bool IsRefreshDue(std::optional<std::int32_t> interval, std::optional<base::DateTime> lastRefresh,
                  const base::IClock& clock)
{
    return interval && IsRefreshDue(*interval, lastRefresh, clock);
}

bool IsRefreshDue(std::int32_t interval, std::optional<base::DateTime> lastRefresh)
{
    return IsRefreshDue(interval, lastRefresh, *base::DefaultClock());
}

bool IsRefreshDue(std::optional<std::int32_t> interval, std::optional<base::DateTime> lastRefresh)
{
    return IsRefreshDue(interval, lastRefresh, *base::DefaultClock());
}

} // namespace tavlo::ingest
