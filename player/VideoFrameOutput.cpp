#include "player/VideoFrameOutput.h"

#include "platform/async/MainThread.h"

#include <vlc/vlc.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace tavlo::player {

namespace {

enum class BufferState { Free, Writing, Ready, Front };

constexpr unsigned kBytesPerPixel = 4;
// Rows are padded to a multiple of 32 bytes and the height to a multiple of 16, as libVLC's
// decoders may write whole macroblocks.
constexpr unsigned kPitchAlignment = 32;
constexpr unsigned kLineAlignment = 16;

unsigned AlignUp(unsigned value, unsigned alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

} // namespace

struct VideoFrameOutput::Shared : std::enable_shared_from_this<VideoFrameOutput::Shared> {
    std::shared_ptr<IFrameSink> sink;
    std::size_t count;

    std::mutex mutex;
    std::vector<std::shared_ptr<std::vector<std::uint8_t>>> buffers;
    std::vector<BufferState> states;
    std::vector<std::uint64_t> sequences;
    unsigned width = 0;
    unsigned height = 0;
    unsigned pitch = 0;
    std::uint64_t displayed = 0;
    std::atomic<bool> wakePending{false};
    // Main thread only.
    std::optional<std::pair<unsigned, unsigned>> lastVisible;
    libvlc_media_player_t* player = nullptr;

    // The visible size of the picture: the buffers may be padded past it (decoders align to
    // macroblocks). Asked on the main thread, never in a callback; none until libVLC knows it.
    std::optional<std::pair<unsigned, unsigned>> VisibleSize() const
    {
        unsigned width = 0;
        unsigned height = 0;
        if (player && libvlc_video_get_size(player, 0, &width, &height) == 0 && width > 0 &&
            height > 0)
            return std::pair{width, height};
        auto* media = player ? libvlc_media_player_get_media(player) : nullptr;
        if (!media)
            return std::nullopt;
        libvlc_media_track_t** tracks = nullptr;
        const unsigned count = libvlc_media_tracks_get(media, &tracks);
        std::optional<std::pair<unsigned, unsigned>> size;
        for (unsigned i = 0; i < count && !size; ++i)
            if (tracks[i]->i_type == libvlc_track_video && tracks[i]->video->i_width > 0 &&
                tracks[i]->video->i_height > 0)
                size = std::pair{tracks[i]->video->i_width, tracks[i]->video->i_height};
        if (tracks)
            libvlc_media_tracks_release(tracks, count);
        libvlc_media_release(media);
        return size;
    }

    // Called on the main thread: takes the newest ready picture as the front buffer.
    void Present()
    {
        // libVLC does not always answer the size (not while its video output is being
        // replaced, and for some streams not at all): the last size it gave holds then, and
        // before any, the whole picture the decoder writes. Waiting for an answer left the
        // picture black for good.
        auto visible = VisibleSize();
        if (visible)
            lastVisible = visible;
        else
            visible = lastVisible;
        std::shared_ptr<std::vector<std::uint8_t>> front;
        VideoFrame frame;
        {
            std::lock_guard lock(mutex);
            wakePending = false;
            if (!visible)
                visible = std::pair{width, height};
            const auto ready = std::find(states.begin(), states.end(), BufferState::Ready);
            if (ready == states.end())
                return;
            for (auto& state : states)
                if (state == BufferState::Front)
                    state = BufferState::Free;
            *ready = BufferState::Front;
            const auto index = std::size_t(ready - states.begin());
            front = buffers[index];
            frame = VideoFrame{front->data(),
                               std::min(width, visible->first),
                               std::min(height, visible->second),
                               pitch,
                               sequences[index],
                               front};
        }
        // The buffer stays alive through the frame's owner even if the format changes meanwhile,
        // and the decoder never writes into the front buffer until the next one is handed over.
        if (sink)
            sink->PresentFrame(frame);
    }
};

namespace {

using Shared = VideoFrameOutput::Shared;

unsigned Format(void** opaque, char* chroma, unsigned* width, unsigned* height, unsigned* pitches,
                unsigned* lines)
{
    auto* shared = static_cast<Shared*>(*opaque);
    std::memcpy(chroma, "RV32", 4);
    const unsigned pitch = AlignUp(*width * kBytesPerPixel, kPitchAlignment);
    const unsigned rows = AlignUp(*height, kLineAlignment);
    pitches[0] = pitch;
    lines[0] = rows;
    std::lock_guard lock(shared->mutex);
    shared->width = *width;
    shared->height = *height;
    shared->pitch = pitch;
    shared->buffers.clear();
    for (std::size_t i = 0; i < shared->count; ++i)
        shared->buffers.push_back(
            std::make_shared<std::vector<std::uint8_t>>(std::size_t(pitch) * rows));
    shared->states.assign(shared->count, BufferState::Free);
    shared->sequences.assign(shared->count, 0);
    return unsigned(shared->count);
}

void Cleanup(void* opaque)
{
    auto* shared = static_cast<Shared*>(opaque);
    std::lock_guard lock(shared->mutex);
    for (auto& state : shared->states)
        if (state == BufferState::Writing)
            state = BufferState::Free;
}

void* Lock(void* opaque, void** planes)
{
    auto* shared = static_cast<Shared*>(opaque);
    std::lock_guard lock(shared->mutex);
    auto slot = std::find(shared->states.begin(), shared->states.end(), BufferState::Free);
    if (slot == shared->states.end()) // every other buffer busy: overwrite the unshown picture
        slot = std::find(shared->states.begin(), shared->states.end(), BufferState::Ready);
    if (slot == shared->states.end())
        slot = std::find(shared->states.begin(), shared->states.end(), BufferState::Writing);
    const auto index = std::size_t(slot - shared->states.begin());
    *slot = BufferState::Writing;
    planes[0] = shared->buffers[index]->data();
    return reinterpret_cast<void*>(index);
}

void Unlock(void*, void*, void* const*)
{}

void Display(void* opaque, void* picture)
{
    auto* shared = static_cast<Shared*>(opaque);
    const auto index = reinterpret_cast<std::size_t>(picture);
    {
        std::lock_guard lock(shared->mutex);
        if (index >= shared->states.size())
            return;
        // libVLC shows the picture on show again (a paused picture is repeated): nothing new to
        // hand over, and it must stay the front buffer, which the decoder never writes into.
        if (shared->states[index] == BufferState::Front)
            return;
        for (auto& state : shared->states)
            if (state == BufferState::Ready)
                state = BufferState::Free;
        shared->states[index] = BufferState::Ready;
        shared->sequences[index] = ++shared->displayed;
    }
    if (shared->wakePending.exchange(true))
        return; // the main thread has not taken the previous picture yet; it will take this one
    std::weak_ptr<Shared> weak = shared->weak_from_this();
    async::MainThread::Instance().Post([weak] {
        if (auto strong = weak.lock())
            strong->Present();
    });
}

} // namespace

VideoFrameOutput::VideoFrameOutput(std::shared_ptr<IFrameSink> sink, std::size_t bufferCount)
    : shared_(std::make_shared<Shared>())
{
    shared_->sink = std::move(sink);
    shared_->count = std::max(bufferCount, kMinimumBufferCount);
}

VideoFrameOutput::~VideoFrameOutput() = default;

void VideoFrameOutput::SetMediaPlayer(libvlc_media_player_t* player)
{
    shared_->player = player;
    if (!player)
        return;
    libvlc_video_set_callbacks(player, Lock, Unlock, Display, shared_.get());
    libvlc_video_set_format_callbacks(player, Format, Cleanup);
}

std::size_t VideoFrameOutput::BufferCount() const
{
    return shared_->count;
}

} // namespace tavlo::player
