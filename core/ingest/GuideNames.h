#pragma once

#include <string_view>

namespace tavlo::ingest {

// Element and attribute names of XML programme guides, shared by the guide parsers.
namespace guide {
inline constexpr std::string_view kContainerElement = "tv";
inline constexpr std::string_view kOuterContainerElement = "xmltv";
inline constexpr std::string_view kChannelElement = "channel";
inline constexpr std::string_view kProgrammeElement = "programme";
inline constexpr std::string_view kNameElement = "display-name";
inline constexpr std::string_view kImageElement = "icon";
inline constexpr const char* kIdAttribute = "id";
inline constexpr const char* kImageAttribute = "src";
inline constexpr const char* kChannelReferenceAttribute = "channel";
inline constexpr const char* kStartAttribute = "start";
inline constexpr const char* kStopAttribute = "stop";
inline constexpr std::string_view kTitleElement = "title";
inline constexpr const char* kTitleAttribute = "lang";
inline constexpr std::string_view kSecondaryTextElement = "sub-title";
inline constexpr std::string_view kDetailElement = "desc";
// An image reference that ends with this loses it (an empty query left by some generators).
inline constexpr std::string_view kTrailingText = "?";
// Image references to local files are outside input pointing into this machine: cleared.
inline constexpr std::string_view kRejectedImagePrefix = "file:";

inline bool IsContainer(std::string_view name)
{
    return name == kContainerElement || name == kOuterContainerElement;
}
} // namespace guide

} // namespace tavlo::ingest
