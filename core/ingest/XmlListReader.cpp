/*
 * Collects the name and value of each item directly under the root of an XML document, walking it
 * forward once and returning the items together at the end.
 */
#include "core/ingest/XmlListReader.h"

#include "core/ingest/GuideXmlReader.h"
#include "core/ingest/detail/GuideText.h"

namespace tavlo::ingest {

namespace {
constexpr std::string_view kItemElement = "item";
constexpr const char* kNameAttribute = "name";
} // namespace

std::vector<XmlListItem> XmlListReader::ReadItems(std::istream& source) const
{
    auto reader = GuideXmlReader::ForStream(source, "list document");
    std::vector<XmlListItem> items;
    // Items are the elements directly under the root.
    while (reader->Read()) {
        // The root has depth 0, so an item nested inside another, at depth 2 or more, adds no
        // entry.
        if (reader->Type() != GuideXmlReader::NodeType::Element || reader->Depth() != 1 ||
            reader->Name() != kItemElement)
            continue;
        XmlListItem item;
        item.Name = detail::TrimmedAttribute(*reader, kNameAttribute);
        detail::Subtree sub(*reader);
        sub.Next();
        item.Value = detail::ElementValue(*reader, sub);
        // Consumes what is left of this item, so the outer loop resumes after it.
        while (sub.Next()) {
        }
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace tavlo::ingest
