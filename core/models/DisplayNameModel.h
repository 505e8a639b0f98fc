#pragma once

#include "core/models/IdentifiableModel.h"

#include <string>
#include <utility>
#include <vector>

namespace tavlo::models {

// Placed between the parts of a display text.
inline constexpr std::string_view kDisplaySeparator = " - ";

// A record shown by two texts: Text2 first, then Text1.
class DisplayNameModel : public IdentifiableModel {
public:
    std::optional<std::string> Text1;
    std::optional<std::string> Text2;

    bool HasText() const;
    virtual std::string DisplayText() const;
};

// A display-name record with tags; when it has any, its display text lists them one per line.
class TaggedDisplayNameModel : public DisplayNameModel {
public:
    // Kept in the order the entries were added.
    using TagList = std::vector<std::pair<std::string, std::vector<std::string>>>;
    std::optional<TagList> Tags;

    bool HasEntries() const { return Tags && !Tags->empty(); }
    std::string DisplayText() const override;
};

// The text shown first (Text2) and the text shown after the separator (Text1).
inline std::optional<std::string>& LeadingText(DisplayNameModel& m)
{
    return m.Text2;
}
inline const std::optional<std::string>& LeadingText(const DisplayNameModel& m)
{
    return m.Text2;
}
inline std::optional<std::string>& TrailingText(DisplayNameModel& m)
{
    return m.Text1;
}
inline const std::optional<std::string>& TrailingText(const DisplayNameModel& m)
{
    return m.Text1;
}

// True when the text is absent, empty or white space only.
bool IsBlank(const std::optional<std::string>& text);

} // namespace tavlo::models
