#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::ingest {

// One item of a small XML list document: `<item name="...">value</item>`.
class XmlListItem {
public:
    std::optional<std::string> Name;
    std::optional<std::string> Value;
};

// Reads small list documents (`<items><item name="a">1</item>...</items>`), such as lists of
// guide or playlist sources, with the same safe reader as the guides (no DTD, no network, no
// entity expansion). Stateless.
class XmlListReader {
public:
    // The items in document order; an empty list when the root holds none. Throws
    // GuideFormatError when the document is not well-formed.
    std::vector<XmlListItem> ReadItems(std::istream& source) const;
};

} // namespace tavlo::ingest
