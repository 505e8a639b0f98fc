#pragma once

#include "platform/base/Clock.h"

#include <cstdint>
#include <optional>

namespace tavlo::ingest {

// How often a playlist or a custom guide is read again.
enum class RefreshInterval : std::int32_t {
    Daily = 0,          // 1 day
    TwiceADay = 1,      // 12 hours
    EveryThreeDays = 2, // 72 hours
    Weekly = 3,         // 7 days
    Monthly = 4,        // 30 days
};

// The span of an interval value; nothing for a value outside 0 to 4.
std::optional<base::TimeSpan> RefreshSpan(std::int32_t interval);

// True when there was no refresh yet, or when the span of `interval` has passed since
// `lastRefresh` (exactly the span counts as due); false for an unknown interval. `lastRefresh`
// is UTC, like every stored time, and is compared with the clock's UTC now.
bool IsRefreshDue(std::int32_t interval, std::optional<base::DateTime> lastRefresh,
                  const base::IClock& clock);
// False when no interval is chosen.
bool IsRefreshDue(std::optional<std::int32_t> interval, std::optional<base::DateTime> lastRefresh,
                  const base::IClock& clock);

// The same on the process-wide clock.
bool IsRefreshDue(std::int32_t interval, std::optional<base::DateTime> lastRefresh);
bool IsRefreshDue(std::optional<std::int32_t> interval, std::optional<base::DateTime> lastRefresh);

} // namespace tavlo::ingest
