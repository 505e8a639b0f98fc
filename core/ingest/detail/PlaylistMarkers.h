#pragma once

#include <string_view>
#include <vector>

namespace tavlo::ingest::detail {

// The extended-M3U entry marker, shared by both playlist parsers. Markers are ASCII
// with their letters in upper case (the case-insensitive comparison relies on it).
inline constexpr std::string_view kEntryMarker = "#EXTINF:";
// The tag of an entry whose playlist gives none.
inline constexpr std::string_view kDefaultTag = "";

enum class MarkerCase { Sensitive, Insensitive };

// True when the (trimmed) line starts with the marker. Writers that put spaces after the '#'
// ("# EXTM3U") are read as if the spaces were not there.
bool StartsWithMarker(std::string_view line, std::string_view marker, MarkerCase markerCase);

// The line with the spaces after a leading '#' removed, so that it splits on a marker.
std::string_view WithoutSpaceAfterHash(std::string_view line, std::string& buffer);

} // namespace tavlo::ingest::detail

namespace tavlo::ingest::detail {

// The fragments of `line` between occurrences of `marker`, empty fragments dropped: how many there
// are, and the first one.
struct MarkerSplit {
    std::size_t Count = 0;
    std::string_view First;
};
MarkerSplit SplitOnMarker(std::string_view line, std::string_view marker, MarkerCase markerCase);

} // namespace tavlo::ingest::detail

namespace tavlo::ingest::detail {

// Appends to a group's entries, growing the storage fourfold instead of twofold: capacity that is
// reserved but never written costs no memory, while every entry moved by a regrowth is touched
// again, and fresh memory is what a large playlist pays for most.
template <typename Entry> void AppendGrowing(std::vector<Entry>& entries, Entry entry)
{
    if (entries.size() == entries.capacity())
        entries.reserve(entries.size() < 16 ? 16 : entries.size() * 4);
    entries.push_back(std::move(entry));
}

} // namespace tavlo::ingest::detail
