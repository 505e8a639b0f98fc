#pragma once

#include "platform/base/Guid.h"

#include <optional>

namespace tavlo::models {

// Two values and an optional key. The task processor's work item: First is the work, Second its
// name.
template <typename TFirst, typename TSecond> struct IdentifiedPair {
    TFirst First{};
    std::optional<base::Guid> Id;
    TSecond Second{};
};

// The same three values, key first.
template <typename TFirst, typename TSecond> struct IdentifiedPairB {
    std::optional<base::Guid> Id;
    TFirst First{};
    TSecond Second{};
};

} // namespace tavlo::models
