#pragma once

#include "core/models/ProgrammeModel.h"

#include <optional>
#include <string>

namespace tavlo::models {

// A programme read by what its members mean (docs/GLOSSARY.md).

// The guide key of the channel the programme runs on (an entry's GuideKey).
inline std::optional<std::string>& ChannelGuideKey(ProgrammeModel& m)
{
    return m.Text1;
}
inline const std::optional<std::string>& ChannelGuideKey(const ProgrammeModel& m)
{
    return m.Text1;
}
// The programme's title.
inline std::optional<std::string>& ProgrammeTitle(ProgrammeModel& m)
{
    return m.Text2;
}
inline const std::optional<std::string>& ProgrammeTitle(const ProgrammeModel& m)
{
    return m.Text2;
}
// The guide's sub-title of the programme (an episode's own name).
inline const std::optional<std::string>& ProgrammeSubtitle(const ProgrammeModel& m)
{
    return m.Text3;
}
// The guide's description of the programme.
inline const std::optional<std::string>& ProgrammeDescription(const ProgrammeModel& m)
{
    return m.Text4;
}

} // namespace tavlo::models
