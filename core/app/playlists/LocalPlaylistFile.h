#pragma once

#include "core/app/playlists/PlaylistContent.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tavlo::app {

// A playlist kept on this computer: an absolute path or a "file://" address. Users add local
// M3U files as often as remote ones, and the bundled demo playlist is one.

// The local file an address names, or none when the address is not local.
std::optional<std::filesystem::path> LocalPlaylistPath(const std::string& address);

// Reads the file whole, answering like a download: the bytes, or an error fit to show.
PlaylistDownload ReadLocalPlaylist(const std::filesystem::path& path);

} // namespace tavlo::app
