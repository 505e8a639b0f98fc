#pragma once

#include "core/ingest/GuideXmlReader.h"

#include <optional>
#include <string>

namespace tavlo::ingest::detail {

// The current element and everything inside it, as a reader of its own: the element itself is
// the first node, and the reading ends on its end tag (or on the element when it is empty).
class Subtree {
public:
    explicit Subtree(GuideXmlReader& reader)
        : reader_(reader), depth_(reader.Depth()), done_(reader.IsEmptyElement())
    {}

    bool Next()
    {
        if (first_) {
            first_ = false;
            return true;
        }
        if (done_)
            return false;
        if (skipped_)
            skipped_ = false;
        else if (!reader_.Read())
            done_ = true;
        // Only an end tag can close the element: every other node before it lies inside.
        if (!done_ && reader_.Type() == GuideXmlReader::NodeType::EndElement &&
            reader_.Depth() <= depth_)
            done_ = true;
        return !done_;
    }

    // Passes over the current element inside (one nobody reads) and everything in it at once;
    // Next() then answers the node after it.
    void SkipElement()
    {
        if (reader_.SkipElement())
            skipped_ = true;
        else
            done_ = true;
    }

private:
    GuideXmlReader& reader_;
    int depth_;
    bool done_;
    bool first_ = true;
    bool skipped_ = false;
};

// The trimmed text of the node after the current element (its content); nothing when the
// element is empty, so an empty element never swallows the sibling after it.
std::optional<std::string> ElementValue(GuideXmlReader& reader, Subtree& sub);

std::optional<std::string> TrimmedAttribute(const GuideXmlReader& reader, const char* name);
std::optional<std::string> TrimmedAttribute(const GuideXmlReader& reader,
                                            GuideXmlReader::InternedName name);

} // namespace tavlo::ingest::detail
