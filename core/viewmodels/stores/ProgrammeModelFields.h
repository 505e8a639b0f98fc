#pragma once

#include "core/models/ProgrammeModel.h"

#include <optional>
#include <string>

namespace tavlo::viewmodels {

// A programme's title (Text1 is the guide key of its channel).
inline const std::optional<std::string>& ProgrammeTitle(const models::ProgrammeModel& m)
{
    return m.Text2;
}
inline std::optional<std::string>& ProgrammeTitle(models::ProgrammeModel& m)
{
    return m.Text2;
}

} // namespace tavlo::viewmodels
