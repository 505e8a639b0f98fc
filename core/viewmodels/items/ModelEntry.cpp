/*
 * Compares and hashes entries through their record alone; the numbers and the flag play no part.
 */
#include "core/viewmodels/items/ModelEntry.h"

#include <stdexcept>
#include <typeinfo>

namespace tavlo::viewmodels {

bool ModelEntry::HasOpenStatus() const
{
    return Model && (models::Status(*Model) == 0 || models::Status(*Model) == 1);
}

bool ModelEntry::Equals(const ModelEntry* other) const
{
    if (other == nullptr)
        return false;
    if (other == this)
        return true;
    // Runs after the identity test, so an entry without a record still equals itself but throws
    // against another.
    if (!Model || !other->Model)
        throw std::logic_error("ModelEntry compares only entries that hold a record");
    return Model->Id == other->Model->Id;
}

bool ModelEntry::EqualsObject(const ModelEntry* other) const
{
    if (other == nullptr)
        return false;
    if (other == this)
        return true;
    // The virtual destructor makes typeid compare the dynamic types here.
    if (typeid(*this) != typeid(*other))
        return false;
    return Equals(other);
}

std::int32_t ModelEntry::Hash() const
{
    return Model ? Model->Hash() : 0;
}

} // namespace tavlo::viewmodels
