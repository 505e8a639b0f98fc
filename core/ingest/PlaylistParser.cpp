/*
 * Runs the streaming Parse into a local collector; if it throws, the partial groups go with the
 * collector.
 */
#include "core/ingest/PlaylistParser.h"

#include "core/ingest/ParsedGroupCollector.h"

namespace tavlo::ingest {

std::vector<ParsedGroup> PlaylistParser::Parse(std::istream& stream, ParseReport* report) const
{
    ParsedGroupCollector collector;
    Parse(stream, collector, report);
    return collector.TakeGroups();
}

} // namespace tavlo::ingest
