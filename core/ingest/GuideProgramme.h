#pragma once

#include "platform/base/DateTime.h"
#include "platform/base/Guid.h"

#include <optional>
#include <string>

namespace tavlo::ingest {

// One programme element of an XML programme guide. Times are UTC; a time the guide does not
// give (or gives in an unreadable form) is DateTime::MinValue().
class GuideProgramme {
public:
    base::Guid Key; // left empty by the parser
    std::optional<std::string> ChannelId;
    std::optional<std::string> Title;
    std::optional<std::string> SecondaryText;
    std::optional<std::string> DetailText;
    std::optional<std::string> TitleAttribute;
    std::optional<std::string> Icon;
    base::DateTime Start;
    base::DateTime Stop;
};

} // namespace tavlo::ingest
