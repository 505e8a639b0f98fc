#pragma once

#include "platform/mvvm/ViewModelRequest.h"

namespace tavlo::shell {

// The presentation hint of a player request that asks for the full-screen player even while the
// mini player is on screen: an explicit play from a sheet, which the mini player would cover.
inline constexpr const char* kFullScreenPlayerHint = "player.fullscreen";

inline mvvm::PresentationBundle FullScreenPlayerBundle()
{
    return {{kFullScreenPlayerHint, "1"}};
}

inline bool AsksForFullScreenPlayer(const mvvm::PresentationBundle& bundle)
{
    return bundle.contains(kFullScreenPlayerHint);
}

} // namespace tavlo::shell
