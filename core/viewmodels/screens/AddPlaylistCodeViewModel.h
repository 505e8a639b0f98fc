#pragma once

#include "core/viewmodels/screens/AddPlaylistUrlViewModel.h"

namespace tavlo::viewmodels {

// The form that adds a playlist by code: a name, the code as user name and a password of more
// than four characters. The record's address becomes a new reference with the code-playlist
// prefix, so every code playlist is distinct and is never read from an address. Main thread
// only.
class AddPlaylistCodeViewModel : public AddPlaylistUrlViewModel {
public:
    using AddPlaylistUrlViewModel::AddPlaylistUrlViewModel;

    static constexpr std::size_t kMinimumPasswordLength = 5;

    bool Validate(const std::shared_ptr<models::PlaylistRecord>& record) override;
    async::Task<void> SaveAsync(async::CancellationToken token) override;
};

} // namespace tavlo::viewmodels
