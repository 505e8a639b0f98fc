#pragma once

#include "platform/di/TypeName.h"
#include "platform/mvvm/Color.h"

#include <any>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>

namespace tavlo::mvvm {

// Thrown when a converter receives a value of a type it does not convert.
class ConversionError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// What bindings see of a converter: type-erased values. An empty result of ConvertBackAny means
// "nothing to write back".
class IValueConverter {
public:
    virtual ~IValueConverter() = default;
    virtual std::any ConvertAny(const std::any& value, std::type_index targetType,
                                const std::any& parameter, const std::string& culture) const = 0;
    virtual std::any ConvertBackAny(const std::any& value, std::type_index sourceType,
                                    const std::any& parameter,
                                    const std::string& culture) const = 0;
};

namespace detail {
template <typename T> struct IsOptional : std::false_type {};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type {};

// A source value for a typed converter: the value itself, an empty value as an empty optional
// (for optional sources), or a value of the optional's inner type.
template <typename T> T ConverterInput(const std::any& value)
{
    if (const auto* typed = std::any_cast<T>(&value))
        return *typed;
    if constexpr (IsOptional<T>::value) {
        if (!value.has_value())
            return T{};
        if (const auto* inner = std::any_cast<typename T::value_type>(&value))
            return T{*inner};
    }
    throw ConversionError("a converter of " + di::TypeName<T>() + " received " +
                          di::TypeName(value.type()));
}
} // namespace detail

// The base of a converter from TFrom to TTo: override Convert. ConvertBack answers "nothing to
// write back" unless overridden.
template <typename TFrom, typename TTo> class ValueConverter : public IValueConverter {
public:
    using SourceType = TFrom;
    using TargetType = TTo;

    std::any ConvertAny(const std::any& value, std::type_index, const std::any& parameter,
                        const std::string& culture) const override
    {
        return std::any(Convert(detail::ConverterInput<TFrom>(value), parameter, culture));
    }
    std::any ConvertBackAny(const std::any& value, std::type_index, const std::any& parameter,
                            const std::string& culture) const override
    {
        auto result = ConvertBack(detail::ConverterInput<TTo>(value), parameter, culture);
        return result ? std::any(std::move(*result)) : std::any();
    }

protected:
    virtual TTo Convert(const TFrom& value, const std::any& parameter,
                        const std::string& culture) const = 0;
    virtual std::optional<TFrom> ConvertBack(const TTo&, const std::any&, const std::string&) const
    {
        return std::nullopt;
    }
};

// The base of converters that give a colour.
template <typename TFrom> class ColorValueConverter : public ValueConverter<TFrom, Color> {};

} // namespace tavlo::mvvm
