/*
 * An unset title and an empty one both fail; a start exactly at the reference passes.
 */
#include "core/ingest/GuideProgrammeCheck.h"

namespace tavlo::ingest {

bool GuideProgrammeCheck::IsAcceptable(const GuideProgramme& programme,
                                       base::DateTime reference) const
{
    return programme.Title && !programme.Title->empty() && programme.Start >= reference;
}

} // namespace tavlo::ingest
