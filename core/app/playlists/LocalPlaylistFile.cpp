#include "core/app/playlists/LocalPlaylistFile.h"

#include "core/models/CompositeReference.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tavlo::app {

namespace {

constexpr std::string_view kFileScheme = "file://";

bool StartsWithCaseless(const std::string& text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

// "%20" and friends; an address with a broken escape is taken as written.
std::string DecodePath(std::string_view text)
{
    try {
        return models::PercentDecode(text);
    } catch (const std::invalid_argument&) {
        return std::string(text);
    }
}

} // namespace

std::optional<std::filesystem::path> LocalPlaylistPath(const std::string& address)
{
    if (!address.empty() && address.front() == '/')
        return std::filesystem::path(address);
    if (!StartsWithCaseless(address, kFileScheme))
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
