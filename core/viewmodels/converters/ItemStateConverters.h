#pragma once

#include "core/viewmodels/items/ProgressItemViewModel.h"
#include "platform/mvvm/ValueConverter.h"

#include <functional>
#include <memory>
#include <vector>

namespace tavlo::viewmodels {

using ProgressItems = std::vector<std::shared_ptr<ProgressItemViewModel>>;

// The items of a list whose download is in one group of states, in list order. The three groups
// (under way 0 to 2, done 3, ended otherwise 4 or 5) do not overlap; an item without a download
// is in none.
class ItemsInStateConverter : public mvvm::ValueConverter<ProgressItems, ProgressItems> {
protected:
    using Predicate = std::function<bool(std::int32_t)>;
    explicit ItemsInStateConverter(const Predicate& predicate) : predicate_(predicate) {}
    ProgressItems Convert(const ProgressItems& items, const std::any&,
                          const std::string&) const override;

private:
    const Predicate& predicate_;
};

class ItemsInStateFourOrFiveConverter : public ItemsInStateConverter {
public:
    ItemsInStateFourOrFiveConverter();
};

class ItemsInStateZeroToTwoConverter : public ItemsInStateConverter {
public:
    ItemsInStateZeroToTwoConverter();
};

class ItemsInStateThreeConverter : public ItemsInStateConverter {
public:
    ItemsInStateThreeConverter();
};

} // namespace tavlo::viewmodels
