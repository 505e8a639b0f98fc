#pragma once

#include "core/models/ServiceError.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace tavlo::models {

namespace detail {
template <typename T> struct IsSharedPtr : std::false_type {};
template <typename T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
} // namespace detail

// The result of a typed request. An HTTP failure status is a result (StatusCode and Error set,
// no Data), never an exception.
template <typename T> struct OperationResult {
    std::optional<T> Data;
    std::optional<ServiceError> Error;
    std::optional<std::int32_t> StatusCode;

    bool HasData() const
    {
        if constexpr (detail::IsSharedPtr<T>::value)
            return Data.has_value() && *Data != nullptr;
        else
            return Data.has_value();
    }

    std::string ToString() const
    {
        return "status " + (StatusCode ? std::to_string(*StatusCode) : std::string()) + ", " +
               (Error ? Error->ToString() : std::string("no error"));
    }
};

} // namespace tavlo::models
