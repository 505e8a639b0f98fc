#pragma once

#include "platform/ui/Image.h"

#include <memory>

namespace tavlo::catalogue {

// The template images of the library screens (detail, downloads, recents, favourites), drawn
// once at 26 points and tinted by the views that show them.
class LibraryIcons {
public:
    static std::shared_ptr<ui::Image> Close();
    static std::shared_ptr<ui::Image> Play();
    static std::shared_ptr<ui::Image> Trailer();
    static std::shared_ptr<ui::Image> Calendar();
    static std::shared_ptr<ui::Image> Favourite();
    static std::shared_ptr<ui::Image> NotFavourite();
    static std::shared_ptr<ui::Image> Download();
    static std::shared_ptr<ui::Image> Share();
    static std::shared_ptr<ui::Image> Delete();
    static std::shared_ptr<ui::Image> Retry();
    static std::shared_ptr<ui::Image> Ticked();
    static std::shared_ptr<ui::Image> Unticked();
    static std::shared_ptr<ui::Image> Films();
    static std::shared_ptr<ui::Image> Programmes();
    static std::shared_ptr<ui::Image> LiveTv();
    static std::shared_ptr<ui::Image> Series();
};

} // namespace tavlo::catalogue
