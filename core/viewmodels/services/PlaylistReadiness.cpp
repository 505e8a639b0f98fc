/*
 * Remembers the latest state reported for each playlist and folds them into one status: a single
 * playlist in a busy state makes the whole answer busy. Before the first report the map is empty
 * and the status is ready.
 */
#include "core/viewmodels/services/PlaylistReadiness.h"

namespace tavlo::viewmodels {

// The subscription is the last member, so the mutex and the map already exist when the handler can
// first run.
PlaylistReadiness::PlaylistReadiness(std::shared_ptr<app::PlaylistRepository> playlists)
    : subscription_(
          playlists->StateChanged.Subscribe([this](base::Guid playlist, app::PlaylistState state) {
              OnStateChanged(playlist, state);
          }))
{}

void PlaylistReadiness::OnStateChanged(base::Guid playlist, app::PlaylistState state)
{
    std::lock_guard lock(mutex_);
    states_[playlist] = state;
}

std::int32_t PlaylistReadiness::Status() const
{
    std::lock_guard lock(mutex_);
    for (const auto& [playlist, state] : states_) {
        if (state == app::PlaylistState::Downloaded || state == app::PlaylistState::Updating ||
            state == app::PlaylistState::Storing)
            return kBusy;
    }
    return kReady;
}

} // namespace tavlo::viewmodels
