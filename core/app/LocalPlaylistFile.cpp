/*
 * Turns a playlist address into a path on this computer and reads such a file whole into memory.
 * An address that is not local yields no path, and a failed read is reported in the result's Error
 * text.
 */
#include "core/app/LocalPlaylistFile.h"

#include "platform/base/Hex.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace tavlo::app {

namespace {

constexpr std::string_view kFileScheme = "file://";

// Only the text is lowered, so the prefix must be given in lower case.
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

// "%20" and friends; a broken escape keeps its characters.
std::string PercentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so a trailing "%2" stays as it is. "%20" becomes 2
        // × 16 + 0 = 32, a space. Output is not decoded again: "%2520" gives "%20".
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = base::HexDigitValue(text[i + 1]);
            const int low = base::HexDigitValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

} // namespace

std::optional<std::filesystem::path> LocalPlaylistPath(const std::string& address)
{
    // A plain path is taken literally; only file addresses are percent-decoded.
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
    return std::filesystem::path(PercentDecode(rest));
}

PlaylistDownload ReadLocalPlaylist(const std::filesystem::path& path)
{
    PlaylistDownload result;
    std::error_code error;
    // With the error argument, a failed lookup answers false instead of throwing.
    if (!std::filesystem::is_regular_file(path, error)) {
        result.Error = "The playlist file does not exist or is not a file.";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A file that cannot be opened is caught here; an empty one passes and gives empty Data.
    if (!in.good() && !in.eof()) {
        result.Error = "The playlist file could not be read.";
        return result;
    }
    result.Data = std::move(bytes).str();
    return result;
}

} // namespace tavlo::app
