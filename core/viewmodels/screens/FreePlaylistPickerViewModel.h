#pragma once

#include "core/viewmodels/screens/ChoicePickerViewModel.h"
#include "core/viewmodels/screens/FreeListServices.h"

namespace tavlo::viewmodels {

// Picks one of the free playlists on offer.
class FreePlaylistPickerViewModel : public ChoicePickerViewModel<FreePlaylistEntry> {
public:
    using ChoicePickerViewModel::ChoicePickerViewModel;
};

} // namespace tavlo::viewmodels
