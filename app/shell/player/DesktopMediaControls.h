#pragma once

#include "platform/base/Logger.h"
#include "platform/base/Messenger.h"
#include "platform/base/Subscription.h"

#include <memory>
#include <string>

namespace tavlo::player {
class IAdjacentPlayback;
class MprisService;
class PlayerEngine;
} // namespace tavlo::player

namespace tavlo::shell {

// The application's player on the desktop's media controls (media keys, a shell's media widget,
// playerctl): they play, pause and stop the engine over MPRIS, step to the next or previous
// channel, and show the title of the entry that plays now. Main thread.
class DesktopMediaControls {
public:
    // Publishes the player on the session bus (the user's, or the one at `busAddress`); next and
    // previous go to `adjacent` when there is one. Answers null when there is no bus;
    // MprisService has then said once in the log that media keys are off.
    static std::unique_ptr<DesktopMediaControls>
    Start(std::shared_ptr<player::PlayerEngine> engine,
          std::shared_ptr<player::IAdjacentPlayback> adjacent, base::Messenger& messenger,
          std::shared_ptr<base::ILogger> logger, const std::string& busAddress = {});
    ~DesktopMediaControls();
    DesktopMediaControls(const DesktopMediaControls&) = delete;
    DesktopMediaControls& operator=(const DesktopMediaControls&) = delete;

private:
    explicit DesktopMediaControls(std::unique_ptr<player::MprisService> mpris);

    std::unique_ptr<player::MprisService> mpris_;
    // Declared last: it ends before the service its handler writes to.
    base::Subscription nowPlaying_;
};

} // namespace tavlo::shell
