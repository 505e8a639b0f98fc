#pragma once

#include "platform/base/Subscription.h"
#include "platform/mvvm/NotifyObject.h"

#include <functional>
#include <memory>
#include <type_traits>

namespace tavlo::channels {

// Shows one item in a cell and follows the item's changes until the cell gets another item:
// `apply` runs at once and again on every property change of the item. The item is held
// weakly, so a cell kept in the reuse queue keeps no item alive. Main thread only.
class CellItemBinding {
public:
    template <typename TItem>
    void Bind(const std::shared_ptr<TItem>& item, std::function<void(const TItem&)> apply)
    {
        subscription_ = {};
        if (!item)
            return;
        apply(*item);
        if constexpr (std::is_base_of_v<mvvm::NotifyObject, TItem>) {
            std::weak_ptr<TItem> weak = item;
            subscription_ = static_cast<mvvm::NotifyObject&>(*item).PropertyChanged().Subscribe(
                [weak, apply = std::move(apply)](const std::string&) {
                    if (auto alive = weak.lock())
                        apply(*alive);
                });
        }
    }
    void Clear() { subscription_ = {}; }

private:
    base::Subscription subscription_;
};

} // namespace tavlo::channels
