#pragma once

namespace tavlo::player {

// The entries beside the one that plays, in the list it was chosen from: where the desktop's
// next and previous buttons move playback. Main thread only.
class IAdjacentPlayback {
public:
    virtual ~IAdjacentPlayback() = default;
    // Starts playing the entry `offset` places from the one that plays (1 the next, -1 the
    // previous); nothing when there is none there.
    virtual void PlayAdjacent(int offset) = 0;
};

} // namespace tavlo::player
