/*
 * Counts each passed-over entry, storing line and reason only until kMaxSamples is reached.
 */
#include "core/ingest/ParseReport.h"

namespace tavlo::ingest {

void ParseReport::Skip(std::int64_t line, std::string reason)
{
    ++Skipped;
    if (Samples.size() < kMaxSamples)
        Samples.push_back(Sample{line, std::move(reason)});
}

} // namespace tavlo::ingest
