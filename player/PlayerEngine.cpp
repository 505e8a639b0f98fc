/*
 * Drives one libVLC media player: it opens addresses, controls playback, aspect, tracks and
 * renderer, and turns native notifications into the engine's own events. Notifications arrive on
 * libVLC's thread, are copied by NativeHooks, posted to the main thread and raised there by
 * RaiseNative. The alive_ pointer, cleared first in the destructor, keeps posted work from
 * reaching an engine that is going away. The engine owns the libVLC instance, the player and its
 * own reference to the current media, and while a renderer is set it can also run a second, silent
 * player.
 */
#include "player/PlayerEngine.h"

#include "platform/async/MainThread.h"
#include "platform/base/AppFolders.h"
#include "platform/base/AsciiText.h"
#include "platform/base/Logger.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/Redaction.h"
#include "player/PlaybackRules.h"
#include "player/RendererItem.h"
#include "player/SecondaryPlayer.h"

#include <vlc/vlc.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fmt/format.h>
#include <stdexcept>

namespace tavlo::player {

namespace {

// Attaching and detaching both walk this list, so they stay in step. A type added here also needs
// a case in RaiseNative, and one in OnNative if it carries a value.
constexpr std::array kNativeEvents = {
    libvlc_MediaPlayerTimeChanged,      libvlc_MediaPlayerLengthChanged,
    libvlc_MediaPlayerPlaying,          libvlc_MediaPlayerPaused,
    libvlc_MediaPlayerEndReached,       libvlc_MediaPlayerBuffering,
    libvlc_MediaPlayerEncounteredError,
};

// What a native notification carried, copied out of libVLC's event record.
struct NativePayload {
    // One of the two values is filled, depending on the type; events without data leave both at
    // zero.
    int type = 0;
    std::int64_t integer = 0;
    float real = 0;
};

// Takes over a string that libVLC allocated, which must be given back with libvlc_free. Null,
// meaning nothing is set, becomes an empty string.
std::string TakeText(char* text)
{
    if (!text)
        return {};
    std::string copy(text);
    libvlc_free(text);
    return copy;
}

// The local path of a file URI ("file:///a%20b.mkv" -> "/a b.mkv"); none for other addresses.
std::optional<std::string> LocalPathOf(const std::string& address)
{
    constexpr std::string_view kFileScheme = "file://";
    if (!base::StartsWithIgnoringAsciiCase(address, kFileScheme))
        return std::nullopt;
    auto rest = std::string_view(address).substr(kFileScheme.size());
    // Skip an authority ("file://localhost/path").
    const auto slash = rest.find('/');
    // With no slash after the scheme there is no path, and Play hands the address to libVLC as a
    // location instead.
    if (slash == std::string_view::npos)
        return std::nullopt;
    rest = rest.substr(slash);
    return base::PercentDecode(rest, base::BrokenEscape::KeepAsWritten);
}

bool IsAbsoluteUri(const std::string& address)
{
    const auto colon = address.find("://");
    if (colon == std::string::npos || colon == 0)
        return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(address[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return std::isalpha(static_cast<unsigned char>(address[0])) != 0;
}

// Copies libVLC's linked list and releases it, so the result does not depend on native memory. The
// list may be null.
std::vector<TrackDescription> ReadTracks(libvlc_track_description_t* list, bool keepDisabled)
{
    std::vector<TrackDescription> tracks;
    for (auto* entry = list; entry; entry = entry->p_next) {
        // libVLC lists "off" as a track with a negative id. Subtitles keep it, so that they can be
        // switched off by selecting it; audio leaves it out.
        if (entry->i_id < 0 && !keepDisabled)
            continue;
        tracks.push_back(TrackDescription{entry->i_id, entry->psz_name ? entry->psz_name : ""});
    }
    if (list)
        libvlc_track_description_list_release(list);
    return tracks;
}

TrackDescription FindTrack(const std::vector<TrackDescription>& tracks, int id)
{
    for (const auto& track : tracks)
        if (track.Id == id)
            return track;
    // No match gives a default description, for example when audio is off and its negative id was
    // left out of the list.
    return {};
}

} // namespace

// The object libVLC gets as callback data. It must stay at one address from attaching to
// detaching, which is why the engine holds it by pointer.
struct PlayerEngine::NativeHooks {
    std::weak_ptr<PlayerEngine*> engine;
    bool attached = false;

    // Runs on libVLC's event thread with libVLC's event lock held: copy, post, return.
    static void OnNative(const libvlc_event_t* event, void* opaque)
    {
        // The event record is valid during this call only, so the value is copied out. Leaving the
        // libVLC thread also lets handlers call back into the player, which libVLC forbids from
        // inside its callbacks.
        const auto* hooks = static_cast<const NativeHooks*>(opaque);
        NativePayload payload{event->type};
        switch (event->type) {
        case libvlc_MediaPlayerTimeChanged:
            payload.integer = event->u.media_player_time_changed.new_time;
            break;
        case libvlc_MediaPlayerLengthChanged:
            payload.integer = event->u.media_player_length_changed.new_length;
            break;
        case libvlc_MediaPlayerBuffering:
            payload.real = event->u.media_player_buffering.new_cache;
            break;
        default:
            break;
        }
        // The weak pointer is copied by value, so the posted work does not depend on the hooks
        // still existing.
        auto weak = hooks->engine;
        async::MainThread::Instance().Post([weak, payload] {
            // The lock fails once the engine's memory is gone; the inner null covers the time in
            // which its destructor is running.
            const auto alive = weak.lock();
            if (!alive || !*alive)
                return;
            // A failing handler must not unwind through the main loop of the host.
            try {
                (*alive)->RaiseNative(payload.type, payload.integer, payload.real);
            } catch (...) {
                base::FallbackLogger("player")->Error(std::current_exception(),
                                                      "A player event handler failed");
            }
        });
    }
};

std::vector<std::string> PlayerEngine::SubtitleStyleOptions()
{
    // The colour is formatted in decimal, giving "--freetype-color=16777215".
    return {fmt::format("--freetype-font={}", kSubtitleFontName), "--freetype-fontsize=16",
            fmt::format("--freetype-color={}", 0xFFFFFF), "--no-freetype-bold"};
}

PlayerEngine::PlayerEngine(std::shared_ptr<IEngineOptionsProvider> optionsProvider,
                           std::shared_ptr<IVideoSurface> videoSurface,
                           std::shared_ptr<IDeviceInfoService> deviceInfo,
                           std::shared_ptr<IPlaybackActivityListener> activityListener,
                           PlaybackSettings settings)
    : deviceInfo_(std::move(deviceInfo)), activityListener_(std::move(activityListener)),
      videoSurface_(std::move(videoSurface)), settings_(settings),
      alive_(std::make_shared<PlayerEngine*>(this)), hooks_(std::make_unique<NativeHooks>())
{
    hooks_->engine = alive_;
    auto options =
        optionsProvider ? optionsProvider->GetEngineOptions() : std::vector<std::string>{};
    for (auto& option : SubtitleStyleOptions())
        options.push_back(std::move(option));
    // These pointers refer into the strings of options, which must not change or go away before
    // libvlc_new returns.
    std::vector<const char*> arguments;
    for (const auto& option : options)
        arguments.push_back(option.c_str());
    instance_ = libvlc_new(int(arguments.size()), arguments.data());
    if (!instance_) {
        const char* error = libvlc_errmsg();
        throw std::runtime_error(fmt::format("libVLC could not start with options [{}]: {}",
                                             fmt::join(options, " "), error ? error : "no reason"));
    }
    player_ = libvlc_media_player_new(instance_);
    if (!player_) {
        // A constructor that throws does not run the destructor, so the instance has to be
        // released by hand.
        libvlc_release(instance_);
        throw std::runtime_error("libVLC could not create a media player");
    }
    // The surface gets the player before the first Play, so that video has a place to go when it
    // starts.
    if (videoSurface_)
        videoSurface_->SetMediaPlayer(player_);
    SubscribeToPlayerEvents();
    // Applies a first aspect mode, so a new engine does not run with libVLC's own setting.
    CycleAspectMode();
}

PlayerEngine::~PlayerEngine()
{
    *alive_ = nullptr;
    // The second player goes first, while the rest of the engine is still whole.
    secondary_.reset();
    // Detaching waits for a notification being delivered, so none can reach freed hooks.
    UnsubscribeFromPlayerEvents();
    libvlc_media_player_stop(player_);
    // Work the surface posted before the player stopped must not reach the released player.
    if (videoSurface_)
        videoSurface_->SetMediaPlayer(nullptr);
    // The player goes before the media and the instance it was made from.
    libvlc_media_player_release(player_);
    if (media_)
        libvlc_media_release(media_);
    libvlc_release(instance_);
}

void PlayerEngine::SubscribeToPlayerEvents()
{
    auto* manager = libvlc_media_player_event_manager(player_);
    for (const auto type : kNativeEvents)
        libvlc_event_attach(manager, type, &NativeHooks::OnNative, hooks_.get());
    hooks_->attached = true;
}

void PlayerEngine::UnsubscribeFromPlayerEvents()
{
    if (!hooks_->attached)
        return;
    auto* manager = libvlc_media_player_event_manager(player_);
    for (const auto type : kNativeEvents)
        libvlc_event_detach(manager, type, &NativeHooks::OnNative, hooks_.get());
    hooks_->attached = false;
}

// Runs on the main thread and maps a native type to an engine event. Stopped is not among them:
// Stop raises that one itself.
void PlayerEngine::RaiseNative(int type, std::int64_t integer, float real)
{
    switch (type) {
    case libvlc_MediaPlayerTimeChanged:
        // Time changes come often during playback, so the duration is not looked up when nobody
        // listens.
        if (TimeChanged.SubscriberCount() > 0)
            TimeChanged.Raise(PlayerTimeChangedArgs{integer, MediaDurationMs()});
        break;
    case libvlc_MediaPlayerLengthChanged:
        if (LengthChanged.SubscriberCount() > 0)
            LengthChanged.Raise(PlayerLengthChangedArgs{integer});
        break;
    case libvlc_MediaPlayerPlaying:
        Playing.Raise();
        break;
    case libvlc_MediaPlayerPaused:
        Paused.Raise();
        break;
    case libvlc_MediaPlayerEndReached:
        PlaybackEnded.Raise();
        break;
    case libvlc_MediaPlayerEncounteredError:
        PlaybackFailed.Raise();
        break;
    case libvlc_MediaPlayerBuffering:
        if (PlayerValueChanged.SubscriberCount() > 0)
            PlayerValueChanged.Raise(PlayerValueChangedArgs{real});
        break;
    default:
        break;
    }
}

void PlayerEngine::Reinitialize()
{
    // Detaching first keeps the hooks from being attached twice, which would deliver each
    // notification twice.
    UnsubscribeFromPlayerEvents();
    SubscribeToPlayerEvents();
    // This moves on to the next mode; it does not apply the current one again.
    CycleAspectMode();
}

void PlayerEngine::TellActivity(bool active)
{
    if (activityListener_)
        activityListener_->OnPlaybackActivityChanged(active);
}

// Opens an address and starts it. Throws invalid_argument for an empty or relative address and
// runtime_error when libVLC makes no media of it; in these cases the media loaded before stays in
// place. Addresses in the messages are redacted.
void PlayerEngine::Play(const std::string& address)
{
    isPaused_ = false;
    isStopped_ = false;
    currentSource_ = address.empty() ? std::nullopt : std::optional<std::string>(address);
    if (address.empty())
        throw std::invalid_argument("Play needs an address");
    if (!IsAbsoluteUri(address))
        throw std::invalid_argument(
            fmt::format("Play needs an absolute address, not '{}'", base::RedactAddress(address)));

    const auto localPath = LocalPathOf(address);
    auto* media = localPath ? libvlc_media_new_path(instance_, localPath->c_str())
                            : libvlc_media_new_location(instance_, address.c_str());
    if (!media)
        throw std::runtime_error(
            fmt::format("libVLC could not open '{}'", base::RedactAddress(address)));
    // The old media is let go only after the new one exists. The player holds its own reference to
    // what it is playing.
    if (media_)
        libvlc_media_release(media_);
    media_ = media;

    if (settings_.HardwareDecoding)
        libvlc_media_add_option(media_, ":avcodec-hw=any");
    // The options must be on the media before playback starts, as they are read when it is opened.
    // The default of ten seconds gives ":file-caching=10000".
    const auto fileCaching =
        fmt::format(":file-caching={}", settings_.FileCaching.ToMilliseconds().count());
    const auto networkCaching =
        fmt::format(":network-caching={}", settings_.NetworkCaching.ToMilliseconds().count());
    libvlc_media_add_option(media_, fileCaching.c_str());
    libvlc_media_add_option(media_, networkCaching.c_str());

    libvlc_media_player_set_media(player_, media_);
    libvlc_media_player_play(player_);
    TellActivity(true);
}

void PlayerEngine::Resume()
{
    isPaused_ = false;
    isStopped_ = false;
    libvlc_media_player_play(player_);
    TellActivity(true);
}

void PlayerEngine::Pause()
{
    // Nothing happens, and the listener is not told, when nothing is set to play, a pause was
    // already asked for, or the stream cannot pause. The flag is needed because libVLC pauses with
    // a delay.
    if (!libvlc_media_player_will_play(player_) || isPaused_ || !CanPause())
        return;
    isPaused_ = true;
    libvlc_media_player_set_pause(player_, 1);
    TellActivity(false);
}

void PlayerEngine::Stop()
{
    isPaused_ = false;
    isStopped_ = true;
    // Handlers run before the native stop, so they can still read where playback was.
    Stopped.Raise();
    libvlc_media_player_stop(player_);
    TellActivity(false);
}

void PlayerEngine::Seek(base::TimeSpan span, bool forward)
{
    if (!media_)
        return;
    // The duration can be -1 while libVLC does not know it; SeekTarget then returns none and the
    // seek is ignored.
    const auto target = PlaybackRules::SeekTarget(MediaDurationMs(), Position(), span, forward);
    if (target)
        libvlc_media_player_set_time(player_, *target);
}

void PlayerEngine::CycleAspectMode()
{
    const auto modes = PlaybackRules::AspectModes();
    // With the modes {1, 0}, index -1 moves to 0 (fixed 16:9) and 0 moves to 1 (crop). From 1 the
    // next step would be past the end, so crop and ratio are cleared and the index goes through -1
    // back to 0.
    if (aspectIndex_ + 1 > int(modes.size()) - 1) {
        libvlc_video_set_crop_geometry(player_, nullptr);
        libvlc_video_set_aspect_ratio(player_, nullptr);
        aspectIndex_ = -1;
    }
    ++aspectIndex_;
    const int mode = modes[std::size_t(aspectIndex_)];
    if (const auto text = PlaybackRules::AspectTextForMode(mode)) {
        // A crop left from the fill mode would otherwise apply on top of the fixed ratio.
        libvlc_video_set_crop_geometry(player_, nullptr);
        libvlc_video_set_aspect_ratio(player_, text->c_str());
        return;
    }
    // Without device information the ratio is 0 and there is no notch, for which CropForScreen
    // gives no crop.
    const double ratio = deviceInfo_ ? deviceInfo_->ScreenAspectRatio() : 0.0;
    const bool hasNotch = deviceInfo_ && deviceInfo_->HasNotch();
    if (const auto crop = PlaybackRules::CropForScreen(ratio, hasNotch))
        libvlc_video_set_crop_geometry(player_, crop->c_str());
}

void PlayerEngine::SetAspectRatio(const std::string& ratio)
{
    // Null returns the choice to libVLC's default, and an empty text stands for that here.
    libvlc_video_set_aspect_ratio(player_, ratio.empty() ? nullptr : ratio.c_str());
}

std::string PlayerEngine::AspectRatio() const
{
    return TakeText(libvlc_video_get_aspect_ratio(player_));
}

std::string PlayerEngine::CropGeometry() const
{
    return TakeText(libvlc_video_get_crop_geometry(player_));
}

void PlayerEngine::SetRenderer(std::shared_ptr<RendererItem> item)
{
    // Back to local output the silence has nothing left to stand in for; left playing, nothing
    // could stop it any more.
    if (!item && secondary_)
        secondary_->Stop();
    renderer_ = std::move(item);
    libvlc_media_player_set_renderer(player_, renderer_ ? renderer_->Native() : nullptr);
}

void PlayerEngine::StartSecondaryPlayback()
{
    // The second player is for casting only, so without a renderer this does nothing.
    if (!renderer_)
        return;
    if (!secondary_) {
        // Made on first use and then kept, so later casts reuse it.
        const auto path = settings_.SecondaryMediaPath.empty()
                              ? base::AppFolders::Cache() / "player" / "silence.wav"
                              : settings_.SecondaryMediaPath;
        try {
            secondary_ = std::make_unique<SecondaryPlayer>(settings_.SecondaryEngineOptions, path);
        } catch (const std::exception& error) {
            // Casting goes on without the silence. secondary_ stays null, so the next call tries
            // again.
            base::FallbackLogger("player")->Warning("no second player while casting: {}",
                                                    error.what());
            return;
        }
    }
    secondary_->Play();
}

void PlayerEngine::StopSecondaryPlayback()
{
    // Works only while a renderer is set, which is why SetRenderer stops the second player before
    // it clears renderer_.
    if (renderer_ && secondary_)
        secondary_->Stop();
}

bool PlayerEngine::IsSecondaryPlaybackStarted() const
{
    return secondary_ && secondary_->IsStarted();
}

std::vector<TrackDescription> PlayerEngine::AudioTracks() const
{
    if (libvlc_audio_get_track_count(player_) < 1)
        return {};
    return ReadTracks(libvlc_audio_get_track_description(player_), false);
}

std::vector<TrackDescription> PlayerEngine::SubtitleTracks() const
{
    if (libvlc_video_get_spu_count(player_) < 1)
        return {};
    return ReadTracks(libvlc_video_get_spu_description(player_), true);
}

TrackDescription PlayerEngine::CurrentAudioTrack() const
{
    // The id is looked up in a freshly read list, so the name is as current as libVLC's. An id not
    // listed gives a default description.
    return FindTrack(AudioTracks(), libvlc_audio_get_track(player_));
}

TrackDescription PlayerEngine::CurrentSubtitleTrack() const
{
    return FindTrack(SubtitleTracks(), libvlc_video_get_spu(player_));
}

void PlayerEngine::SelectAudioTrack(const TrackDescription& track)
{
    libvlc_audio_set_track(player_, track.Id);
}

void PlayerEngine::SelectSubtitleTrack(const TrackDescription& track)
{
    libvlc_video_set_spu(player_, track.Id);
}

float PlayerEngine::Position() const
{
    return libvlc_media_player_get_position(player_);
}

void PlayerEngine::SetPosition(float position)
{
    libvlc_media_player_set_position(player_, position);
}

std::int64_t PlayerEngine::MediaDurationMs() const
{
    // Without media this is 0, and libVLC answers -1 while the duration is unknown; callers must
    // expect both.
    return media_ ? libvlc_media_get_duration(media_) : 0;
}

std::int64_t PlayerEngine::MediaLength() const
{
    // Hides the -1 of an unknown duration, so that callers see 0 instead.
    return std::max<std::int64_t>(0, MediaDurationMs());
}

bool PlayerEngine::HasEnded() const
{
    return libvlc_media_player_get_state(player_) == libvlc_Ended;
}

base::TimeSpan PlayerEngine::CurrentTime() const
{
    if (!media_)
        return {};
    // Worked out from the position, a fraction from 0 to 1: 0.25 of 200000 ms is 50 s.
    return base::TimeSpan::FromMilliseconds(double(float(MediaDurationMs()) * Position()));
}

bool PlayerEngine::CanPause() const
{
    return libvlc_media_player_can_pause(player_) != 0;
}

bool PlayerEngine::IsPlaying() const
{
    return libvlc_media_player_is_playing(player_) != 0;
}

bool PlayerEngine::IsSeekable() const
{
    return libvlc_media_player_is_seekable(player_) != 0;
}

} // namespace tavlo::player
