#pragma once

#include "platform/base/Guid.h"

#include <cstdint>
#include <optional>

namespace tavlo::models {

// Base of most service models: an optional key (absent until the record is stored), with
// equality and hash by that key.
class IdentifiableModel {
public:
    virtual ~IdentifiableModel() = default;

    std::optional<base::Guid> Id;

    // Compares keys only, whatever the concrete types.
    bool Equals(const IdentifiableModel* other) const;
    // Also requires the same concrete type.
    virtual bool EqualsObject(const IdentifiableModel* other) const;
    virtual std::int32_t Hash() const;

protected:
    IdentifiableModel() = default;
    IdentifiableModel(const IdentifiableModel&) = default;
    IdentifiableModel& operator=(const IdentifiableModel&) = default;
    IdentifiableModel(IdentifiableModel&&) = default;
    IdentifiableModel& operator=(IdentifiableModel&&) = default;
};

// A stable 32-bit hash of a key, the same on every run.
std::int32_t HashGuid(const base::Guid& guid);
// A stable 32-bit hash of a text (0 for none).
std::int32_t HashText(const std::optional<std::string>& text);

} // namespace tavlo::models
