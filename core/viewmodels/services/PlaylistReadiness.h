#pragma once

#include "core/app/IStatusSource.h"
#include "core/app/playlists/PlaylistRepository.h"
#include "platform/base/Subscription.h"

#include <map>
#include <memory>
#include <mutex>

namespace tavlo::viewmodels {

// The application's readiness as the content screens read it: busy (2) while a playlist is being
// downloaded, read or stored, ready (1) otherwise. Follows the playlists' state changes, which
// may come from any thread.
class PlaylistReadiness : public app::IStatusSource {
public:
    static constexpr std::int32_t kReady = 1;
    static constexpr std::int32_t kBusy = 2;

    explicit PlaylistReadiness(std::shared_ptr<app::PlaylistRepository> playlists);

    std::int32_t Status() const override;

private:
    void OnStateChanged(base::Guid playlist, app::PlaylistState state);

    mutable std::mutex mutex_;
    std::map<base::Guid, app::PlaylistState> states_;
    base::Subscription subscription_;
};

} // namespace tavlo::viewmodels
