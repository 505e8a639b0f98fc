#pragma once

#include "platform/base/DateTime.h"

#include <optional>
#include <string_view>

namespace tavlo::ingest {

// Guide times: "YYYYMMDDhhmmss" or a shorter leading part of it down to "YYYYMMDD" (missing
// fields are 0), then optionally a zone: "+hhmm", "-hhmm", "Z" or a common abbreviation
// ("GMT", "BST", "CET", "EST", ...). Without a zone the time is UTC. Answers the UTC instant;
// nothing for any other layout, an impossible date or an unknown zone.
std::optional<base::DateTime> ParseGuideDate(std::string_view text);
std::optional<base::DateTime> ParseGuideDate(const std::optional<std::string>& text);

} // namespace tavlo::ingest
