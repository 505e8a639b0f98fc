#pragma once

#include "core/models/IdentifiableModel.h"
#include "core/viewmodels/items/ChannelItemViewModel.h"
#include "platform/base/Messenger.h"

#include <memory>

namespace tavlo::channels {

// Published by the zapping panel each time the user chooses a channel: the chosen row's item
// and the section the panel lists.
class ZappingChannelSelectedMessage : public base::Message {
public:
    ZappingChannelSelectedMessage(const void* sender,
                                  std::shared_ptr<viewmodels::ChannelItemViewModel> item,
                                  std::shared_ptr<models::IdentifiableModel> section)
        : Message(sender), item_(std::move(item)), section_(std::move(section))
    {}
    const std::shared_ptr<viewmodels::ChannelItemViewModel>& Item() const { return item_; }
    const std::shared_ptr<models::IdentifiableModel>& Section() const { return section_; }

private:
    std::shared_ptr<viewmodels::ChannelItemViewModel> item_;
    std::shared_ptr<models::IdentifiableModel> section_;
};

} // namespace tavlo::channels
