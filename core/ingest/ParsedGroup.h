#pragma once

#include "core/ingest/ParsedChannel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::ingest {

// One group of a parsed playlist, its entries in playlist order.
class ParsedGroup {
public:
    std::int32_t Id = 0;
    std::optional<std::string> Name;
    std::vector<ParsedChannel> Channels;
};

} // namespace tavlo::ingest
