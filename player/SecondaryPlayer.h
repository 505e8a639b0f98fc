#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct libvlc_instance_t;
struct libvlc_media_player_t;

namespace tavlo::player {

// A second player, on a libVLC instance of its own, that plays silence on this computer in a
// loop. While the engine's media player renders to a cast device nothing plays here; this keeps
// the computer's sound session open meanwhile. The silence is a WAV file written at `mediaPath`
// when none is there. Main thread only.
class SecondaryPlayer {
public:
    // Throws std::runtime_error naming what could not be made (the file, the instance).
    SecondaryPlayer(const std::vector<std::string>& engineOptions,
                    const std::filesystem::path& mediaPath);
    ~SecondaryPlayer();
    SecondaryPlayer(const SecondaryPlayer&) = delete;
    SecondaryPlayer& operator=(const SecondaryPlayer&) = delete;

    void Play();
    void Stop();
    // Started and not stopped: libVLC opening, buffering or playing it.
    bool IsStarted() const;
    bool IsPlaying() const;

    // Writes one second of 16-bit mono silence at 8 kHz as a WAV file.
    static void WriteSilence(const std::filesystem::path& path);

private:
    libvlc_instance_t* instance_ = nullptr;
    libvlc_media_player_t* player_ = nullptr;
};

} // namespace tavlo::player
