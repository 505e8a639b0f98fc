#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::viewmodels {

// Extra facts about a list item that its creator may attach: titles and pictures that win over
// the playlist's own.
struct ItemDetails {
    std::optional<std::string> Title;
    std::optional<std::string> AlternativeTitle;
    std::vector<std::string> PictureAddresses;
    std::vector<std::string> SecondaryPictureAddresses;
    // What the film catalogue tells of a film: its summary and further addresses (a trailer).
    std::optional<std::string> Description;
    std::vector<std::string> Links;
    // The year the film came out, when the catalogue knows it.
    std::optional<std::int32_t> Year;
    // The key text of the playlist entry the detail was stored for.
    std::optional<std::string> Key;
};

} // namespace tavlo::viewmodels
