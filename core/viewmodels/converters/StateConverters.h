#pragma once

#include "platform/mvvm/ValueConverter.h"

#include <cstdint>
#include <optional>

namespace tavlo::viewmodels {

// Booleans from small integers, for showing controls by a download's state (0 to 2 under way,
// 3 done, 4 or 5 ended otherwise; absent: no download).

class IsOneConverter : public mvvm::ValueConverter<std::int32_t, bool> {
protected:
    bool Convert(const std::int32_t& value, const std::any&, const std::string&) const override;
};

// True without a download and for states 4 and 5; a state outside 0 to 5 throws
// std::out_of_range.
class StateAbsentOrFourOrFiveConverter
    : public mvvm::ValueConverter<std::optional<std::int32_t>, bool> {
protected:
    bool Convert(const std::optional<std::int32_t>& value, const std::any&,
                 const std::string&) const override;
};

class StateIsTwoConverter : public mvvm::ValueConverter<std::optional<std::int32_t>, bool> {
protected:
    bool Convert(const std::optional<std::int32_t>& value, const std::any&,
                 const std::string&) const override;
};

class StateBelowTwoConverter : public mvvm::ValueConverter<std::optional<std::int32_t>, bool> {
protected:
    bool Convert(const std::optional<std::int32_t>& value, const std::any&,
                 const std::string&) const override;
};

} // namespace tavlo::viewmodels
