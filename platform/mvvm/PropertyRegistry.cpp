/*
 * Keeps the properties of one class in a vector and chains to the base's registry for the rest.
 * Find recurses up that chain until a name matches, while Names recurses first, so the base's
 * names come before own ones.
 */
#include "platform/mvvm/PropertyRegistry.h"

#include "platform/di/TypeName.h"

#include <stdexcept>

namespace tavlo::mvvm {

namespace detail {
void ThrowPropertyTypeMismatch(const std::string& name, std::type_index expected,
                               std::type_index given)
{
    throw std::invalid_argument("property '" + name + "' holds " + di::TypeName(expected) +
                                ", not " + di::TypeName(given));
}
} // namespace detail

const PropertyInfo* PropertyRegistry::Find(std::string_view name) const
{
    for (const auto& info : own_)
        if (info.Name == name)
            return &info;
    return base_ != nullptr ? base_->Find(name) : nullptr;
}

std::vector<std::string> PropertyRegistry::Names() const
{
    std::vector<std::string> names = base_ != nullptr ? base_->Names() : std::vector<std::string>{};
    for (const auto& info : own_)
        names.push_back(info.Name);
    return names;
}

PropertyRegistry& PropertyRegistry::AddInfo(PropertyInfo info)
{
    // Only own entries are compared. A name the base already has is accepted and hides the base's
    // entry from Find.
    for (const auto& existing : own_)
        if (existing.Name == info.Name)
            throw std::logic_error("property '" + info.Name + "' is registered twice");
    own_.push_back(std::move(info));
    return *this;
}

} // namespace tavlo::mvvm
