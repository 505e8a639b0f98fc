#pragma once

#include "platform/di/TypeName.h"

#include <any>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace tavlo::mvvm::detail {

// The typed value of a type-erased parameter: the held value, or a default-constructed one for
// an empty `std::any`. Throws std::invalid_argument naming both types and `what` otherwise.
template <typename T> T ValueAs(const std::any& value, const char* what)
{
    if (const auto* typed = std::any_cast<T>(&value))
        return *typed;
    if constexpr (std::is_default_constructible_v<T>) {
        if (!value.has_value())
            return T{};
    }
    throw std::invalid_argument(std::string(what) + " of type " + di::TypeName(value.type()) +
                                " given where " + di::TypeName<T>() + " is expected");
}

} // namespace tavlo::mvvm::detail
