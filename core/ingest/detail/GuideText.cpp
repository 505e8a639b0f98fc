/*
 * Reads element content and attributes from a guide XML reader as trimmed, owned strings, so that
 * a missing value (nothing) stays apart from a blank one (an empty string).
 */
#include "core/ingest/detail/GuideText.h"

#include "core/ingest/detail/Text.h"

namespace tavlo::ingest::detail {

std::optional<std::string> ElementValue(GuideXmlReader& reader, Subtree& sub)
{
    if (reader.IsEmptyElement())
        return std::nullopt;
    // Stepping through `sub` lets it notice the element's end tag. Its first node must already be
    // taken, since the first Next() answers without reading.
    if (!sub.Next())
        return std::nullopt;
    const auto value = reader.Value();
    if (!value)
        return std::nullopt;
    return std::string(Trim(*value));
}

std::optional<std::string> TrimmedAttribute(const GuideXmlReader& reader, const char* name)
{
    auto value = reader.Attribute(name);
    if (!value)
        return std::nullopt;
    return std::string(Trim(*value));
}

std::optional<std::string> TrimmedAttribute(const GuideXmlReader& reader,
                                            GuideXmlReader::InternedName name)
{
    const auto value = reader.AttributeView(name);
    if (!value)
        return std::nullopt;
    return std::string(Trim(*value));
}

} // namespace tavlo::ingest::detail
