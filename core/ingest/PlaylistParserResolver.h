#pragma once

#include "core/ingest/PlaylistParser.h"

#include <memory>
#include <vector>

namespace tavlo::ingest {

class IPlaylistParserResolver {
public:
    virtual ~IPlaylistParserResolver() = default;
    // The first registered parser of that kind. Throws std::invalid_argument naming the kind
    // when none has it.
    virtual std::shared_ptr<PlaylistParser> GetParser(std::int32_t kind) const = 0;
};

class PlaylistParserResolver : public IPlaylistParserResolver {
public:
    explicit PlaylistParserResolver(std::vector<std::shared_ptr<PlaylistParser>> parsers);

    std::shared_ptr<PlaylistParser> GetParser(std::int32_t kind) const override;

private:
    std::vector<std::shared_ptr<PlaylistParser>> parsers_;
};

} // namespace tavlo::ingest
