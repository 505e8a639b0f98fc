#pragma once

#include "core/models/ServiceRecords.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tavlo::viewmodels {

// The members of an owner record (a list entry of the content lists) by meaning (see
// docs/DECISIONS.md).

// The stored, searchable title.
inline std::optional<std::string>& Title(models::ServiceRecordM& m)
{
    return m.Text1;
}
inline const std::optional<std::string>& Title(const models::ServiceRecordM& m)
{
    return m.Text1;
}
// Not stored: written by the content items from the parent's and the record's titles.
inline std::optional<std::string>& Key(models::ServiceRecordM& m)
{
    return m.Text2;
}
inline const std::optional<std::string>& Key(const models::ServiceRecordM& m)
{
    return m.Text2;
}
inline std::optional<base::Guid>& ParentId(models::ServiceRecordM& m)
{
    return m.OwnerId;
}
inline const std::optional<base::Guid>& ParentId(const models::ServiceRecordM& m)
{
    return m.OwnerId;
}
// Present only on a list's special entries; 0 is the one value the items know.
inline std::optional<std::int32_t>& Marker(models::ServiceRecordM& m)
{
    return m.OptionalInteger;
}
inline const std::optional<std::int32_t>& Marker(const models::ServiceRecordM& m)
{
    return m.OptionalInteger;
}
// -1 on a list's special entries.
inline std::int32_t& SpecialNumber(models::ServiceRecordM& m)
{
    return m.Integer;
}
inline std::int32_t SpecialNumber(const models::ServiceRecordM& m)
{
    return m.Integer;
}

} // namespace tavlo::viewmodels
