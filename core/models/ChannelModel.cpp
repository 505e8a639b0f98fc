/*
 * Compares and hashes channel models by the base identity together with Text3; the other fields do
 * not count. EqualsObject checks the exact type and then hands over to Equals.
 */
#include "core/models/ChannelModel.h"

#include <typeinfo>

namespace tavlo::models {

bool ChannelModel::Equals(const ChannelModel* other) const
{
    if (other == nullptr)
        return false;
    if (other == this)
        return true;
    if (!IdentifiableModel::Equals(other))
        return false;
    return Text3 == other->Text3;
}

bool ChannelModel::EqualsObject(const IdentifiableModel* other) const
{
    if (other == nullptr)
        return false;
    if (other == this)
        return true;
    // Equality demands the same dynamic type, which also makes the downcast below valid.
    if (typeid(*other) != typeid(*this))
        return false;
    return Equals(static_cast<const ChannelModel*>(other));
}

std::int32_t ChannelModel::Hash() const
{
    // The arithmetic is unsigned so that the multiplication wraps; signed overflow would be
    // undefined.
    const auto base = static_cast<std::uint32_t>(IdentifiableModel::Hash());
    return static_cast<std::int32_t>((base * 397u) ^ static_cast<std::uint32_t>(HashText(Text3)));
}

} // namespace tavlo::models
