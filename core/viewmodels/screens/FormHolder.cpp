/*
 * Builds the table through which a screen binds to the record's texts by property name.
 */
#include "core/viewmodels/screens/FormHolder.h"

namespace tavlo::viewmodels {

const mvvm::PropertyRegistry& FormHolder::Properties() const
{
    // Built once, on the first call, and shared by the holders; it extends the base's properties.
    static const auto registry =
        mvvm::PropertyRegistry::Extending(NotifyObject::Properties())
            .Add("Name", &FormHolder::Name, &FormHolder::SetName)
            .Add("UserName", &FormHolder::UserName, &FormHolder::SetUserName)
            .Add("Address", &FormHolder::Address, &FormHolder::SetAddress)
            .Add("Password", &FormHolder::Password, &FormHolder::SetPassword);
    return registry;
}

} // namespace tavlo::viewmodels
