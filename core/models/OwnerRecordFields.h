#pragma once

#include "core/models/ServiceRecords.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tavlo::models {

// An owner record read by what its members mean (docs/GLOSSARY.md). Owner records are a
// playlist's groups and the entries of the content lists.
using OwnerRecord = ServiceRecordM;

// The stored, searchable title (a group's name).
inline std::optional<std::string>& Title(ServiceRecordM& m)
{
    return m.Text1;
}
inline const std::optional<std::string>& Title(const ServiceRecordM& m)
{
    return m.Text1;
}
// Not stored: written by the content items from the parent's and the record's titles.
inline std::optional<std::string>& Key(ServiceRecordM& m)
{
    return m.Text2;
}
inline const std::optional<std::string>& Key(const ServiceRecordM& m)
{
    return m.Text2;
}
// The record this one belongs to (a group's playlist).
inline std::optional<base::Guid>& ParentId(ServiceRecordM& m)
{
    return m.OwnerId;
}
inline const std::optional<base::Guid>& ParentId(const ServiceRecordM& m)
{
    return m.OwnerId;
}
// Present only on a list's special entries; 0 is the one value the items know.
inline std::optional<std::int32_t>& Marker(ServiceRecordM& m)
{
    return m.OptionalInteger;
}
inline const std::optional<std::int32_t>& Marker(const ServiceRecordM& m)
{
    return m.OptionalInteger;
}
// -1 on a list's special entries (kSpecialEntryNumber).
inline std::int32_t& SpecialNumber(ServiceRecordM& m)
{
    return m.Integer;
}
inline std::int32_t SpecialNumber(const ServiceRecordM& m)
{
    return m.Integer;
}
inline constexpr std::int32_t kSpecialEntryNumber = -1;

} // namespace tavlo::models
