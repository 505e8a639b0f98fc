#pragma once

#include "core/ingest/RefreshRule.h"
#include "core/viewmodels/screens/ChoicePickerViewModel.h"

namespace tavlo::viewmodels {

// Picks the refresh interval of a custom guide.
class SecondChoicePickerViewModel : public ChoicePickerViewModel<ingest::RefreshInterval> {
public:
    using ChoicePickerViewModel::ChoicePickerViewModel;
};

} // namespace tavlo::viewmodels
