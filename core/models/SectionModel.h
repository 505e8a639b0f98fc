/*
 * A keyed record for a channel group that shows itself by its display text, or by the class name
 * without one.
 */
#pragma once

#include "core/models/IdentifiableModel.h"
#include "platform/base/DateTime.h"

#include <string>

namespace tavlo::models {

// A channel group.
class SectionModel : public IdentifiableModel {
public:
    std::optional<std::string> Text1;
    std::optional<std::string> Text2;
    // The group's display text.
    std::optional<std::string> Text3;
    std::optional<base::DateTime> UpdatedAt;

    // An empty text is present, so it is returned as it is.
    std::string DisplayText() const { return Text3 ? *Text3 : std::string("SectionModel"); }
};

} // namespace tavlo::models
