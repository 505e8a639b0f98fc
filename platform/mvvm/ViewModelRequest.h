#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace tavlo::mvvm {

class ViewModel;

// Hints for the presenter (where and how to show a screen); the layer only passes them on.
using PresentationBundle = std::map<std::string, std::string>;

// One navigation as the presenter receives it: the view model, already built and prepared.
struct ViewModelRequest {
    std::type_index ViewModelType;
    std::shared_ptr<ViewModel> Instance;
    std::any Parameter;
    PresentationBundle Bundle;
};

} // namespace tavlo::mvvm
