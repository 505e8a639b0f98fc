/*
 * Turns a record's texts or tags into the string shown for it. White space counts as no text, and
 * a tagged record without entries falls back to the two-text form.
 */
#include "core/models/DisplayNameModel.h"

#include <algorithm>
#include <cctype>

namespace tavlo::models {

bool IsBlank(const std::optional<std::string>& text)
{
    if (!text)
        return true;
    // isspace is undefined for negative values, hence the unsigned parameter. An empty string
    // passes all_of and so is blank.
    return std::all_of(text->begin(), text->end(),
                       [](unsigned char c) { return std::isspace(c) != 0; });
}

bool DisplayNameModel::HasText() const
{
    return !IsBlank(Text1) || !IsBlank(Text2);
}

std::string DisplayNameModel::DisplayText() const
{
    std::string result;
    if (!IsBlank(Text2))
        result += *Text2;
    if (!result.empty())
        result += kDisplaySeparator;
    if (!IsBlank(Text1))
        result += *Text1;
    return result.empty() ? std::string("DisplayNameModel") : result;
}

std::string TaggedDisplayNameModel::DisplayText() const
{
    if (!HasEntries())
        return DisplayNameModel::DisplayText();
    std::string result;
    for (const auto& [key, values] : *Tags) {
        // Key "a" with values x and y gives the line "a - x,y".
        result += key;
        result += kDisplaySeparator;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0)
                result += ',';
            result += values[i];
        }
        result += '\n';
    }
    return result;
}

} // namespace tavlo::models
