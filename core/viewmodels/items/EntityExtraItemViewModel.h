#pragma once

#include "core/viewmodels/items/BaseEntityItemViewModel.h"

#include <any>

namespace tavlo::viewmodels {

// An item over one playlist item with one more attached value.
class EntityExtraItemViewModel : public BaseEntityItemViewModel {
public:
    EntityExtraItemViewModel() = default;

    const std::any& Extra() const { return extra_; }
    void SetExtra(std::any extra) { extra_ = std::move(extra); }

    const mvvm::PropertyRegistry& Properties() const override;

private:
    std::any extra_;
};

} // namespace tavlo::viewmodels
