#include "platform/ui/presenters/ViewControllerRegistry.h"

namespace tavlo::ui {

void ViewControllerRegistry::registerView(std::type_index viewModelType, Factory factory,
                                          PresentationAttribute attribute)
{
    entries_.insert_or_assign(viewModelType, Entry{std::move(factory), std::move(attribute)});
}

const ViewControllerRegistry::Entry*
ViewControllerRegistry::find(std::type_index viewModelType) const
{
    auto found = entries_.find(viewModelType);
    return found == entries_.end() ? nullptr : &found->second;
}

} // namespace tavlo::ui
