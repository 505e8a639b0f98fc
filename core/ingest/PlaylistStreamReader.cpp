#include "core/ingest/PlaylistStreamReader.h"

#include "core/ingest/detail/RewindableStreamBuffer.h"

#include <istream>
#include <stdexcept>
#include <string>

namespace tavlo::ingest {

PlaylistStreamReader::PlaylistStreamReader(std::shared_ptr<IPlaylistFormatDetector> detector,
                                           std::shared_ptr<IPlaylistParserResolver> parsers)
    : detector_(std::move(detector)), parsers_(std::move(parsers))
{
    if (!detector_ || !parsers_)
        throw std::invalid_argument("PlaylistStreamReader needs a format detector and parsers");
}

std::optional<std::int32_t> PlaylistStreamReader::Read(std::istream& stream, PlaylistSink& sink,
                                                       ParseReport* report) const
{
    auto* source = stream.rdbuf();
    if (!source)
        throw std::invalid_argument("the playlist stream has no buffer");
    // Detection and parse both start with a rewind; over this buffer the first one is a no-op
    // and the second replays what the detection read.
    detail::RewindableStreamBuffer buffer(*source);
    std::istream rewindable(&buffer);
    std::optional<std::int32_t> kind;
    if (!detector_->DetectKind(rewindable, kind) || !kind)
        return std::nullopt;
    const auto parser = parsers_->GetParser(*kind);
    if (!parser)
        throw std::invalid_argument("no playlist parser reads kind " + std::to_string(*kind));
    parser->Parse(rewindable, sink, report);
    return kind;
}

} // namespace tavlo::ingest
