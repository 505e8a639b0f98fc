#pragma once

#include "platform/base/Guid.h"

#include <optional>

namespace tavlo::viewmodels {

// The navigation parameter of the content screens: the record (a group, a series) whose
// content the screen lists; none for the top level.
struct ScreenParameter {
    std::optional<base::Guid> Id;

    bool operator==(const ScreenParameter&) const = default;
};

} // namespace tavlo::viewmodels
