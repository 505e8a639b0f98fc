#pragma once

#include <cstdint>
#include <memory>

namespace tavlo::player {

// One decoded picture in memory: 32-bit BGRX pixels (libVLC's "RV32"), the byte order of a
// Cairo ARGB32/RGB24 surface on a little-endian machine. Without an `Owner`, `Data` is valid only
// during the call that hands the frame over. With one, holding the owner keeps the pixels alive
// and unchanged until the sink is handed its next frame: the decoder never writes into the
// picture on show, so the sink may draw straight from it instead of copying it.
struct VideoFrame {
    const std::uint8_t* Data = nullptr;
    unsigned Width = 0;
    unsigned Height = 0;
    unsigned Pitch = 0;         // bytes per row
    std::uint64_t Sequence = 0; // counts displayed pictures; gaps mean frames were skipped
    std::shared_ptr<const void> Owner{};
};

// Receives the newest decoded picture on the main thread. Pictures the main thread had no time
// for are dropped, never queued.
class IFrameSink {
public:
    virtual ~IFrameSink() = default;
    virtual void PresentFrame(const VideoFrame& frame) = 0;
};

} // namespace tavlo::player
