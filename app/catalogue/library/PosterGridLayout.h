#pragma once

#include "platform/ui/lists/CollectionViewFlowLayout.h"

namespace tavlo::catalogue {

// The poster grid of the library screens: two posters a row on narrow screens, four on wide
// ones, sized from the collection's width (each a third taller than its column is wide).
class PosterGridLayout : public ui::CollectionViewFlowLayout {
public:
    static constexpr double kVerticalInset = 5.0;
    static constexpr double kHorizontalInset = 2.5;
    static constexpr double kNarrowWidth = 380;

    static int ColumnsForWidth(double width) { return width <= kNarrowWidth ? 2 : 4; }
    // The poster size for a collection of `width` points.
    static ui::Size ItemSizeForWidth(double width);

    void prepareLayout() override;
};

} // namespace tavlo::catalogue
