#pragma once

#include "core/viewmodels/screens/AddPlaylistUrlViewModel.h"

namespace tavlo::viewmodels {

// The form that changes a stored address playlist, given as the navigation parameter. It checks
// the record like the add form, stores the changes and closes with the stored record; a failed
// store is logged, told to the user and closes the form without a result. Main thread only.
class EditPlaylistUrlViewModel : public AddPlaylistUrlViewModel {
public:
    using ParameterType = models::PlaylistRecord;

    using AddPlaylistUrlViewModel::AddPlaylistUrlViewModel;

    using AddPlaylistUrlViewModel::Prepare;
    // Puts the record into Form and announces it.
    void Prepare(models::PlaylistRecord record);
    void PrepareParameter(const std::any& parameter) override;

    async::Task<void> SaveAsync(async::CancellationToken token) override;
};

} // namespace tavlo::viewmodels
