#include "core/app/playlists/LocalPlaylistFile.h"

#include "platform/base/AsciiText.h"
#include "platform/base/PercentEncoding.h"

#include <cctype>
#include <cstdio>
#include <memory>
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

PlaylistDownload Failed(std::string error)
{
    PlaylistDownload result;
    result.Error = std::move(error);
    return result;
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

std::string NormalPlaylistAddress(const std::string& address)
{
    const auto path = LocalPlaylistPath(address);
    if (!path)
        return address;
    std::error_code error;
    auto normal = std::filesystem::weakly_canonical(*path, error);
    if (error)
        normal = path->lexically_normal();
    return normal.string();
}

PlaylistDownload ReadLocalPlaylist(const std::filesystem::path& path, std::uint64_t limit)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return Failed("The playlist file does not exist.");
    if (status.type() == std::filesystem::file_type::directory)
        return Failed("The playlist is a folder, not a file.");
    // A fifo or a device could block the read for ever or never end.
    if (status.type() != std::filesystem::file_type::regular)
        return Failed("The playlist is not a regular file.");
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return Failed("The playlist file could not be read.");
    if (size > limit) {
        auto refused =
            Failed("The playlist file holds " + std::to_string(size) +
                   " bytes, more than the limit of " + std::to_string(limit) + " bytes.");
        refused.OverLimit = true;
        return refused;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file)
        return Failed("The playlist file could not be opened for reading.");
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    char buffer[1 << 16];
    while (std::size_t read = std::fread(buffer, 1, sizeof buffer, file.get())) {
        if (bytes.size() + read > limit) {
            auto refused = Failed("The playlist file grew beyond the limit while it was read.");
            refused.OverLimit = true;
            return refused;
        }
        bytes.append(buffer, read);
    }
    if (std::ferror(file.get()))
        return Failed("The playlist file could not be read.");
    PlaylistDownload result;
    result.Data = std::move(bytes);
    return result;
}

} // namespace tavlo::app
