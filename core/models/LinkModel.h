#pragma once

#include "core/models/IdentifiableModel.h"
#include "platform/base/DateTime.h"

#include <string>

namespace tavlo::models {

// A link from a keyed record, named by its reference text, to a time stamp.
class LinkModel : public IdentifiableModel {
public:
    std::optional<base::DateTime> Stamp;
    // The reference text of the linked record.
    std::optional<std::string> Text;
    std::optional<base::DateTime> UpdatedAt;
};

} // namespace tavlo::models
