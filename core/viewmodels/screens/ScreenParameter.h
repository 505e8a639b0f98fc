#pragma once

#include "platform/base/Guid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace tavlo::viewmodels {

// The navigation parameter of the content screens: the record (a group, a series) whose
// content the screen lists; none for the top level. A section of marked entries (Marker 0)
// names the playlist whose marked entries it shows in ParentId. Title is the display name of
// the section the screen was opened with (its title; none leaves the screen untitled).
struct ScreenParameter {
    ScreenParameter(std::optional<base::Guid> id = std::nullopt,
                    std::optional<base::Guid> parentId = std::nullopt,
                    std::optional<std::int32_t> marker = std::nullopt,
                    std::optional<std::string> title = std::nullopt)
        : Id(id), ParentId(parentId), Marker(marker), Title(std::move(title))
    {}

    std::optional<base::Guid> Id;
    std::optional<base::Guid> ParentId;
    std::optional<std::int32_t> Marker;
    std::optional<std::string> Title;

    bool operator==(const ScreenParameter&) const = default;
};

} // namespace tavlo::viewmodels
