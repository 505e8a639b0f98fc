/*
 * Small tests that turn a number or an optional state into a boolean. They hold no data, so the
 * result depends on the value alone.
 */
#include "core/viewmodels/converters/StateConverters.h"

#include <fmt/format.h>

#include <stdexcept>

namespace tavlo::viewmodels {

bool IsOneConverter::Convert(const std::int32_t& value, const std::any&, const std::string&) const
{
    return value == 1;
}

bool StateAbsentOrFourOrFiveConverter::Convert(const std::optional<std::int32_t>& value,
                                               const std::any&, const std::string&) const
{
    if (!value)
        return true;
    // Checked first, so the comparison below only has to separate 0 to 3 from 4 and 5.
    if (*value < 0 || *value > 5)
        throw std::out_of_range(fmt::format("download state {} is not 0 to 5", *value));
    return *value >= 4;
}

bool StateIsTwoConverter::Convert(const std::optional<std::int32_t>& value, const std::any&,
                                  const std::string&) const
{
    // An empty optional equals no number, so an absent state gives false.
    return value == 2;
}

bool StateBelowTwoConverter::Convert(const std::optional<std::int32_t>& value, const std::any&,
                                     const std::string&) const
{
    // Naming both values keeps an absent or negative state false; a plain "less than 2" would
    // accept both.
    return value == 0 || value == 1;
}

} // namespace tavlo::viewmodels
