/*
 * Leaves equality and hashing of an item to its model, so two separate items over equal models
 * compare equal. Replacing the model therefore changes both results for an item already in use as
 * a key.
 */
#include "core/viewmodels/items/BaseEntityItemViewModel.h"

#include <typeinfo>

namespace tavlo::viewmodels {

bool BaseEntityItemViewModel::Equals(const BaseEntityItemViewModel* other) const
{
    if (other == nullptr)
        return false;
    if (other == this)
        return true;
    // Two items without a model are equal, and both hash to 0, which keeps equality and hash in
    // agreement.
    const auto& mine = model_;
    const auto& theirs = other->model_;
    if (!mine || !theirs)
        return !mine && !theirs;
    return mine->EqualsObject(theirs.get());
}

bool BaseEntityItemViewModel::EqualsObject(const BaseEntityItemViewModel* other) const
{
    if (other == nullptr)
        return false;
    if (other == this)
        return true;
    // Compares the dynamic types, so a subclass item never equals an item of its base class, even
    // over the same model.
    if (typeid(*this) != typeid(*other))
        return false;
    return Equals(other);
}

std::int32_t BaseEntityItemViewModel::Hash() const
{
    return model_ ? model_->Hash() : 0;
}

const mvvm::PropertyRegistry& BaseEntityItemViewModel::Properties() const
{
    // Built on the first call and shared by all instances from then on.
    static const auto registry =
        mvvm::PropertyRegistry::Extending(NotifyObject::Properties())
            .Add("Model", &BaseEntityItemViewModel::Model, &BaseEntityItemViewModel::SetModel)
            .Add("Tag", &BaseEntityItemViewModel::Tag, &BaseEntityItemViewModel::SetTag);
    return registry;
}

} // namespace tavlo::viewmodels
