#pragma once

#include "platform/base/Event.h"
#include "platform/base/TimeSpan.h"
#include "player/IPlaybackControl.h"
#include "player/PlaybackSettings.h"
#include "player/PlayerEventArgs.h"
#include "player/PlayerServices.h"
#include "player/TrackDescription.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct libvlc_instance_t;
struct libvlc_media_player_t;
struct libvlc_media_t;

namespace tavlo::player {

class RendererItem;
class SecondaryPlayer;

// The one owner of libVLC: the instance, the media player and the current media item. It plays
// addresses, pauses, resumes, stops, seeks, lists and selects tracks, cycles the picture between
// a fixed aspect ratio and a screen-filling crop, hands the player to a cast renderer, and
// re-raises the media player's notifications as its own events.
//
// Threads: every member is called on the main thread. libVLC's notifications arrive on its own
// thread; the engine only copies their data there and posts the re-raise to the main thread, so
// every event below is raised on the main thread, in the order libVLC sent them, and no handler
// ever runs inside libVLC's callback (where calling libVLC would deadlock).
class PlayerEngine : public IPlaybackControl {
public:
    // Subtitle text style, as instance options: font, size 16, white, not bold.
    static constexpr const char* kSubtitleFontName = "DejaVu Sans";
    static std::vector<std::string> SubtitleStyleOptions();

    // `videoSurface` may be null (no picture is routed anywhere: tests, audio-only tools).
    PlayerEngine(std::shared_ptr<IEngineOptionsProvider> optionsProvider,
                 std::shared_ptr<IVideoSurface> videoSurface,
                 std::shared_ptr<IDeviceInfoService> deviceInfo,
                 std::shared_ptr<IPlaybackActivityListener> activityListener,
                 PlaybackSettings settings = {});
    ~PlayerEngine() override;
    PlayerEngine(const PlayerEngine&) = delete;
    PlayerEngine& operator=(const PlayerEngine&) = delete;

    libvlc_instance_t* LibVlcInstance() const { return instance_; }
    libvlc_media_player_t* MediaPlayer() const { return player_; }

    // Playback. Play throws std::invalid_argument for an empty or non-absolute address, after
    // clearing the two flags and taking the address as CurrentSource.
    void Play(const std::string& address);
    void Resume() override;
    void Pause() override;
    void Stop() override;
    void Seek(base::TimeSpan span, bool forward);

    // Picture.
    void CycleAspectMode();
    void SetAspectRatio(const std::string& ratio);
    // Current settings as libVLC reports them; empty when unset.
    std::string AspectRatio() const;
    std::string CropGeometry() const;
    int AspectIndex() const { return aspectIndex_; }

    // Casting. Null returns to local output (and stops the second player). The caller resumes
    // playback afterwards.
    void SetRenderer(std::shared_ptr<RendererItem> item);
    std::shared_ptr<RendererItem> CurrentRenderer() const { return renderer_; }
    // While a renderer is set: the second player (on an instance of its own) plays silence on
    // this computer, or stops. Without a renderer both do nothing. The second player is made
    // the first time it plays; when it cannot be made, that is logged and casting goes on.
    void StartSecondaryPlayback();
    void StopSecondaryPlayback();
    // The second player was started and is opening or playing.
    bool IsSecondaryPlaybackStarted() const;

    // Detaches the native handlers, attaches them anew and steps the aspect cycle, so every
    // notification is still re-raised exactly once.
    void Reinitialize();

    // Tracks.
    std::vector<TrackDescription> AudioTracks() const;
    std::vector<TrackDescription> SubtitleTracks() const;
    TrackDescription CurrentAudioTrack() const;
    TrackDescription CurrentSubtitleTrack() const;
    void SelectAudioTrack(const TrackDescription& track);
    void SelectSubtitleTrack(const TrackDescription& track);

    // State.
    float Position() const;
    void SetPosition(float position);
    base::TimeSpan CurrentTime() const;
    bool CanPause() const;
    bool IsPlaying() const override;
    bool IsSeekable() const;
    bool IsPaused() const { return isPaused_; }
    void SetIsPaused(bool value) { isPaused_ = value; }
    bool IsStopped() const { return isStopped_; }
    void SetIsStopped(bool value) { isStopped_ = value; }
    const std::optional<std::string>& CurrentSource() const { return currentSource_; }
    void SetCurrentSource(std::optional<std::string> source) { currentSource_ = std::move(source); }
    bool HasMedia() const { return media_ != nullptr; }
    // The current media item's length in milliseconds; 0 without one or while it is unknown.
    std::int64_t MediaLength() const;
    // The media item played to its end (and nothing started it again since).
    bool HasEnded() const;

    base::Event<const PlayerTimeChangedArgs&> TimeChanged;
    base::Event<const PlayerLengthChangedArgs&> LengthChanged;
    base::Event<> Playing;
    base::Event<> Paused;
    base::Event<> Stopped;
    base::Event<> PlaybackEnded;
    // The media could not be opened or its stream broke off.
    base::Event<> PlaybackFailed;
    base::Event<const PlayerValueChangedArgs&> PlayerValueChanged;

    struct NativeHooks;

private:
    void SubscribeToPlayerEvents();
    void RaiseNative(int type, std::int64_t integer, float real);
    void UnsubscribeFromPlayerEvents();
    void TellActivity(bool active);
    std::int64_t MediaDurationMs() const;

    std::shared_ptr<IDeviceInfoService> deviceInfo_;
    std::shared_ptr<IPlaybackActivityListener> activityListener_;
    std::shared_ptr<IVideoSurface> videoSurface_;
    PlaybackSettings settings_;
    std::shared_ptr<RendererItem> renderer_;
    std::unique_ptr<SecondaryPlayer> secondary_;
    libvlc_media_t* media_ = nullptr;
    libvlc_instance_t* instance_ = nullptr;
    libvlc_media_player_t* player_ = nullptr;
    std::optional<std::string> currentSource_;
    int aspectIndex_ = -1;
    bool isPaused_ = false;
    bool isStopped_ = false;
    // Posted re-raises hold this weakly and find the engine through it while it lives.
    std::shared_ptr<PlayerEngine*> alive_;
    std::unique_ptr<NativeHooks> hooks_;
};

} // namespace tavlo::player
