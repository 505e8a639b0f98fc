#pragma once

#include "core/models/ChannelModel.h"
#include "core/models/IdentifiableModel.h"

#include <memory>

namespace tavlo::shell {

// What the application tells the player outside the player's own screens: the window gaining
// or losing focus, a channel chosen in the zapping panel, and, after the full-screen player
// closed into the mini player, whether playback still runs and resuming it. Main thread only.
class IPlayerService {
public:
    virtual ~IPlayerService() = default;
    virtual void OnAppActivated() = 0;
    virtual void OnAppBackgrounded() = 0;
    // Plays `channel` in the application's player, `section` being the list it was chosen
    // from; a null channel (a row without a record) plays nothing.
    virtual void OnChannelChosen(std::shared_ptr<models::ChannelModel> channel,
                                 std::shared_ptr<models::IdentifiableModel> section) = 0;
    virtual bool IsPlaying() const = 0;
    virtual void ResumePlayback() = 0;
};

} // namespace tavlo::shell
