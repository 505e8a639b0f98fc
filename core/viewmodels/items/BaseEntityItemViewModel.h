#pragma once

#include "core/models/ChannelModel.h"
#include "platform/mvvm/NotifyObject.h"

#include <any>
#include <cstdint>
#include <memory>

namespace tavlo::viewmodels {

// The base of the list items over one playlist item. Two items are equal when their models are
// (same key and address). Items are owned by std::shared_ptr: the ones that load in the
// background keep only a weak reference to themselves while they wait. Main thread only.
class BaseEntityItemViewModel : public mvvm::NotifyObject,
                                public std::enable_shared_from_this<BaseEntityItemViewModel> {
public:
    BaseEntityItemViewModel() = default;

    const std::shared_ptr<models::ChannelModel>& Model() const { return model_; }
    void SetModel(std::shared_ptr<models::ChannelModel> model) { model_ = std::move(model); }
    // Whatever the creator attaches.
    const std::any& Tag() const { return tag_; }
    void SetTag(std::any tag) { tag_ = std::move(tag); }

    // Equal models: both absent, or equal under the model's own equality.
    bool Equals(const BaseEntityItemViewModel* other) const;
    // Also requires the same concrete item type.
    bool EqualsObject(const BaseEntityItemViewModel* other) const;
    // The model's hash, 0 without a model.
    std::int32_t Hash() const;

    const mvvm::PropertyRegistry& Properties() const override;

private:
    std::shared_ptr<models::ChannelModel> model_;
    std::any tag_;
};

} // namespace tavlo::viewmodels
