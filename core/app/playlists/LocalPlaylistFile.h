#pragma once

#include "core/app/playlists/PlaylistContent.h"
#include "core/app/playlists/PlaylistFileBuffer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tavlo::app {

// A playlist kept on this computer: an absolute path or a "file://" address. Users add local
// M3U files as often as remote ones, and the bundled demo playlist is one.

// The local file an address names, or none when the address is not local. An absolute path is
// taken as written; only a "file://" address is percent-decoded.
std::optional<std::filesystem::path> LocalPlaylistPath(const std::string& address);

// The address under which a playlist is stored and compared: a local file becomes its absolute
// path with "." and ".." steps, repeated separators and symbolic links resolved, so that one
// file given in several spellings is one playlist. Other addresses stay as written.
std::string NormalPlaylistAddress(const std::string& address);

// A local playlist opened for reading as a stream, or why it cannot be read.
struct LocalPlaylistOpening {
    // The opened file; none when it cannot be read (then `Failure` says why).
    std::unique_ptr<PlaylistFileBuffer> File;
    PlaylistDownload Failure;
};

// Opens the file for reading as it is parsed, answering like a download when it cannot be read.
// A file larger than `limit` bytes is refused before any of it is read; one that grows beyond
// it while it is read stops there (see PlaylistFileBuffer).
LocalPlaylistOpening OpenLocalPlaylist(const std::filesystem::path& path, std::uint64_t limit);

// Reads the file whole, answering like a download: the bytes, or an error fit to show. A file
// larger than `limit` bytes is refused before any of it is read.
PlaylistDownload ReadLocalPlaylist(const std::filesystem::path& path, std::uint64_t limit);

} // namespace tavlo::app
