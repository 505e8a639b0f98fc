/*
 * Finds a parser by asking each one for its kind, in the order given at construction. Null entries
 * are passed over, and an unknown kind throws instead of returning null.
 */
#include "core/ingest/PlaylistParserResolver.h"

#include <stdexcept>
#include <string>

namespace tavlo::ingest {

PlaylistParserResolver::PlaylistParserResolver(std::vector<std::shared_ptr<PlaylistParser>> parsers)
    : parsers_(std::move(parsers))
{}

std::shared_ptr<PlaylistParser> PlaylistParserResolver::GetParser(std::int32_t kind) const
{
    for (const auto& parser : parsers_)
        if (parser && parser->Kind() == kind)
            return parser;
    throw std::invalid_argument("no playlist parser of kind " + std::to_string(kind));
}

} // namespace tavlo::ingest
