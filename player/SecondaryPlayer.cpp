/*
 * Plays a short silent WAV file through a libVLC instance and media player of its own. The
 * constructor creates the file if needed and prepares everything, or throws with nothing left
 * allocated, so the other methods use the handles without null checks.
 */
#include "player/SecondaryPlayer.h"

#include "platform/base/OwnerOnlyFiles.h"

#include <vlc/vlc.h>

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace tavlo::player {

namespace {

constexpr std::uint32_t kSampleRate = 8000;
constexpr std::uint16_t kBitsPerSample = 16;

// Writes the low byte first, whatever the machine's byte order: 8000 (0x1F40) in 4 bytes becomes
// 40 1F 00 00.
void PutLittleEndian(std::ofstream& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(char((value >> (8 * i)) & 0xff));
}

} // namespace

void SecondaryPlayer::WriteSilence(const std::filesystem::path& path)
{
    if (path.has_parent_path())
        base::OwnerOnlyFiles::CreateFolder(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // One second of mono sound: 8000 * 16 / 8 = 16000 bytes.
    const std::uint32_t dataBytes = kSampleRate * kBitsPerSample / 8;
    out.write("RIFF", 4);
    // Counts all that follows this field: 4 for WAVE, 24 for the format block and 8 for the data
    // header make 36, so 16036 here.
    PutLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLittleEndian(out, 16, 4);                               // format block size
    PutLittleEndian(out, 1, 2);                                // PCM
    PutLittleEndian(out, 1, 2);                                // mono
    PutLittleEndian(out, kSampleRate, 4);                      // samples per second
    PutLittleEndian(out, kSampleRate * kBitsPerSample / 8, 4); // bytes per second
    PutLittleEndian(out, kBitsPerSample / 8, 2);               // bytes per sample
    PutLittleEndian(out, kBitsPerSample, 2);
    out.write("data", 4);
    PutLittleEndian(out, dataBytes, 4);
    const std::array<char, 1024> zeros{};
    // The last block is cut to fit: 15 full blocks give 15360 bytes, then 640 complete the 16000.
    for (std::uint32_t written = 0; written < dataBytes; written += zeros.size())
        out.write(zeros.data(),
                  std::streamsize(std::min<std::uint32_t>(zeros.size(), dataBytes - written)));
    // Closing flushes the buffer, so the single test below also catches late write errors as well
    // as a failed open.
    out.close();
    if (!out)
        throw std::runtime_error(
            fmt::format("the silence for casting could not be written to {}", path.string()));
}

SecondaryPlayer::SecondaryPlayer(const std::vector<std::string>& engineOptions,
                                 const std::filesystem::path& mediaPath)
{
    // The error_code overload reports failure as false instead of throwing. An existing regular
    // file is reused without looking at its contents.
    std::error_code error;
    if (!std::filesystem::is_regular_file(mediaPath, error))
        WriteSilence(mediaPath);
    // These pointers borrow from engineOptions, which outlives the libvlc_new call.
    std::vector<const char*> arguments;
    for (const auto& option : engineOptions)
        arguments.push_back(option.c_str());
    instance_ = libvlc_new(int(arguments.size()), arguments.data());
    if (!instance_)
        throw std::runtime_error(fmt::format("libVLC could not start a second player with [{}]",
                                             fmt::join(engineOptions, " ")));
    player_ = libvlc_media_player_new(instance_);
    libvlc_media_t* media =
        player_ ? libvlc_media_new_path(instance_, mediaPath.string().c_str()) : nullptr;
    // Covers a failed player as well as failed media. The destructor does not run when a
    // constructor throws, so the handles are released here.
    if (!media) {
        if (player_)
            libvlc_media_player_release(player_);
        libvlc_release(instance_);
        throw std::runtime_error(
            fmt::format("libVLC could not prepare the second player on {}", mediaPath.string()));
    }
    libvlc_media_player_set_media(player_, media);
    // The player keeps its own reference to the media, so ours can go.
    libvlc_media_release(media);
}

SecondaryPlayer::~SecondaryPlayer()
{
    // Playback ends first, then the player goes before the instance it was created from.
    libvlc_media_player_stop(player_);
    libvlc_media_player_release(player_);
    libvlc_release(instance_);
}

void SecondaryPlayer::Play()
{
    libvlc_media_player_play(player_);
}

void SecondaryPlayer::Stop()
{
    libvlc_media_player_stop(player_);
}

bool SecondaryPlayer::IsStarted() const
{
    // Opening and buffering count as started, so this can be true before IsPlaying is; paused,
    // ended and failed states give false.
    switch (libvlc_media_player_get_state(player_)) {
    case libvlc_Opening:
    case libvlc_Buffering:
    case libvlc_Playing:
        return true;
    default:
        return false;
    }
}

bool SecondaryPlayer::IsPlaying() const
{
    return libvlc_media_player_is_playing(player_) != 0;
}

} // namespace tavlo::player
