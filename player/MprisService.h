#pragma once

#include "platform/base/Event.h"
#include "platform/base/Logger.h"
#include "player/IAdjacentPlayback.h"
#include "player/IPlaybackControl.h"

#include <memory>
#include <string>
#include <vector>

namespace tavlo::player {

class PlayerEngine;

// Answer to a remote transport command (media keys, desktop media controls).
enum class RemoteCommandResult { Success = 0, CommandFailed = 200 };

// Publishes the player on the session bus as an MPRIS media player, so media keys and the
// desktop's media controls can play, pause and stop it and show what plays. Exists only when a
// session bus is present. A call that brings arguments our methods do not take is logged and
// refused, never run. The bus is served on a thread of its own; every command runs on the main
// thread, and its reply is sent from there.
class MprisService {
public:
    static constexpr const char* kBusName = "org.mpris.MediaPlayer2.tavlo";
    static constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";
    static constexpr const char* kCommandFailedError = "org.mpris.MediaPlayer2.tavlo.CommandFailed";

    enum class PlaybackStatus { Playing, Paused, Stopped };

    // Connects to the bus at `busAddress`, or to the user's session bus when it is empty.
    // Answers null (and logs why) when there is no bus to connect to. Next and Previous move
    // through `adjacent`; without it they do nothing and the player says it cannot go there.
    static std::unique_ptr<MprisService> Start(std::shared_ptr<IPlaybackControl> control,
                                               std::shared_ptr<base::ILogger> logger,
                                               const std::string& busAddress = {},
                                               std::shared_ptr<IAdjacentPlayback> adjacent = {});
    ~MprisService();
    MprisService(const MprisService&) = delete;
    MprisService& operator=(const MprisService&) = delete;

    // The remote commands, as the bus methods run them (main thread): play only when not
    // playing, pause and stop only while playing.
    static RemoteCommandResult RemotePlay(IPlaybackControl& control);
    static RemoteCommandResult RemotePause(IPlaybackControl& control);
    static RemoteCommandResult RemoteStop(IPlaybackControl& control);
    static RemoteCommandResult RemotePlayPause(IPlaybackControl& control);

    // Main thread. Publishes the status and signals the change to the bus.
    void SetPlaybackStatus(PlaybackStatus status);
    // Main thread. Publishes what plays now as the Metadata's title (none when empty), each new
    // title as a new track, and signals the change to the bus.
    void SetTitle(std::string title);
    // Follows the engine's playing, paused, stopped and ended events.
    void Follow(PlayerEngine& engine);

    // The name the service owns (kBusName, or a per-process name when that was taken).
    const std::string& BusName() const;

    struct Impl;

private:
    explicit MprisService(std::shared_ptr<Impl> impl);
    std::shared_ptr<Impl> impl_;
    std::vector<base::Subscription> subscriptions_;
};

} // namespace tavlo::player
