#pragma once

#include "platform/base/DateTime.h"
#include "platform/base/Guid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tavlo::data {

// A value bound to a statement's argument place.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;
using SqlArgs = std::vector<SqlValue>;

inline SqlValue ToSqlValue(std::int32_t value)
{
    return std::int64_t{value};
}
inline SqlValue ToSqlValue(std::int64_t value)
{
    return value;
}
inline SqlValue ToSqlValue(bool value)
{
    return std::int64_t{value ? 1 : 0};
}
inline SqlValue ToSqlValue(double value)
{
    return value;
}
inline SqlValue ToSqlValue(std::string value)
{
    return value;
}
inline SqlValue ToSqlValue(const char* value)
{
    return std::string(value);
}
// Keys are stored in their 36-character text form.
inline SqlValue ToSqlValue(const base::Guid& value)
{
    return value.ToString();
}
// Date-times are stored as UTC ticks.
inline SqlValue ToSqlValue(const base::DateTime& value)
{
    return value.ToUniversalTime().Ticks();
}
template <typename T> SqlValue ToSqlValue(const std::optional<T>& value)
{
    if (!value)
        return nullptr;
    return ToSqlValue(*value);
}

} // namespace tavlo::data
