#pragma once

#include "platform/base/Guid.h"

#include <optional>
#include <string>

namespace tavlo::ingest {

// One channel element of an XML programme guide.
class GuideChannel {
public:
    base::Guid Key; // left empty by the parser, for the caller's use
    std::optional<std::string> ChannelId;
    std::optional<std::string> DisplayName;
    std::optional<std::string> Icon;
};

} // namespace tavlo::ingest
