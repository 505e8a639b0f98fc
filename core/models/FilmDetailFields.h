#pragma once

#include "core/models/ServiceRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::models {

// A film's stored detail (ServiceRecordC) read by what its members mean (docs/GLOSSARY.md).

// The key text of the film's playlist entry; the detail store looks records up by it.
inline std::optional<std::string>& DetailKey(ServiceRecordC& m)
{
    return m.Text1;
}
inline const std::optional<std::string>& DetailKey(const ServiceRecordC& m)
{
    return m.Text1;
}
// The film's title; a detail without one counts as not found.
inline std::optional<std::string>& DetailTitle(ServiceRecordC& m)
{
    return m.Text2;
}
inline const std::optional<std::string>& DetailTitle(const ServiceRecordC& m)
{
    return m.Text2;
}
// What the film is about.
inline std::optional<std::string>& DetailDescription(ServiceRecordC& m)
{
    return m.Text3;
}
inline const std::optional<std::string>& DetailDescription(const ServiceRecordC& m)
{
    return m.Text3;
}
// The year the film came out; 0 when unknown.
inline std::int32_t& ReleaseYear(ServiceRecordC& m)
{
    return m.Integer;
}
inline std::int32_t ReleaseYear(const ServiceRecordC& m)
{
    return m.Integer;
}

// Further addresses of the film (its trailer first), stored one per line in Text4.
std::vector<std::string> DetailLinks(const ServiceRecordC& m);
void SetDetailLinks(ServiceRecordC& m, const std::vector<std::string>& links);

} // namespace tavlo::models
