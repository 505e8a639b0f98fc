/*
 * Turns a playlist address into a local path and reads the file behind it, either as a stream or
 * whole. The same path test decides whether an address is local and whether it is normalised, so
 * remote addresses pass through unchanged. The whole read goes through the stream opening and
 * therefore meets the same checks and limit. Failures come back as download results with a
 * message, not as file system exceptions.
 */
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
    // The weak form accepts a path whose last parts do not exist, so a missing file still gets a
    // stable address. If resolving fails, only "." and ".." steps and separators are tidied,
    // without following links.
    auto normal = std::filesystem::weakly_canonical(*path, error);
    if (error)
        normal = path->lexically_normal();
    return normal.string();
}

LocalPlaylistOpening OpenLocalPlaylist(const std::filesystem::path& path, std::uint64_t limit)
{
    LocalPlaylistOpening opening;
    std::error_code error;
    // With an error code the call does not throw. A status that could not be read is neither
    // not_found nor regular, so it ends at the regular-file test below.
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        opening.Failure = Failed("The playlist file does not exist.");
        return opening;
    }
    if (status.type() == std::filesystem::file_type::directory) {
        opening.Failure = Failed("The playlist is a folder, not a file.");
        return opening;
    }
    // A fifo or a device could block the read for ever or never end.
    if (status.type() != std::filesystem::file_type::regular) {
        opening.Failure = Failed("The playlist is not a regular file.");
        return opening;
    }
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        opening.Failure = Failed("The playlist file could not be read.");
        return opening;
    }
    // A file of exactly the limit passes. The limit also goes to the buffer, because the size can
    // change after this test.
    if (size > limit) {
        opening.Failure =
            Failed("The playlist file holds " + std::to_string(size) +
                   " bytes, more than the limit of " + std::to_string(limit) + " bytes.");
        opening.Failure.OverLimit = true;
        return opening;
    }
    // Owns the handle until the buffer takes it over, so it is closed even if making the buffer
    // throws.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) {
        opening.Failure = Failed("The playlist file could not be opened for reading.");
        return opening;
    }
    opening.File = std::make_unique<PlaylistFileBuffer>(std::move(file), limit);
    return opening;
}

PlaylistDownload ReadLocalPlaylist(const std::filesystem::path& path, std::uint64_t limit)
{
    auto opening = OpenLocalPlaylist(path, limit);
    if (!opening.File)
        return std::move(opening.Failure);
    std::string bytes;
    char window[1 << 16];
    while (const auto count = opening.File->sgetn(window, sizeof window))
        bytes.append(window, static_cast<std::size_t>(count));
    // A zero count ends the loop both at the end of the file and on a failure, so the error must
    // be asked for before the bytes count as complete. On failure the bytes gathered so far are
    // dropped.
    if (opening.File->Error()) {
        auto failure = Failed(*opening.File->Error());
        failure.OverLimit = opening.File->OverLimit();
        return failure;
    }
    PlaylistDownload result;
    result.Data = std::move(bytes);
    return result;
}

} // namespace tavlo::app
