#pragma once

#include "platform/mvvm/ViewModel.h"
#include "platform/ui/presenters/PresentationAttribute.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

namespace tavlo::ui {

// Which screen shows which view model: a factory of the view controller and where it goes,
// per view-model type.
class ViewControllerRegistry {
public:
    using Factory =
        std::function<std::shared_ptr<ViewController>(const std::shared_ptr<mvvm::ViewModel>&)>;
    struct Entry {
        Factory factory;
        PresentationAttribute attribute;
    };

    void registerView(std::type_index viewModelType, Factory factory,
                      PresentationAttribute attribute);
    template <typename TViewModel>
    void registerView(Factory factory, PresentationAttribute attribute)
    {
        registerView(std::type_index(typeid(TViewModel)), std::move(factory), std::move(attribute));
    }
    const Entry* find(std::type_index viewModelType) const;
    // Every view-model type that has a screen, for checks that each can be made.
    std::vector<std::type_index> viewModelTypes() const;

private:
    std::map<std::type_index, Entry> entries_;
};

} // namespace tavlo::ui
