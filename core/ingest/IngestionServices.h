#pragma once

#include "platform/di/ServiceCollection.h"

namespace tavlo::ingest {

// Registers the ingestion services under their interfaces: both playlist parsers (as
// PlaylistParser, gathered by PlaylistParserResolver), the format detector, the guide checks and
// parsers. Registers a SystemClock as base::IClock unless a clock is registered already.
di::ServiceCollection& RegisterIngestionServices(di::ServiceCollection& services);

} // namespace tavlo::ingest
