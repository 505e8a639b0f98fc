#pragma once

#include "core/app/playlists/PlaylistContent.h"
#include "core/ingest/PlaylistFormatDetector.h"
#include "core/ingest/PlaylistParserResolver.h"
#include "platform/async/Task.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::app {

// Recognises a downloaded playlist's format, parses it and maps the result to groups of entry
// records. Stateless; any thread may call.
class PlaylistContentReader {
public:
    PlaylistContentReader(std::shared_ptr<ingest::IPlaylistFormatDetector> detector,
                          std::shared_ptr<ingest::IPlaylistParserResolver> parsers);

    // The detected format, or none when the data is not a playlist this system reads.
    std::optional<std::int32_t> DetectFormat(const std::string& data) const;
    bool HasParser(std::int32_t format) const;
    // Parses on the task pool. Throws std::invalid_argument naming the format when no parser
    // has it, and the parser's error when the data cannot be read.
    async::Task<std::vector<PlaylistGroup>> ReadAsync(std::shared_ptr<const std::string> data,
                                                      std::int32_t format) const;

    // Blocking forms of the two steps, for the pool.
    std::vector<ingest::ParsedGroup> Parse(const std::string& data, std::int32_t format) const;
    static std::vector<PlaylistGroup> Map(std::vector<ingest::ParsedGroup> parsed);

private:
    std::shared_ptr<ingest::IPlaylistFormatDetector> detector_;
    std::shared_ptr<ingest::IPlaylistParserResolver> parsers_;
};

} // namespace tavlo::app
