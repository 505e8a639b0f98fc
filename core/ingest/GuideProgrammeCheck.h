#pragma once

#include "core/ingest/GuideProgramme.h"

namespace tavlo::ingest {

class IGuideProgrammeCheck {
public:
    virtual ~IGuideProgrammeCheck() = default;
    virtual bool IsAcceptable(const GuideProgramme& programme, base::DateTime reference) const = 0;
};

// Keeps programmes with a title that start at or after the reference (the start of the local
// day the parse runs in), so a guide never fills the store with past days. A programme whose
// start cannot be read has the minimum time and is dropped.
class GuideProgrammeCheck : public IGuideProgrammeCheck {
public:
    bool IsAcceptable(const GuideProgramme& programme, base::DateTime reference) const override;
};

} // namespace tavlo::ingest
