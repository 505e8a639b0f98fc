#pragma once

#include "core/ingest/GuideChannel.h"
#include "core/ingest/GuideProgramme.h"

#include <vector>

namespace tavlo::ingest {

// A whole guide document: its channels and programmes in document order.
class CombinedParseResult {
public:
    std::vector<GuideChannel> Channels;
    std::vector<GuideProgramme> Programmes;
};

} // namespace tavlo::ingest
