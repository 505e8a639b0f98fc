/*
 * Filters a list of items by the state each one reports. The shared Convert does the work, and the
 * three derived converters only hand it a different predicate. Since the base class stores a
 * reference to that predicate, the predicates are function-local statics.
 */
#include "core/viewmodels/converters/ItemStateConverters.h"

namespace tavlo::viewmodels {

namespace {

// One predicate per group, made once for the process.
const std::function<bool(std::int32_t)>& FourOrFive()
{
    // Must outlive each converter that refers to it; a std::function built as a temporary in the
    // constructor call would leave predicate_ dangling.
    static const std::function<bool(std::int32_t)> predicate = [](std::int32_t state) {
        return state == 4 || state == 5;
    };
    return predicate;
}

const std::function<bool(std::int32_t)>& ZeroToTwo()
{
    static const std::function<bool(std::int32_t)> predicate = [](std::int32_t state) {
        return state >= 0 && state <= 2;
    };
    return predicate;
}

const std::function<bool(std::int32_t)>& Three()
{
    static const std::function<bool(std::int32_t)> predicate = [](std::int32_t state) {
        return state == 3;
    };
    return predicate;
}

} // namespace

ProgressItems ItemsInStateConverter::Convert(const ProgressItems& items, const std::any&,
                                             const std::string&) const
{
    ProgressItems result;
    for (const auto& item : items) {
        // A null item is treated like one without a state and is dropped.
        const auto state = item ? item->ItemState() : std::nullopt;
        if (state && predicate_(*state))
            result.push_back(item);
    }
    return result;
}

ItemsInStateFourOrFiveConverter::ItemsInStateFourOrFiveConverter()
    : ItemsInStateConverter(FourOrFive())
{}

ItemsInStateZeroToTwoConverter::ItemsInStateZeroToTwoConverter()
    : ItemsInStateConverter(ZeroToTwo())
{}

ItemsInStateThreeConverter::ItemsInStateThreeConverter() : ItemsInStateConverter(Three())
{}

} // namespace tavlo::viewmodels
