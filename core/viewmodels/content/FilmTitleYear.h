#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tavlo::viewmodels {

// A film's title as playlists write it, "Northern Lights (2024)": the title and, when the name
// ends in a year in brackets, that year.
struct FilmTitleYear {
    std::string Title;
    std::optional<std::int32_t> Year;

    // A year counts from 1888 (the first film) to 2999; anything else in brackets stays part of
    // the title.
    static FilmTitleYear Split(const std::string& name);
};

} // namespace tavlo::viewmodels
