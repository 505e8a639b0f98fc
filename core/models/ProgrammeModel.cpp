/*
 * Reads the default clock's UTC time once per call and passes it to the inline overloads.
 */
#include "core/models/ProgrammeModel.h"

#include "platform/base/Clock.h"

namespace tavlo::models {

bool ProgrammeModel::IsOnNow() const
{
    return IsOnNow(base::DefaultClock()->UtcNow());
}

bool ProgrammeModel::HasEnded() const
{
    return HasEnded(base::DefaultClock()->UtcNow());
}

} // namespace tavlo::models
