/*
 * Maps a view-model type to the factory and placement of its screen, one entry per type, and hands
 * lookups a pointer into the map.
 */
#include "platform/ui/presenters/ViewControllerRegistry.h"

namespace tavlo::ui {

void ViewControllerRegistry::registerView(std::type_index viewModelType, Factory factory,
                                          PresentationAttribute attribute)
{
    // Registering a type again replaces its entry, so the last registration wins.
    entries_.insert_or_assign(viewModelType, Entry{std::move(factory), std::move(attribute)});
}

const ViewControllerRegistry::Entry*
ViewControllerRegistry::find(std::type_index viewModelType) const
{
    // Adding other types leaves a returned pointer valid, as map nodes do not move.
    auto found = entries_.find(viewModelType);
    return found == entries_.end() ? nullptr : &found->second;
}

std::vector<std::type_index> ViewControllerRegistry::viewModelTypes() const
{
    std::vector<std::type_index> types;
    types.reserve(entries_.size());
    for (const auto& [type, entry] : entries_)
        types.push_back(type);
    return types;
}

} // namespace tavlo::ui
