#pragma once

#include "core/viewmodels/items/ProgrammeItemViewModel.h"
#include "platform/mvvm/NotifyObject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::viewmodels {

// One row of the guide grid: a channel's guide key and its programme cells in guide order.
// Main thread only.
class ProgrammeRowViewModel : public mvvm::NotifyObject {
public:
    using ItemList = std::vector<std::shared_ptr<ProgrammeItemViewModel>>;

    ProgrammeRowViewModel() = default;

    const std::optional<std::string>& Key() const { return key_; }
    void SetKey(std::optional<std::string> key) { key_ = std::move(key); }
    const ItemList& Programmes() const { return programmes_; }
    void SetProgrammes(ItemList programmes) { programmes_ = std::move(programmes); }

private:
    std::optional<std::string> key_;
    ItemList programmes_;
};

} // namespace tavlo::viewmodels
