#pragma once

#include "platform/ui/Image.h"

#include <memory>

namespace tavlo::player {

// The player's button artwork, drawn as white shapes on transparent ground (buttons tint them).
// Each image is drawn once at three pixels per point and kept for the process. Main thread only.
class PlayerIcons {
public:
    enum class Icon {
        Play,
        Pause,
        SeekBackward,
        SeekForward,
        Extra, // aspect and crop
        Cast,
        Close,       // the action pill's left button
        Expand,      // the mini player's right button
        Info,        // the info action view's trailing button
        AudioTracks, // its middle button
        Subtitles,   // its leading button
        SliderThumb, // the time slider's thumb
        Casting,     // the casting overlay's picture
    };

    // `points` is the side of the square image in points.
    static std::shared_ptr<ui::Image> Image(Icon icon, double points = 30);
};

} // namespace tavlo::player
