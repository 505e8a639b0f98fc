#pragma once

#include "core/models/IdentifiableModel.h"
#include "platform/base/DateTime.h"

#include <string>

namespace tavlo::models {

// A programme-guide entry. Start and Stop are UTC; Text1 is the guide's channel reference.
class ProgrammeModel : public IdentifiableModel {
public:
    std::optional<std::string> Text1;
    std::optional<std::string> Text2;
    std::optional<std::string> Text3;
    std::optional<std::string> Text4;
    std::optional<std::string> Text5;
    base::DateTime Start;
    base::DateTime Stop;
    bool Flag = false;
    std::optional<base::DateTime> UpdatedAt;

    // Start <= now < Stop, read from the default clock.
    bool IsOnNow() const;
    bool IsOnNow(base::DateTime now) const { return Start <= now && now < Stop; }
    // now > Stop.
    bool HasEnded() const;
    bool HasEnded(base::DateTime now) const { return now > Stop; }
};

} // namespace tavlo::models
