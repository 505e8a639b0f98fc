#pragma once

#include "core/app/playlists/IPlaylistEntrySink.h"
#include "core/app/playlists/PlaylistContent.h"
#include "core/app/playlists/PlaylistEntryCheck.h"
#include "core/ingest/ParseReport.h"
#include "core/ingest/PlaylistFormatDetector.h"
#include "core/ingest/PlaylistParserResolver.h"
#include "core/ingest/PlaylistStreamReader.h"
#include "core/models/ChannelModelFields.h"
#include "platform/async/Task.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::app {

// What reading a playlist's bytes gave: its groups of finished entries, or why there are none.
struct PlaylistReading {
    std::vector<PlaylistGroup> Groups;
    std::size_t EntryCount = 0;
    // Whether the bytes were recognised as a playlist this system reads.
    bool Recognised = false;
    // Set when the bytes yielded no entry: "not a playlist", or "no entries found: ..." with
    // the parse report's count of skipped lines and the first reason.
    std::optional<std::string> Failure;
    // Lines and entries left out (each with its reason in the report), the first reason, and
    // the entries kept with a mended text: a load tells all of them, also when it succeeds.
    std::int64_t Skipped = 0;
    std::optional<std::string> FirstSkipReason;
    std::int64_t Changed = 0;
};

// The reading step of the playlist road: recognises the format of fetched bytes, parses them,
// corrects the entries' titles (an episode line becomes its title and its two numbers) and
// decides each entry's kind (live, film or series), so that an entry is complete before it is
// stored. Stateless; any thread may call.
class PlaylistContentReader {
public:
    PlaylistContentReader(std::shared_ptr<ingest::IPlaylistFormatDetector> detector,
                          std::shared_ptr<ingest::IPlaylistParserResolver> parsers);

    // Reads on the task pool. Throws the parser's error when the data cannot be read.
    async::Task<PlaylistReading> ReadAsync(std::shared_ptr<const std::string> data) const;
    // Reads a stream on the task pool as it arrives (a file, a download), in one pass: entries
    // are finished batch by batch while the rest is read, and the bytes are never held whole.
    // The source need not seek.
    async::Task<PlaylistReading> ReadAsync(std::shared_ptr<std::streambuf> source) const;
    // The blocking forms, for the pool. Entries whose address may not play for the origin are
    // left out and counted (PlaylistEntryCheck); a playlist of unknown origin is a server's.
    PlaylistReading Read(const std::string& data,
                         PlaylistOrigin origin = PlaylistOrigin::Server) const;
    PlaylistReading Read(std::istream& stream,
                         PlaylistOrigin origin = PlaylistOrigin::Server) const;
    // Hands the finished entries to `target` while it reads, batch by batch, instead of keeping
    // them: the reading's Groups stay empty. Blocks; call it on a thread that may wait.
    PlaylistReading Read(std::istream& stream, IPlaylistEntrySink& target,
                         PlaylistOrigin origin = PlaylistOrigin::Server) const;

    // The steps one by one, for measurements: the detected format (none when the data is not a
    // playlist this system reads), the parse, and the mapping to finished entries.
    std::optional<std::int32_t> DetectFormat(const std::string& data) const;
    std::vector<ingest::ParsedGroup> Parse(const std::string& data, std::int32_t format,
                                           ingest::ParseReport* report = nullptr) const;
    static std::vector<PlaylistGroup> Map(std::vector<ingest::ParsedGroup> parsed);

    // Splits an episode line's title into the title and its two numbers.
    static void CorrectTitle(models::PlaylistEntry& entry);

private:
    std::shared_ptr<ingest::IPlaylistFormatDetector> detector_;
    std::shared_ptr<ingest::IPlaylistParserResolver> parsers_;
    ingest::PlaylistStreamReader stream_;
};

} // namespace tavlo::app
