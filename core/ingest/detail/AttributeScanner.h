#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tavlo::ingest::detail {

// One `name=value` attribute of an entry line's attribute section.
struct AttributeMatch {
    std::size_t Begin = 0;
    // Just past the value (past its closing quote when quoted).
    std::size_t End = 0;
    std::string_view Name;
    std::string_view Value;
};

// Finds the first attribute that starts at or after `start`. An attribute is a name that starts
// a token (at the beginning, or after white space or a comma), letters first and then letters,
// digits and `_.:-`, then '=' with white space allowed around it, then a value that is
//   "quoted" (up to the next double quote),
//   "open to the end (a double quote never closed: the rest of the section),
//   'single quoted' (up to the next single quote), or
//   bare (up to white space or a quote; possibly empty).
// The same grammar as the PCRE2 expression
//   (?<![^\s,])([A-Za-z][A-Za-z0-9_.:-]*)\s*=\s*(?:"([^"]*)"|"([^"]*)$|'([^']*)'|([^\s"']*))
// scanned by hand in one linear pass, because this runs for every entry of a playlist.
std::optional<AttributeMatch> FindAttribute(std::string_view section, std::size_t start);

} // namespace tavlo::ingest::detail
