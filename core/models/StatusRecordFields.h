#pragma once

#include "core/models/ServiceRecords.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tavlo::models {

// A status record (ServiceRecordA) read by what its members mean (docs/GLOSSARY.md): the state
// of one kind of background work, filed under a kind and a key. Its UpdatedAt is stamped by
// every save, so it tells when the work last ran.
using StatusRecord = ServiceRecordA;

// The state of the work; each kind has its own scale (a playlist state, or 0 idle / 1 running).
inline std::int32_t& Status(ServiceRecordA& m)
{
    return m.Integer1;
}
inline std::int32_t Status(const ServiceRecordA& m)
{
    return m.Integer1;
}
// Which work the record follows; the store finds records by it.
inline std::int32_t& StatusKind(ServiceRecordA& m)
{
    return m.Integer2;
}
inline std::int32_t StatusKind(const ServiceRecordA& m)
{
    return m.Integer2;
}
// The key of the subject within its kind (for the guide, "guide-refresh:<group id>").
inline std::optional<std::string>& StatusKey(ServiceRecordA& m)
{
    return m.Text;
}
inline const std::optional<std::string>& StatusKey(const ServiceRecordA& m)
{
    return m.Text;
}

} // namespace tavlo::models
