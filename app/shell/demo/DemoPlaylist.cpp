/*
 * Reads demo.m3u line by line and rebuilds it with absolute addresses, collecting guide channels
 * on the way. Read sends logo attributes and plain address lines through Resolve, while other
 * lines starting with # pass through unchanged apart from their line ending.
 */
#include "app/shell/demo/DemoPlaylist.h"

#include "platform/base/PercentEncoding.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace tavlo::shell {

namespace {

bool HasScheme(const std::string& address)
{
    // The class has no slash, so "rtsp:" counts as a scheme but the colon in "media/a:b.ts" does
    // not.
    static const std::regex scheme("^[A-Za-z][A-Za-z0-9+.-]*:");
    return std::regex_search(address, scheme);
}

std::optional<std::string> Attribute(const std::string& line, const std::string& name)
{
    const std::regex pattern(name + "=\"([^\"]*)\"");
    std::smatch match;
    if (!std::regex_search(line, match, pattern))
        return std::nullopt;
    return match[1].str();
}

} // namespace

std::string DemoPlaylist::Resolve(const std::string& relative, const std::filesystem::path& folder)
{
    if (relative.empty() || HasScheme(relative) || relative.front() == '/')
        return relative;
    // The weakly canonical form also accepts a path whose last parts do not exist, so a missing
    // file does not stop the reading.
    const auto path = std::filesystem::weakly_canonical(folder / relative);
    return "file://" + base::PercentEncode(path.string(), "/");
}

DemoPlaylist DemoPlaylist::Read(const std::filesystem::path& demoFolder)
{
    const auto file = demoFolder / "demo.m3u";
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read the demo playlist " + file.string());
    DemoPlaylist playlist;
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        // getline leaves the carriage return of a CRLF file, which would otherwise end up inside
        // the resolved address.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.starts_with("#EXTINF")) {
            if (auto logo = Attribute(line, "tvg-logo")) {
                const auto at = line.find("tvg-logo=\"" + *logo + "\"");
                // The 11 extra characters are the ten of tvg-logo=" and the closing quote.
                line.replace(at, logo->size() + 11,
                             "tvg-logo=\"" + Resolve(*logo, demoFolder) + "\"");
            }
            if (auto id = Attribute(line, "tvg-id"); id && !id->empty()) {
                // The name is what follows the last comma; without a comma the identifier stands
                // in.
                const auto comma = line.rfind(',');
                playlist.channels_.push_back(
                    {*id, comma == std::string::npos ? *id : line.substr(comma + 1)});
            }
        } else if (!line.empty() && line.front() != '#') {
            line = Resolve(line, demoFolder);
        }
        out << line << '\n';
    }
    playlist.text_ = out.str();
    return playlist;
}

} // namespace tavlo::shell
