#include "core/ingest/detail/PlaylistMarkers.h"

#include "core/ingest/detail/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace tavlo::ingest::detail {

namespace {

std::size_t SpacesAfterHash(std::string_view line)
{
    if (line.empty() || line[0] != '#')
        return 0;
    std::size_t n = 1;
    while (n < line.size() && (line[n] == ' ' || line[n] == '\t'))
        ++n;
    return n - 1;
}

// Compares with a marker (ASCII, letters in upper case) without regard to case: a letter of
// the marker matches itself and its lower-case form, any other byte only itself. Setting bit 5
// of both sides at the marker's letters does exactly that, eight bytes at a time: this runs
// for every line that starts with '#'.
bool EqualsMarker(std::string_view text, std::string_view marker)
{
    if (text.size() != marker.size())
        return false;
    // Most playlists write markers as they are spelt.
    if (text == marker)
        return true;
    for (std::size_t i = 0; i < marker.size(); i += 8) {
        const auto n = std::min<std::size_t>(8, marker.size() - i);
        std::uint64_t t = 0;
        std::uint64_t m = 0;
        std::memcpy(&t, text.data() + i, n);
        std::memcpy(&m, marker.data() + i, n);
        // 0x20 in each byte of the marker from 'A' to 'Z'; bytes below 0x80 carry into no other.
        const auto fold =
            ((m + 0x3F3F3F3F3F3F3F3Full) & ~(m + 0x2525252525252525ull) & 0x8080808080808080ull) >>
            2;
        if ((t | fold) != (m | fold))
            return false;
    }
    return true;
}

} // namespace

bool StartsWithMarker(std::string_view line, std::string_view marker, MarkerCase markerCase)
{
    if (line.empty() || line[0] != '#' || marker.empty() || marker[0] != '#')
        return false;
    const auto rest = line.substr(1 + SpacesAfterHash(line));
    const auto bare = marker.substr(1);
    if (markerCase == MarkerCase::Sensitive)
        return rest.substr(0, bare.size()) == bare;
    return rest.size() >= bare.size() && EqualsMarker(rest.substr(0, bare.size()), bare);
}

std::string_view WithoutSpaceAfterHash(std::string_view line, std::string& buffer)
{
    const auto spaces = SpacesAfterHash(line);
    if (spaces == 0)
        return line;
    const auto rest = line.substr(1 + spaces);
    buffer.resize(1 + rest.size());
    buffer[0] = '#';
    rest.copy(buffer.data() + 1, rest.size());
    return buffer;
}

} // namespace tavlo::ingest::detail

namespace tavlo::ingest::detail {

namespace {

std::size_t Find(std::string_view text, std::string_view marker, std::size_t from,
                 MarkerCase markerCase)
{
    if (markerCase == MarkerCase::Sensitive)
        return text.find(marker, from);
    for (std::size_t i = from; i + marker.size() <= text.size(); ++i) {
        i = text.find('#', i);
        if (i == std::string_view::npos || i + marker.size() > text.size())
            return std::string_view::npos;
        if (EqualsMarker(text.substr(i, marker.size()), marker))
            return i;
    }
    return std::string_view::npos;
}

} // namespace

MarkerSplit SplitOnMarker(std::string_view line, std::string_view marker, MarkerCase markerCase)
{
    MarkerSplit split;
    std::size_t position = 0;
    for (;;) {
        const auto next = Find(line, marker, position, markerCase);
        const auto fragment = line.substr(
            position, next == std::string_view::npos ? std::string_view::npos : next - position);
        if (!fragment.empty()) {
            if (split.Count == 0)
                split.First = fragment;
            ++split.Count;
        }
        if (next == std::string_view::npos)
            return split;
        position = next + marker.size();
    }
}

} // namespace tavlo::ingest::detail
