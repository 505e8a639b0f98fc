#pragma once

#include "core/models/StatusRecordFields.h"

#include <cstdint>
#include <memory>

namespace tavlo::viewmodels {

// A status record with two numbers and a flag; equal to another entry when their records have
// the same key. The record's status is its Integer1 (a playlist state).
class ModelEntry {
public:
    std::shared_ptr<models::ServiceRecordA> Model;
    std::int32_t Number1 = 0;
    std::int32_t Number2 = 0;
    bool IsEnabled = true;

    // Status 0 or 1; false without a record.
    bool HasOpenStatus() const;
    // Throws std::logic_error when either entry has no record.
    bool Equals(const ModelEntry* other) const;
    // Also requires the same concrete type.
    bool EqualsObject(const ModelEntry* other) const;
    std::int32_t Hash() const;

    virtual ~ModelEntry() = default;
};

} // namespace tavlo::viewmodels
