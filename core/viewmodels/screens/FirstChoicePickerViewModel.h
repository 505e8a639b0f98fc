#pragma once

#include "core/viewmodels/screens/ChoicePickerViewModel.h"
#include "core/viewmodels/screens/CustomGuideServices.h"

namespace tavlo::viewmodels {

// Picks the file type of a custom guide.
class FirstChoicePickerViewModel : public ChoicePickerViewModel<GuideFileType> {
public:
    using ChoicePickerViewModel::ChoicePickerViewModel;
};

} // namespace tavlo::viewmodels
