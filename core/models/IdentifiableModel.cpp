/*
 * Compares and hashes records by their key alone, with the concrete type checked only in
 * EqualsObject.
 */
#include "core/models/IdentifiableModel.h"

#include <typeinfo>

namespace tavlo::models {

bool IdentifiableModel::Equals(const IdentifiableModel* other) const
{
    if (other == nullptr)
        return false;
    if (other == this)
        return true;
    // Two absent keys are equal, in line with their shared hash of 0.
    return Id == other->Id;
}

bool IdentifiableModel::EqualsObject(const IdentifiableModel* other) const
{
    if (other == nullptr)
        return false;
    if (other == this)
        return true;
    if (typeid(*other) != typeid(*this))
        return false;
    return Equals(other);
}

std::int32_t IdentifiableModel::Hash() const
{
    return Id ? HashGuid(*Id) : 0;
}

std::int32_t HashGuid(const base::Guid& guid)
{
    // FNV-1a in unsigned arithmetic, which wraps on overflow where signed arithmetic would be
    // undefined.
    std::uint32_t hash = 2166136261u;
    for (auto byte : guid.ToBytes())
        hash = (hash ^ byte) * 16777619u;
    return static_cast<std::int32_t>(hash);
}

std::int32_t HashText(const std::optional<std::string>& text)
{
    if (!text)
        return 0;
    // An empty text keeps this start value, so it hashes differently from an absent one.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : *text)
        hash = (hash ^ c) * 16777619u;
    return static_cast<std::int32_t>(hash);
}

} // namespace tavlo::models
