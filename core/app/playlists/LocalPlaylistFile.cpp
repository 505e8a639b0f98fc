#include "core/app/playlists/LocalPlaylistFile.h"

#include "platform/base/AsciiText.h"
#include "platform/base/PercentEncoding.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tavlo::app {

namespace {

constexpr std::string_view kFileScheme = "file://";

// "%20" and friends; an address with a broken escape is taken as written.
std::string DecodePath(std::string_view text)
{
    try {
        return base::PercentDecode(text);
    } catch (const std::invalid_argument&) {
        return std::string(text);
    }
}

} // namespace

std::optional<std::filesystem::path> LocalPlaylistPath(const std::string& address)
{
    if (!address.empty() && address.front() == '/')
        return std::filesystem::path(address);
    if (!base::StartsWithIgnoringAsciiCase(address, kFileScheme))
        return std::nullopt;
    std::string_view rest = std::string_view(address).substr(kFileScheme.size());
    // Only this computer: "file:///path" or "file://localhost/path".
    if (rest.substr(0, 9) == "localhost")
        rest.remove_prefix(9);
    if (rest.empty() || rest.front() != '/')
        return std::nullopt;
    return std::filesystem::path(DecodePath(rest));
}

PlaylistDownload ReadLocalPlaylist(const std::filesystem::path& path)
{
    PlaylistDownload result;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        result.Error = "The playlist file does not exist or is not a file.";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in.good() && !in.eof()) {
        result.Error = "The playlist file could not be read.";
        return result;
    }
    result.Data = std::move(bytes).str();
    return result;
}

} // namespace tavlo::app
