#pragma once

#include "platform/ui/Image.h"

#include <memory>
#include <vector>

namespace tavlo::shell {

// The pictures of the first-run cards, drawn in code at twice the point size on the playlist
// tiles' gradient: a plus for adding a playlist, and the three kinds of content a playlist
// holds, one picture each, for a card that shows them in turn.
class OnBoardingPictures {
public:
    static constexpr ui::Size kSize{240, 120};

    static std::shared_ptr<ui::Image> AddPlaylist();
    static std::vector<std::shared_ptr<ui::Image>> ContentKinds();
};

} // namespace tavlo::shell
