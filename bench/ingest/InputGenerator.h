#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace tavlo::bench {

enum class PlaylistKind { Simple, Attribute };

// Writes a synthetic playlist with the quirks of real ones: CRLF line ends, commas inside quoted
// attributes and titles, non-ASCII names, #EXTVLCOPT/#EXTGRP lines between entry and address,
// and a 4 KB address every 50 entries. Returns the title of entry `i` the parsers must read.
void WritePlaylist(const std::filesystem::path& path, PlaylistKind kind, std::int64_t entries);
std::string ExpectedName(std::int64_t i);

struct GuideShape {
    std::int64_t Channels = 0;
    std::int64_t Programmes = 0;
    std::int64_t Bytes = 0;
};

// Writes a guide of `channels` channels with half-hour programmes from today on, day after day
// until the file holds at least `targetBytes`. Optionally a gzip copy beside it.
GuideShape WriteGuide(const std::filesystem::path& path, std::int64_t targetBytes,
                      int channels = 400);
void GzipFile(const std::filesystem::path& from, const std::filesystem::path& to, int level);

} // namespace tavlo::bench
