/*
 * Adds the attached value to the properties inherited from the base item, leaving equality and
 * hash to the model alone.
 */
#include "core/viewmodels/items/EntityExtraItemViewModel.h"

namespace tavlo::viewmodels {

const mvvm::PropertyRegistry& EntityExtraItemViewModel::Properties() const
{
    static const auto registry =
        mvvm::PropertyRegistry::Extending(BaseEntityItemViewModel::Properties())
            .Add("Extra", &EntityExtraItemViewModel::Extra, &EntityExtraItemViewModel::SetExtra);
    return registry;
}

} // namespace tavlo::viewmodels
