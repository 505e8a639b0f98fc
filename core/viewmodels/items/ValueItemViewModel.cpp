/*
 * Publishes the members of a settings row by name, so that they can be read and written through
 * the registry.
 */
#include "core/viewmodels/items/ValueItemViewModel.h"

namespace tavlo::viewmodels {

const mvvm::PropertyRegistry& ValueItemViewModel::Properties() const
{
    using Vm = ValueItemViewModel;
    // Built once and shared by all rows, the alternate type included; it holds member pointers and
    // no row's data.
    static const auto registry = mvvm::PropertyRegistry::Extending(NotifyObject::Properties())
                                     .Add("Title", &Vm::Title, &Vm::SetTitle)
                                     .Add("Subtitle", &Vm::Subtitle, &Vm::SetSubtitle)
                                     .Add("Command", &Vm::Command, &Vm::SetCommand)
                                     .Add("ImageName", &Vm::ImageName, &Vm::SetImageName)
                                     .Add("Identifier", &Vm::Identifier, &Vm::SetIdentifier)
                                     .Add("Value", &Vm::Value, &Vm::SetValue);
    return registry;
}

} // namespace tavlo::viewmodels
