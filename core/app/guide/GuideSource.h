#pragma once

#include "core/ingest/RefreshRule.h"
#include "platform/base/DateTime.h"

#include <optional>
#include <string>

namespace tavlo::app {

// One XML programme guide the user has: a custom guide added in the settings, or the guide of
// an Xtream Codes server account. Key names the source of every programme read from it.
struct GuideSource {
    std::string Key;
    std::string Name;
    std::string Address;
    ingest::RefreshInterval Interval = ingest::RefreshInterval::Daily;
    // The last import that succeeded; none before the first.
    std::optional<base::DateTime> LastRefresh;
};

} // namespace tavlo::app
